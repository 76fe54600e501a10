/*
 * Runs the whole app once, headless, with a one-line replay script that resizes the window, then
 * loads the screenshot from disk and checks its size. The script and the run's output share a
 * temporary folder, and the script must be complete before the run starts, since the run reads it
 * by path.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run.h"
#include "engine/log/log.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using testing::TempFolder;

// A headless screenshot is as big as the window the run ended with, also when a replayed
// resize changed it.
TEST(HeadlessScreenshot, TakesTheSizeOfTheLastReplayedResize) {
  Log::SetEcho(false);
  TempFolder dir;
  {
    // The inner block closes the stream, which flushes the line to disk before the run opens the
    // file.
    std::ofstream script(dir / "resize.jsonl");
    // The resize comes at frame 3 of 10, so frames still run at the new size before the run ends.
    script << R"({"frame": 3, "event": "resize", "window": [720, 1280]})"
           << "\n";
  }
  const std::string shot = (dir / "shot.png").string();
  std::vector<std::string> args = {"--headless",
                                   "--assets",
                                   std::string(TB_SOURCE_DIR) + "/assets",
                                   "--data-dir",
                                   (dir / "data").string(),
                                   "--level",
                                   "1",
                                   "--seed",
                                   "1",
                                   "--frames",
                                   "10",
                                   "--replay",
                                   (dir / "resize.jsonl").string(),
                                   "--screenshot",
                                   shot};
  auto parsed = ParseCommandLine(args);
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  ASSERT_EQ(tb::Run(std::get<Options>(parsed)), 0);
  Log::SetEcho(true);

  SDL_Surface* image = IMG_Load(shot.c_str());
  ASSERT_NE(image, nullptr) << IMG_GetError();
  // Portrait numbers, width below height, also catch swapped sides.
  EXPECT_EQ(image->w, 720);
  EXPECT_EQ(image->h, 1280);
  SDL_FreeSurface(image);
}

}  // namespace
}  // namespace tb

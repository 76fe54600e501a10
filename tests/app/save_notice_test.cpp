#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run.h"
#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/log/log.h"
#include "engine/storage/app_storage.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/storage_fault.h"
#include "engine/ui/text.h"
#include "game/progress/save_notice.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using testing::TempFolder;
using testing::WriteText;

// What the player saw of the notice over a headless run.
struct Seen {
  int firstShown = -1;  // frame
  int lastShown = -1;
  int shownSpells = 0;  // separate stretches of frames it was up
  std::string text;
};

Seen WatchNotice(const std::vector<std::string>& args, std::function<void(int64_t)> atFrame = {}) {
  Seen seen;
  bool was = false;
  RunHooks hooks;
  hooks.frame = [&](int64_t frame) {
    if (atFrame) atFrame(frame);
    const SaveNotice* notice = Engine::Current().FindObjectOfType<SaveNotice>();
    const bool up = notice && notice->band && notice->band->ActiveInHierarchy();
    if (up) {
      if (!was) ++seen.shownSpells;
      if (seen.firstShown < 0) seen.firstShown = static_cast<int>(frame);
      seen.lastShown = static_cast<int>(frame);
      if (const Text* t = notice->text.Get()) seen.text = t->text;
    }
    was = up;
    return true;
  };
  auto parsed = ParseCommandLine(args);
  EXPECT_EQ(tb::Run(std::get<Options>(parsed), hooks), 0);
  return seen;
}

class SaveNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  std::vector<std::string> Args(const std::string& data, const std::string& level = "1") {
    return {"--headless", "--assets", std::string(TB_SOURCE_DIR) + "/assets",
            "--data-dir", data,       "--level",
            level,        "--frames", "700"};
  }
  TempFolder dir;
};

TEST_F(SaveNoticeTest, ProgressThatCannotBeKeptIsToldOnceAndPlayGoesOn) {
  const std::string good = (dir.Path() / "good").string();
  // A folder that cannot be made: its parent is a file.
  WriteText(dir.Path() / "file", "x");
  const std::string noFolder = (dir.Path() / "file" / "data").string();
  // A store that opens but cannot be written: the disk fills up once the run has started.
  const std::string full = (dir.Path() / "full").string();
  {
    auto parsed = ParseCommandLine(Args(full));
    std::get<Options>(parsed).frames = 2;
    ASSERT_EQ(tb::Run(std::get<Options>(parsed)), 0);
  }
  std::optional<ScopedStorageFault> fault;

  const Seen fine = WatchNotice(Args(good, "2"));
  EXPECT_EQ(fine.shownSpells, 0);

  const Seen missing = WatchNotice(Args(noFolder));
  EXPECT_EQ(missing.shownSpells, 1);
  EXPECT_LE(missing.firstShown, 3) << "on the first screen";
  EXPECT_EQ(missing.text, SaveNotice::kText);
  // Real seconds at 60 frames a second, then gone for the rest of the run.
  EXPECT_NEAR(missing.lastShown - missing.firstShown, SaveNotice::kSeconds * 60, 2);

  // Level 2 is opened by a win; here a level's "State" write is what fails.
  const Seen diskFull = WatchNotice(Args(full, "3"), [&](int64_t frame) {
    if (frame == 30) fault.emplace(StorageFault::DiskFull);
    if (frame == 31) AppStorage::Current().Prefs().SetInt("State", 4);
    // Headless frames outrun the writer thread: wait for its answer here.
    if (frame == 32) AppStorage::Current().Prefs().Sync();
  });
  fault.reset();
  EXPECT_EQ(diskFull.shownSpells, 1);
  EXPECT_GT(diskFull.firstShown, 31);
  EXPECT_LE(diskFull.firstShown, 34) << "in the frame after the failure is known";
}

}  // namespace
}  // namespace tb

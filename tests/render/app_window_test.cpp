#include "engine/window/sdl/app_window.h"
#include "art/art_scale.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

#include "engine/log/log.h"
#include "engine/render/renderer.h"

namespace tb {
namespace {

// Runs on SDL's "dummy" video driver, which has no display: enough for the window's own
// bookkeeping (events, sizes, pacing), not for how it looks.
class AppWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // SDL chooses its video driver when video starts, so the hint must come before the window is
    // opened.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    window = AppWindow::Open({});
    // TearDown still runs after a skip, with a null window, which reset accepts.
    if (!window) GTEST_SKIP() << "no dummy video driver";
  }
  void TearDown() override {
    window.reset();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    Log::SetEcho(true);
  }
  std::unique_ptr<AppWindow> window;
};

TEST_F(AppWindowTest, HandsEveryEventToListenersNotesQuitAndTogglesFullscreenOnF11) {
  EXPECT_EQ(window->WindowSize(), (PixelSize{1280, 720}));
  std::vector<Uint32> seen;
  const int id = window->AddEventListener([&](const SDL_Event& e) { seen.push_back(e.type); });
  // Drops what opening the window has queued, so the events pushed below are not mixed with it.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&key);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  const bool before = window->IsFullscreen();
  window->PumpEvents();
  EXPECT_TRUE(window->QuitRequested());
  ASSERT_GE(seen.size(), 2u);
  EXPECT_NE(std::find(seen.begin(), seen.end(), SDL_KEYDOWN), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), SDL_QUIT), seen.end());
  EXPECT_NE(window->IsFullscreen(), before);
  window->RemoveEventListener(id);
  seen.clear();
  // SDL copies an event when it is pushed, so the same object can be sent again.
  SDL_PushEvent(&quit);
  window->PumpEvents();
  EXPECT_TRUE(seen.empty());
}

TEST_F(AppWindowTest, DrawsThroughItsOwnBackendAtSixtyFramesASecond) {
  Renderer renderer(window->CreateBackend());
  UseArtView(renderer);
  EXPECT_GT(renderer.Backend().OutputSize().width, 0);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 12; ++i) {
    window->PumpEvents();
    renderer.DrawFrame();
    window->PaceFrame();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Twelve frames have eleven waits between them, about 0.183 seconds. Only the lower bound is
  // checked, so a slow machine cannot fail the test.
  EXPECT_GE(seconds, 11 / 60.0);  // the first frame starts the count
}

// A test's window has no display worth waiting for: unpaced, frames follow one another at
// once (paced, these 30 would take half a second).
TEST_F(AppWindowTest, UnpacedRunsFramesBackToBack) {
  window.reset();
  WindowSettings settings;
  settings.paced = false;
  window = AppWindow::Open(settings);
  ASSERT_TRUE(window);
  Renderer renderer(window->CreateBackend());
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 30; ++i) {
    renderer.DrawFrame();
    window->PaceFrame();
  }
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.25);
}

}  // namespace
}  // namespace tb

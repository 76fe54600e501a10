#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/input/input_feed.h"
#include "engine/input/screen.h"
#include "engine/render/scene/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/screen/canvas_follow_device.h"
#include "game/screen/change_font.h"

namespace tb {
namespace {

TEST(CanvasFollowDevice, MatchFollowsTheAspectUnclampedInEitherOrientation) {
  Engine engine;
  CanvasFollowDevice fit;
  struct Case {
    int w, h;
    float match;
  };
  // The expected match is the long side over the short side, less one: 1920 / 1080 - 1 is 7 / 9,
  // and 1080 x 1920 gives the same.
  const Case cases[] =
      {
          {1920, 1080, 7.0f / 9}, {1080, 1920, 7.0f / 9}, {1000, 1000, 0},
          {1024, 768, 1.0f / 3},  {2000, 1000, 1},        {1950, 900, 7.0f / 6},
          {2560, 1080, 1.37037f},  // wider than 2:1: above 1
      };
  for (const Case& c : cases)
    EXPECT_NEAR(fit.MatchFor(c.w, c.h), c.match, 1e-4) << c.w << "x" << c.h;
}

struct Fixture {
  Fixture() {
    Screen::SetSize(1920, 1080);
    canvas = &CreateCanvas("Canvas", 0, 0.5f);
  }
  Engine engine;
  Canvas* canvas = nullptr;
};

TEST(CanvasFollowDevice, FitsAtCreationAndAgainOnEveryResize) {
  Fixture f;
  CanvasScaler* scaler = f.canvas->Owner().GetComponent<CanvasScaler>();
  f.canvas->Owner().AddComponent<CanvasFollowDevice>();
  EXPECT_NEAR(scaler->matchWidthOrHeight, 7.0f / 9, 1e-5);
  Screen::SetSize(1250, 1000);
  EXPECT_NEAR(scaler->matchWidthOrHeight, 0.25f, 1e-5);
  // A square window is laid out in its 5:4 band, so it fits exactly as a 5:4 one.
  const Vector2 fiveByFour = f.canvas->Size();
  Screen::SetSize(1000, 1000);
  // MatchFor gives 0 for 1000 x 1000 itself, so 0.25 shows that the component measures the 1000 x
  // 800 band: 1000 / 800 - 1.
  EXPECT_NEAR(scaler->matchWidthOrHeight, 0.25f, 1e-5);
  EXPECT_NEAR(f.canvas->Size().x, fiveByFour.x, 1e-2);
  EXPECT_NEAR(f.canvas->Size().y, fiveByFour.y, 1e-2);
  Screen::SetSize(2400, 1000);
  EXPECT_NEAR(scaler->matchWidthOrHeight, 1.4f, 1e-5);
}

TEST(CanvasFollowDevice, CameraSizeMovesAwayFromMaxCamSizeWhenAsked) {
  Fixture f;
  Camera& camera = f.engine.CreateObject("Main Camera").AddComponent<Camera>();
  camera.SetOrthographicSize(4.5f);
  CanvasFollowDevice& fit = f.canvas->Owner().AddComponent<CanvasFollowDevice>();
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 4.5f);  // off by default
  fit.IsUseCame = true;
  fit.FixCamSizeFollowScreen();
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 5);  // both sizes 5: 5 at every aspect
  fit.MaxCamSize = 4;
  Screen::SetSize(1280, 720);  // a resize refits the camera too
  // The shape is still 16:9, so the change comes from MaxCamSize: 5 + (5 - 4) * 7 / 9 is about
  // 5.78, away from 4.
  EXPECT_NEAR(camera.OrthographicSize(), 5 + 7.0f / 9, 1e-4);
}

// A fitted 1280 x 720 canvas with a 100-unit button in its lower-right corner, its centre
// `inset` units in from both edges, counting its clicks; one frame run.
struct CornerButton {
  explicit CornerButton(float inset) {
    Screen::SetSize(1280, 720);
    f.canvas->Owner().AddComponent<CanvasFollowDevice>();
    RectLayout corner;
    corner.anchorMin = corner.anchorMax = {1, 0};
    corner.anchoredPosition = {-inset, inset};
    corner.sizeDelta = {100, 100};
    rect = &CreateUiObject("Fire", f.canvas->Owner(), corner);
    rect->Owner().AddComponent<UiImage>();
    rect->Owner().AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
    f.engine.Frame();
  }
  void Tap(Vector2 at) {
    feed.Push({InputEvent::Kind::Pointer, Key::Up, false, {0, PointerPhase::Down, at}});
    feed.Push({InputEvent::Kind::Pointer, Key::Up, false, {0, PointerPhase::Up, at}});
    f.engine.Frame();
  }
  Fixture f;
  InputFeed feed{f.engine.GetInput()};
  RectTransform* rect = nullptr;
  int clicks = 0;
};

TEST(CanvasFollowDevice, AResizedFrameRoutesItsTapsThroughTheNewFit) {
  CornerButton b(100);

  // The window becomes 1000 x 1000 and is laid out in its 5:4 band, 800 pixels high from
  // y = 100: the match is 0.25 and a canvas unit spans s pixels, s blending the width's and
  // the height's ratios to the reference 1280 x 720.
  b.feed.Resize(1000, 1000);
  const float s = std::exp(0.75f * std::log(1000.0f / 1280) + 0.25f * std::log(800.0f / 720));
  b.Tap({1000 - 100 * s, 100 + 800 - 100 * s});
  EXPECT_EQ(b.clicks, 1);
}

// A phone's covered edges move the layout at once: a button in the bottom-right corner
// moves clear of a home bar and a rounded corner, and taps follow it there.
TEST(CanvasFollowDevice, CoveredEdgesMoveTheLayoutAndItsTaps) {
  CornerButton b(50);
  const Canvas& canvas = *b.f.canvas;
  const Vector2 before = canvas.CanvasToScreen(b.rect->CanvasRect().Center());

  Screen::SetSafeInsets({0, 0, 60, 40});
  const Vector2 after = canvas.CanvasToScreen(b.rect->CanvasRect().Center());
  // The button keeps to the corner, which is now the covered edges' inner corner.
  const Vector2 rightBottom = canvas.CanvasToScreen({b.rect->CanvasRect().Max().x, 0});
  EXPECT_NEAR(rightBottom.x, 1280 - 60, 1e-2);
  EXPECT_NEAR(rightBottom.y, 720 - 40, 1e-2);
  EXPECT_LT(after.x, before.x);
  // Where the button was is now covered; where it is takes the tap.
  b.Tap({1275, 715});
  b.Tap(after);
  EXPECT_EQ(b.clicks, 1);
}

TEST(ChangeFont, SetsTheFontOnActiveTextsBelow) {
  Fixture f;
  ChangeFont& change = f.canvas->Owner().AddComponent<ChangeFont>();
  Text& shown = CreateUiObject("Shown", f.canvas->Owner()).Owner().AddComponent<Text>();
  RectTransform& panel = CreateUiObject("Panel", f.canvas->Owner());
  Text& nested = CreateUiObject("Nested", panel.Owner()).Owner().AddComponent<Text>();
  Text& hidden = CreateUiObject("Hidden", f.canvas->Owner()).Owner().AddComponent<Text>();
  hidden.Owner().SetActive(false);
  change.font = FontStyle::Bold;
  change.Change();
  EXPECT_EQ(shown.font, FontStyle::Bold);
  EXPECT_EQ(nested.font, FontStyle::Bold);
  // An inactive object is passed over, so its text keeps the font it was created with.
  EXPECT_EQ(hidden.font, FontStyle::Regular);
}

}  // namespace
}  // namespace tb

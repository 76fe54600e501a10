#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/frame/engine.h"
#include "engine/input/screen.h"
#include "engine/render/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/game_popup.h"
#include "game/battle/manager_controller.h"
#include "scenes/scene_list.h"
#include "tests/battle/battle_fixture.h"

namespace tb {
namespace {

UiRect RectOf(const GameObject& o) {
  return o.GetComponent<RectTransform>()->CanvasRect();
}

float Area(const UiRect& r) {
  return r.size.x * r.size.y;
}

bool Inside(const UiRect& inner, const UiRect& outer) {
  const float slack = 0.01f;
  return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
         inner.Max().x <= outer.Max().x + slack && inner.Max().y <= outer.Max().y + slack;
}

// The battle screen on the screen shapes people play on: a desktop window, phones from
// 16:9 to 21:9, a 4:3 tablet, a square window and portrait phones (the landscape screen in
// a 5:4 band across them).
class BattleLayoutTest : public testing::BattleTest,
                         public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    c = OpenBattleScene(GetParam().first, GetParam().second);
    ASSERT_NE(c, nullptr);
    canvas = c->GamePopup->Owner().Parent();
    screen = RectOf(*canvas);
  }
  GameObject& Child(const char* name) {
    GameObject* o = canvas->FindChild(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }

  ManagerController* c = nullptr;
  GameObject* canvas = nullptr;
  UiRect screen;
};

TEST_P(BattleLayoutTest, ControlsAndStatusFitOnTheScreenWithoutOverlapping) {
  for (int i = 0; i < 400 && c->GameState != ManagerController::kRunning; ++i) Frames(1);
  ASSERT_EQ(c->GameState, ManagerController::kRunning);
  std::vector<std::pair<std::string, UiRect>> parts;
  for (const char* name : {"Status", "ButtonPause", "ButtonSound", "ButtonJoytick", "ButtonMenu"})
    parts.emplace_back(name, RectOf(Child(name)));
  parts.emplace_back("fire button", RectOf(*c->ButtonFireObj));
  parts.emplace_back("stick area", RectOf(*c->ButtonJoytickObj));
  // The board's playfield, seen through the battle camera; its border may run under the
  // controls, a tile never.
  const Camera* eye = engine.FindObjectOfType<Camera>();
  ASSERT_NE(eye, nullptr);
  const float unit = screen.size.y / (2 * eye->OrthographicSize());
  const float tiles = 3.36f * unit;
  parts.emplace_back("playfield",
                     UiRect{screen.Center() - Vector2{tiles, tiles}, {2 * tiles, 2 * tiles}});
  const float outer = 3.6f * unit;
  const UiRect board{screen.Center() - Vector2{outer, outer}, {2 * outer, 2 * outer}};
  // The reference shape shows the board at three quarters of the height, a tile 9 pixels
  // high; a phone's spare width goes to a larger board, and a narrower screen down to 5:4
  // never shrinks it below that. A square one (a portrait window's band too) keeps the
  // stick at full size beside the board, which costs the board a little.
  const float aspect = static_cast<float>(GetParam().first) / static_cast<float>(GetParam().second);
  const float boardShare = 2 * 3.6f * unit / screen.size.y;
  if (GetParam() == std::pair{1280, 720}) {
    EXPECT_EQ(eye->OrthographicSize(), 4.8f);
  }
  if (aspect > 2) {
    EXPECT_GT(boardShare, 0.9f);
  }
  EXPECT_GE(boardShare, screen.size.x / screen.size.y >= 1.25f ? 0.75f - 1e-4f : 0.65f);
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_TRUE(Inside(parts[i].second, screen)) << parts[i].first << " leaves the screen";
    for (size_t j = i + 1; j < parts.size(); ++j) {
      if (parts[i].first == "stick area" && parts[j].first == "ButtonJoytick") continue;
      EXPECT_EQ(Area(parts[i].second.Intersect(parts[j].second)), 0)
          << parts[i].first << " overlaps " << parts[j].first;
    }
  }
  // The stick at rest, ring, cross and knob, fully on the screen and clear of the board
  // and its border.
  for (const char* name : {"Joytick", "ImgJoystick", "Thumb"}) {
    SCOPED_TRACE(name);
    const GameObject* piece = c->ButtonJoytickObj->FindChild(name);
    if (!piece) piece = c->ButtonJoytickObj->FindChild(std::string("Joytick/") + name);
    ASSERT_NE(piece, nullptr);
    const UiRect drawn = RectOf(*piece);
    EXPECT_TRUE(Inside(drawn, screen));
    EXPECT_EQ(Area(drawn.Intersect(board)), 0)
        << "the stick covers the board by " << drawn.Max().x - board.min.x;
  }
}

// Whatever panel is up, the tanks still to come, the lives and the level stay in view.
TEST_P(BattleLayoutTest, PanelsLeaveTheStatusColumnsIconsUncovered) {
  Frames(2);
  GameObject& status = Child("Status");
  const UiRect panel = RectOf(*c->GamePopup->ContainPopup);
  EXPECT_TRUE(Inside(panel, screen));
  for (const GameObject& icon : status.Children()) {
    if (icon.Name().find("Icon") == std::string::npos && icon.Name().rfind("Enemy", 0) != 0)
      continue;
    EXPECT_EQ(Area(RectOf(icon).Intersect(panel)), 0) << icon.Name() << " is under the panels";
  }
}

TEST_P(BattleLayoutTest, TheCurtainHidesTheWholeScreenThenClearsItEntirely) {
  const UiRect top = RectOf(*c->door1), bottom = RectOf(*c->door2);
  // Closed, the two halves together leave no strip of the screen uncovered.
  const float slack = 0.01f;
  EXPECT_LE(top.min.x, screen.min.x + slack);
  EXPECT_GE(top.Max().x, screen.Max().x - slack);
  EXPECT_GE(top.Max().y, screen.Max().y - slack);
  EXPECT_LE(bottom.min.y, screen.min.y + slack);
  EXPECT_GE(bottom.Max().y, top.min.y) << "a gap between the halves";
  for (int i = 0; i < 400 && c->GameState != ManagerController::kRunning; ++i) Frames(1);
  ASSERT_EQ(c->GameState, ManagerController::kRunning);
  EXPECT_EQ(Area(RectOf(*c->door1).Intersect(screen)), 0);
  EXPECT_EQ(Area(RectOf(*c->door2).Intersect(screen)), 0);
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, BattleLayoutTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2340, 1080},
                                           std::pair{2560, 1080}, std::pair{1024, 768},
                                           std::pair{1280, 1024}, std::pair{1000, 1000},
                                           std::pair{720, 1280}, std::pair{1080, 2340}));

}  // namespace
}  // namespace tb

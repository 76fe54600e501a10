#include <gtest/gtest.h>

#include <string>

#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/battle/manager_controller.h"
#include "game/combat/player.h"
#include "game/menus/item_level.h"
#include "scenes/scene_list.h"
#include "tests/menus/scene_fixture.h"

namespace tb {
namespace {

// The whole way from the home screen into a battle and its pause panel with keys alone, as
// a player with a keyboard or a pad's d-pad and buttons goes.
class KeyNavigationTest : public testing::SceneTest {
 protected:
  void Press(Key key) {
    engine().GetInput().QueueKey(key, true);
    Frames(1);
    engine().GetInput().QueueKey(key, false);
    Frames(1);
  }
  std::string Focused() {
    const Button* b = UiSystem::Current().Navigation().Focused();
    return b ? b->Owner().Name() : "";
  }
  // Arrows towards a button until it has the focus; false when it never gets there.
  bool FocusOn(const std::string& name, Key way, int tries = 12) {
    for (int i = 0; i < tries && Focused() != name; ++i) Press(way);
    return Focused() == name;
  }
};

TEST_F(KeyNavigationTest, KeysAloneReachABattleAndItsPausePanel) {
  StartOptions start;
  start.headless = true;
  ASSERT_TRUE(StartRun(start));
  Frames(2);
  ASSERT_EQ(engine().ActiveScene().Name(), "Home");
  EXPECT_EQ(Focused(), "");  // no focus until a key asks for one
  Press(Key::Space);
  EXPECT_EQ(Focused(), "Play");  // the first press only shows it
  ASSERT_EQ(engine().ActiveScene().Name(), "Home");
  Press(Key::Space);
  Frames(2);
  ASSERT_EQ(engine().ActiveScene().Name(), "State");

  Frames(60);
  Press(Key::Down);
  ASSERT_TRUE(FocusOn("Play", Key::Up)) << Focused();
  Press(Key::Space);
  Frames(30);
  // The level select: level 1 is the first button of the first page.
  Press(Key::Left);
  bool onLevelOne = false;
  for (int i = 0; i < 12 && !onLevelOne; ++i) {
    const Button* b = UiSystem::Current().Navigation().Focused();
    const auto* item = b ? b->Owner().GetComponent<ItemLevel>() : nullptr;
    onLevelOne = item && item->Level == 1;
    if (!onLevelOne) Press(i % 2 ? Key::Up : Key::Left);
  }
  ASSERT_TRUE(onLevelOne) << Focused();
  Press(Key::Space);
  Frames(3);
  ASSERT_EQ(engine().ActiveScene().Name(), "GameScene");
  Frames(200);
  ManagerController* battle = ManagerController::Instance.Get();
  ASSERT_TRUE(battle && battle->GameState == ManagerController::kRunning);

  // In the battle the arrows drive the tank and no focus shows.
  const float y = battle->Player1->Owner().Position().y;
  engine().GetInput().QueueKey(Key::Up, true);
  Frames(30);
  engine().GetInput().QueueKey(Key::Up, false);
  Frames(1);
  EXPECT_GT(battle->Player1->Owner().Position().y, y);
  EXPECT_EQ(Focused(), "");

  // Escape pauses; the panel's buttons take the focus, and the rest of the screen does not.
  Press(Key::Escape);
  ASSERT_EQ(Time::TimeScale(), 0);
  Press(Key::Down);
  const std::string first = Focused();
  EXPECT_FALSE(first.empty());
  for (Key way : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Right}) {
    Press(way);
    const Button* b = UiSystem::Current().Navigation().Focused();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->Owner().Name(), "ButtonPause") << "the pause button lies under the panel";
  }
}

}  // namespace
}  // namespace tb

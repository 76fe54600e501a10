/*
 * Drives the game without a window through one long test in which every stage builds on the state
 * left by the one before, so the steps can't be reordered. Most input goes in as taps on UI
 * objects, and frames are run in between so that scene changes and timed starts happen before the
 * next check. The win and the way out of the popup are direct calls instead of play.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/random/random.h"
#include "engine/ui/button.h"
#include "game/battle/game_popup.h"
#include "game/battle/manager_controller.h"
#include "game/editor/ui_draw_map.h"
#include "game/menus/item_level.h"
#include "game/menus/setting_level.h"
#include "scenes/scene_list.h"
#include "tests/menus/scene_fixture.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

// From a fresh data folder: launch, play level 1 and win it, find level 2 open, then paint
// a map and play it. Every data file the game wrote reads back as JSON.
class WholeGameTest : public testing::SceneTest {
 protected:
  // Matches on the Level value, so page layout and order don't matter. The list is looked up anew
  // on each call, so no item pointer is kept across a scene change.
  ItemLevel* Item(int n) {
    auto* pages = FindComponent<SettingLevel>("Canvas/LevelSelect/Pages");
    for (GameObject& page : pages->Owner().FirstChild()->Children())
      for (GameObject& item : page.Children())
        if (auto* level = item.GetComponent<ItemLevel>(); level && level->Level == n) return level;
    return nullptr;
  }
  // Counts 60 frames to the second and drops any fraction: 3 gives 180 frames, 0.99 gives 59.
  void Seconds(float s) { Frames(static_cast<int>(s * 60)); }
};

TEST_F(WholeGameTest, LaunchWinLevelOneFindLevelTwoOpenThenPlayAPaintedMap) {
  // Seeded before the launch so that draws from this generator repeat on every run.
  Random::Game().Seed(3);
  StartOptions start;
  start.headless = true;
  ASSERT_TRUE(StartRun(start));
  Frames(2);
  ASSERT_EQ(engine().ActiveScene().Name(), "Home");
  Tap("Canvas/Play");
  ASSERT_EQ(engine().ActiveScene().Name(), "State");
  EXPECT_FALSE(Item(2)->OwnButton()->Interactable());
  Tap("Canvas/MainMenu/Play");
  Tap(&Item(1)->Owner());
  Frames(2);
  ASSERT_EQ(engine().ActiveScene().Name(), "GameScene");
  ManagerController* battle = ManagerController::Instance.Get();
  ASSERT_NE(battle, nullptr);
  EXPECT_TRUE(battle->BoardBuilt());
  Seconds(3);
  ASSERT_EQ(battle->GameState, ManagerController::kRunning);
  battle->LevelComplete();  // as the last of the twenty tanks goes
  Seconds(2);
  GamePopup* popup = battle->GamePopup.Get();
  ASSERT_TRUE(popup && popup->IsShowing());
  popup->OnButtonSelectBattleClick();
  Frames(2);
  ASSERT_EQ(engine().ActiveScene().Name(), "State");
  EXPECT_TRUE(Item(2)->OwnButton()->Interactable());
  EXPECT_FALSE(Item(3)->OwnButton()->Interactable());

  Tap("Canvas/MainMenu/MapEditor");
  Frames(3);
  ASSERT_EQ(engine().ActiveScene().Name(), "GameScene");
  Seconds(3);
  // Instance is read again because GameScene was left and entered anew since battle was taken.
  UIDrawMap* editor = ManagerController::Instance->goUIDrawMap->GetComponent<UIDrawMap>();
  Tap(editor->gridButtonDraw->GetChild(1));
  for (int k = 3; k < 8; ++k) Tap(editor->boardMid->GetChild(8)->GetChild(k));
  Tap(&editor->btnPlay->Owner());
  EXPECT_TRUE(ManagerController::Instance->BoardBuilt());
  Seconds(1);

  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(DataFile(""))) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    const std::string text = tb::testing::ReadText(entry.path());
    // accept checks syntax only and returns false instead of throwing, so the loop goes on to
    // report every bad file.
    EXPECT_TRUE(nlohmann::json::accept(text)) << entry.path();
  }
  EXPECT_GE(files, 2);  // the catalogue and the player's map
  EXPECT_TRUE(std::filesystem::exists(DataFile("MapCreate.json")));
  EXPECT_TRUE(std::filesystem::exists(DataFile("DataMapLevel.json")));
}

}  // namespace
}  // namespace tb

#include <gtest/gtest.h>

#include <string>

#include "art/art_names.h"
#include "engine/random/random.h"
#include "engine/storage/storage_fault.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/battle/game_popup.h"
#include "game/battle/manager_controller.h"
#include "game/board/block.h"
#include "game/board/title_map.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/player.h"
#include "game/editor/ui_draw_map.h"
#include "game/menus/ui_main.h"
#include "scenes/scene_list.h"
#include "tests/menus/scene_fixture.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using testing::ReadText;
using testing::WriteText;

// The whole game's scene list, entered through the map editor choice.
class EditorBattleTest : public testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Random::Game().Seed(7);
    RegisterScenes();
    engine().LoadScene("State");
    Frames(2);
    Tap("Canvas/MainMenu/MapEditor");
    Frames(3);
    ASSERT_EQ(engine().ActiveScene().Name(), "GameScene");
    controller = ManagerController::Instance;
    ASSERT_TRUE(controller);
    editor = controller->goUIDrawMap->GetComponent<UIDrawMap>();
  }
  GameObject& Cell(int r, int k) { return *editor->boardMid->GetChild(r)->GetChild(k); }
  // A stroke along row r from column k0 to k1 with palette entry `entry`.
  void Stroke(int entry, int r, int k0, int k1) {
    editor->OnClickBtnDraw(entry);
    Pointer(PointerPhase::Down, ScreenCentre(Cell(r, k0)));
    Frames(1);
    for (int k = k0 + 1; k <= k1; ++k) {
      Pointer(PointerPhase::Move, ScreenCentre(Cell(r, k)));
      Frames(1);
    }
    Pointer(PointerPhase::Up, ScreenCentre(Cell(r, k1)));
    Frames(1);
  }
  bool Shown(const Handle<GameObject>& object) { return object && object->ActiveInHierarchy(); }

  Handle<ManagerController> controller;
  Handle<UIDrawMap> editor;
};

TEST_F(EditorBattleTest, PaintPlayAndFightOnThePaintedBoard) {
  EXPECT_EQ(UIMain::gameMode, GameMode::contruct);
  EXPECT_TRUE(Shown(controller->goUIDrawMap));
  EXPECT_FALSE(controller->canSpawnEnemy);
  EXPECT_FALSE(controller->BoardBuilt());
  // The closed curtain covers the board: nothing is painted through it.
  Stroke(1, 0, 0, 3);
  EXPECT_EQ(Cell(0, 0).GetComponent<UiImage>()->picture, art::kEditorEmpty);
  Frames(200);  // the curtain opens; the battle clock runs, but the editor holds it back
  EXPECT_EQ(controller->GameState, ManagerController::kRunning);
  EXPECT_TRUE(UIDrawMap::IsEditing());
  EXPECT_FALSE(Shown(controller->ButtonJoytickObj));
  EXPECT_FALSE(Shown(controller->ButtonFireObj));
  Player& player = *controller->Player1;
  EXPECT_FALSE(player.IsEnabled());
  engine().GetInput().QueueKey(Key::Space, true);
  Frames(5);
  engine().GetInput().QueueKey(Key::Space, false);
  Frames(1);
  EXPECT_EQ(player.NumBullet, player.MaxNumBullet);  // Space does nothing meanwhile
  EXPECT_EQ(EnemyManager::Instance->Count, 0);

  // A popup over the editor stops the painting.
  controller->GamePopup->ShowPause();
  Frames(1);
  Stroke(1, 4, 0, 2);
  EXPECT_EQ(Cell(4, 1).GetComponent<UiImage>()->picture, art::kEditorEmpty);
  controller->GamePopup->HidePoupup();
  Frames(1);

  Stroke(1, 10, 2, 9);    // bricks
  Stroke(4, 14, 20, 23);  // water
  Stroke(3, 6, 0, 1);     // trees
  Tap(&editor->btnPlay->Owner());

  EXPECT_FALSE(Shown(controller->goUIDrawMap));
  EXPECT_FALSE(UIDrawMap::IsEditing());
  EXPECT_TRUE(controller->canSpawnEnemy);
  EXPECT_TRUE(controller->BoardBuilt()) << controller->BoardError();
  EXPECT_TRUE(Shown(controller->ButtonJoytickObj));
  EXPECT_TRUE(Shown(controller->ButtonFireObj));
  EXPECT_TRUE(player.IsEnabled());
  EXPECT_TRUE(std::filesystem::exists(DataFile("MapCreate.json")));

  // The board holds what was painted, tile for tile: cell (r, k) anchors tile (2r, 2k).
  auto tagAt = [&](int row, int col) -> std::string {
    Block* block = controller->BlockAt(row, col);
    return block && block->Owner().ActiveSelf() ? block->Owner().Tag() : "";
  };
  for (int k = 2; k <= 9; ++k) {
    for (int dr = 0; dr < 2; ++dr)
      for (int dc = 0; dc < 2; ++dc) EXPECT_EQ(tagAt(20 + dr, 2 * k + dc), "Brick") << k;
  }
  EXPECT_EQ(tagAt(20, 20), "");
  EXPECT_EQ(tagAt(28, 40), "Water");
  EXPECT_EQ(tagAt(12, 0), "Tree");
  EXPECT_EQ(tagAt(40, 40), "");

  // And the battle runs on it: the waves come and the tank fires.
  engine().GetInput().QueueKey(Key::Space, true);
  Frames(2);
  engine().GetInput().QueueKey(Key::Space, false);
  EXPECT_LT(player.NumBullet, player.MaxNumBullet);
  Frames(240);
  EXPECT_GT(EnemyManager::Instance->Count, 0);
  EXPECT_FALSE(EnemyManager::Instance->Enemys.empty());
}

// A full or read-only data folder: Play still starts the battle on what was painted (not on
// the last map that was saved), and the player is told the map was not kept.
TEST_F(EditorBattleTest, AMapThatCannotBeSavedIsPlayedAsPaintedAndThePlayerIsTold) {
  // An older map of the player's: stone in the top-left square.
  std::vector<int32_t> terrain(56 * 56, 0);
  terrain[0] = 11;
  WriteText(DataFile("MapCreate.json"),
            WriteTitleMap(TitleMap(56, 56, {Layer("Terrain", terrain)})));
  const std::string before = ReadText(DataFile("MapCreate.json"));
  Frames(200);
  Stroke(1, 10, 2, 4);  // bricks
  {
    ScopedStorageFault readOnly(StorageFault::ReadOnly);
    Tap(&editor->btnPlay->Owner());
  }
  EXPECT_TRUE(controller->BoardBuilt()) << controller->BoardError();
  EXPECT_TRUE(controller->canSpawnEnemy);
  Block* brick = controller->BlockAt(20, 4);
  EXPECT_TRUE(brick && brick->Owner().ActiveSelf() && brick->Owner().CompareTag("Brick"));
  Block* old = controller->BlockAt(0, 0);
  EXPECT_FALSE(old && old->Owner().ActiveSelf()) << "the old file was played";
  EXPECT_EQ(ReadText(DataFile("MapCreate.json")), before);

  Text* notice = editor->txtSaveNotice.Get();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->Owner().ActiveInHierarchy());
  EXPECT_EQ(notice->text, UIDrawMap::kSaveNotice);
  Frames(static_cast<int>(UIDrawMap::kSaveNoticeSeconds * 60) + 5);
  EXPECT_FALSE(notice->Owner().ActiveInHierarchy()) << "a short notice";
}

TEST_F(EditorBattleTest, ASavedMapShowsNoNotice) {
  Frames(200);
  Tap(&editor->btnPlay->Owner());
  ASSERT_TRUE(editor->txtSaveNotice);
  EXPECT_FALSE(editor->txtSaveNotice->Owner().ActiveInHierarchy());
  EXPECT_TRUE(std::filesystem::exists(DataFile("MapCreate.json")));
}

TEST_F(EditorBattleTest, TheHomeButtonGoesBackToTheMenu) {
  Frames(200);
  Tap(&editor->btnHome->Owner());
  Frames(3);
  EXPECT_EQ(engine().ActiveScene().Name(), "State");
}

}  // namespace
}  // namespace tb

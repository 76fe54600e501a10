// Battles lost the two ways play loses them, and the result board left through its buttons,
// every step through the scene's own objects and taps on the screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/scene/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ad_config.h"
#include "game/ads/advertisements.h"
#include "game/battle/game_board.h"
#include "game/battle/game_popup.h"
#include "game/battle/manager_controller.h"
#include "game/board/object_pool.h"
#include "game/combat/bullet.h"
#include "game/combat/move_direction.h"
#include "game/combat/player.h"
#include "tests/battle/battle_fixture.h"

namespace tb {
namespace {

class LostBattleTest : public testing::BattleTest {
 protected:
  // The battle of level 1 on a nearly empty board, run until it has begun.
  ManagerController& Begun() {
    ManagerController* c = OpenBattleScene(1280, 720);
    EXPECT_NE(c, nullptr);
    Seconds(3);
    EXPECT_EQ(c->GameState, ManagerController::kRunning);
    return *c;
  }
  // An enemy tank's shot, as Enemy::Attack makes it, flying down from `from`.
  void EnemyShotDown(ManagerController& c, Vector3 from) {
    GameObject* o = ObjectPool::Spawn(c.BulletTemplate.Get(), from);
    Bullet& b = *o->GetComponent<Bullet>();
    b.Direct = MoveDirection::Down;
    o->GetComponent<Rigidbody>()->SetVelocity(DirectionVector(MoveDirection::Down).XY() * 3);
    o->SetRotation(kDirectScale[DirectScaleIndex(MoveDirection::Down)]);
    b.SetTag("EnemyBullet");
  }
  void Tap(const GameObject& object) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    ASSERT_TRUE(rect && rect->GetCanvas()) << object.Name();
    const Vector2 at = rect->GetCanvas()->CanvasToScreen(rect->CanvasRect().Center());
    engine.GetInput().QueuePointer({0, PointerPhase::Down, at});
    Frames(1);
    engine.GetInput().QueuePointer({0, PointerPhase::Up, at});
    Frames(1);
  }
  static bool Shown(const Handle<GameObject>& o) { return o && o->ActiveInHierarchy(); }
  // The game-over panel is up, and the battle stored no carry-over.
  void ExpectLost(ManagerController& c) {
    EXPECT_EQ(c.GameState, ManagerController::kLost);
    ASSERT_TRUE(c.GamePopup);
    EXPECT_TRUE(Shown(c.GamePopup->GameoverPopup));
    EXPECT_FALSE(Shown(c.GamePopup->WinPopup));
    EXPECT_EQ(P().GetSave(), 0);
    EXPECT_FALSE(P().IsLevelUnlocked(2));
  }
};

TEST_F(LostBattleTest, AnEnemyShotOnTheCastleLosesTheBattleAndMenuLeavesIt) {
  ManagerController& c = Begun();
  // Straight down the castle's middle (x = 0), from above its top row.
  EnemyShotDown(c, {0, c.TilePosition(46, 27).y, 0});
  Seconds(0.5f);
  EXPECT_EQ(c.GameState, ManagerController::kLost) << "the castle was hit";
  EXPECT_TRUE(Shown(c.GameOverAni));
  EXPECT_FALSE(Shown(c.GamePopup->GameoverPopup)) << "the panel waits 3 s";
  Seconds(3.5f);
  ExpectLost(c);
  Tap(*c.GamePopup->GameoverPopup->FindChild("ButtonSelectBattle"));
  Frames(1);
  EXPECT_EQ(engine.ActiveScene().Name(), "State");
}

TEST_F(LostBattleTest, TheLastLifeLostWithTheOfferDeclinedLosesTheBattle) {
  ManagerController& c = Begun();
  Advertisements::Instance().Setup(AdConfig::Parse(
      R"({"enabled":true,"providers":["sponsor_clip"],"rewarded":{"length_seconds":3}})"));
  ManagerController::CanshowAds = true;
  Player& tank = *c.Player1;
  tank.Life = 1;
  tank.DisableProtect();
  EnemyShotDown(c, tank.Owner().Position() + Vector3{0, 0.9f, 0});
  Seconds(0.5f);
  EXPECT_EQ(tank.Life, 0);
  ASSERT_TRUE(Shown(c.GamePopup->VideoAdsPopup)) << "one more life is offered";
  EXPECT_EQ(c.GameState, ManagerController::kRunning) << "not lost while the offer stands";
  Tap(*c.GamePopup->VideoAdsPopup->FindChild("ButtonCancel"));
  Seconds(1);
  ExpectLost(c);
  EXPECT_FALSE(tank.Owner().ActiveSelf());
  Tap(*c.GamePopup->GameoverPopup->FindChild("ButtonRestart"));
  Frames(2);
  EXPECT_EQ(engine.ActiveScene().Name(), "GameScene");
  EXPECT_EQ(ManagerController::Instance->GameState, ManagerController::kWaiting)
      << "a fresh battle";
}

// The result board of a lost battle: REPLAY plays the level again, MENU goes to the menu;
// neither changes the level or the stored progress.
TEST_F(LostBattleTest, TheResultBoardsReplayAndMenuButtons) {
  for (const auto& [button, scene] :
       {std::pair{"ButtonReplay", "GameScene"}, std::pair{"ButtonMenu", "State"}}) {
    SCOPED_TRACE(button);
    Begun();
    WriteMap(4, MakeMap({{"Terrain", Only(30, 30, 9)}}));
    P().SetState(4);
    GameBoard* board = nullptr;
    for (GameObject* root : engine.ActiveScene().RootObjects()) {
      if (!board) board = root->GetComponentInChildren<GameBoard>(true);
    }
    ASSERT_NE(board, nullptr);
    board->StartSequence(board->Show());
    Seconds(4.5f);  // the tally runs out
    ASSERT_TRUE(Shown(board->Panel));
    Tap(*board->Panel->FindChild(button));
    Frames(1);
    EXPECT_EQ(engine.ActiveScene().Name(), scene);
    if (ManagerController* next = ManagerController::Instance.Get()) {
      EXPECT_TRUE(next->BoardBuilt()) << "level 4 again";
    }
    EXPECT_EQ(P().GetState(), 4);
    EXPECT_EQ(P().GetSave(), 0);
  }
}

}  // namespace
}  // namespace tb

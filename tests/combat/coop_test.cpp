// Two tanks on one board, played through their keys: partner shots, a player out of
// lives, the battle's end, and power-ups that go to whoever collects them.
#include <gtest/gtest.h>

#include "engine/input/input_state.h"
#include "engine/time/time.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/gift.h"
#include "game/combat/player.h"
#include "game/combat/player_keys.h"
#include "game/progress/prefs.h"
#include "tests/combat/combat_fixture.h"

namespace tb {
namespace {

using testing::CombatTest;
using testing::Meet;

class CoopTest : public CombatTest {
 protected:
  CoopTest() {
    controller->Players = 2;
    controller->PlayerPos2 = Meet(51, 33).XY();
  }
  // Both tanks, unshielded, player two `apart` tiles right of player one on one row.
  void AddBoth(int row = 30, int col = 16, int apart = 8) {
    one = &AddPlayer(Meet(row, col));
    two = &BuildPlayerTank(nullptr, 1);
    two->Owner().SetPosition(Meet(row, col + apart));
    controller->Player2 = two;
    engine.Frame();
    one->DisableProtect();
    two->DisableProtect();
  }
  // A key held for `frames` frames, then let go (and a frame for the release).
  void Press(Key key, int frames = 1) {
    engine.GetInput().QueueKey(key, true);
    engine.RunFrames(frames);
    engine.GetInput().QueueKey(key, false);
    engine.Frame();
  }
  void EnemyShot(const Player& p) {
    Shoot("EnemyBullet", p.Owner().Position() + Vector3{0.5f, 0, 0}, MoveDirection::Left, 3);
  }
  EnemyManager& AddManager() {
    EnemyManager& m = engine.CreateObject("EnemyManager").AddComponent<EnemyManager>();
    controller->canSpawnEnemy = false;
    return m;
  }
  Player* one = nullptr;
  Player* two = nullptr;
};

TEST_F(CoopTest, APartnersShotStopsItBlinkingForTwoSecondsAndCostsNothing) {
  AddBoth();
  Press(Key::D);  // player one turns (and steps) towards player two
  engine.RunFrames(10);
  ASSERT_EQ(one->CurrentDirection, MoveDirection::Right);
  const Vector3 twoAt = two->Owner().Position();
  EXPECT_EQ(twoAt, Meet(30, 24)) << "the arrows are player two's, not player one's";
  Press(Key::Space);
  Seconds(0.5);
  ASSERT_TRUE(two->Stunned());
  EXPECT_EQ(two->Life, 3);
  EXPECT_EQ(two->Level, 1);
  EXPECT_TRUE(two->Owner().ActiveSelf());
  EXPECT_EQ(one->NumBullet, one->MaxNumBullet) << "the shot came back";

  // Stopped: its keys neither turn nor move it, and it cannot fire; its body blinks.
  const int shots = Spawned(controller->BulletTemplate);
  bool blinked = false;
  engine.GetInput().QueueKey(Key::Up, true);
  engine.GetInput().QueueKey(Key::Enter, true);
  for (int i = 0; i < 60; ++i) {
    engine.Frame();
    blinked |= !two->ani->ActiveSelf();
  }
  engine.GetInput().QueueKey(Key::Enter, false);
  EXPECT_TRUE(blinked);
  EXPECT_EQ(two->Owner().Position(), twoAt);
  EXPECT_EQ(two->CurrentDirection, MoveDirection::Up) << "it never turned";
  EXPECT_EQ(Spawned(controller->BulletTemplate), shots);
  // After 2 s it drives again, shown.
  Seconds(1.5);
  EXPECT_FALSE(two->Stunned());
  EXPECT_TRUE(two->ani->ActiveSelf());
  EXPECT_GT(two->Owner().Position().y, twoAt.y);
  engine.GetInput().QueueKey(Key::Up, false);
}

TEST_F(CoopTest, OnePlayerOutPlaysNoMoreWhileTheOtherWinsAndBothCarryOn) {
  AddBoth();
  EnemyManager& waves = AddManager();
  two->Life = 1;
  EnemyShot(*two);
  Seconds(0.4);
  EXPECT_EQ(two->Life, 0);
  EXPECT_TRUE(two->Out);
  EXPECT_FALSE(two->Owner().ActiveSelf());
  EXPECT_EQ(controller->GameState, 0) << "player one plays on";
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  Seconds(2);
  EXPECT_FALSE(two->Owner().ActiveSelf()) << "no revival for a player out";

  // Player one destroys the last tank of the level: won, and the kill is its own.
  waves.Count = 20;
  Enemy& last = AddEnemy(2, Meet(26, 16));  // just ahead of player one, who faces up
  Press(Key::Space);
  Seconds(0.5);
  EXPECT_FALSE(last.Owner().ActiveSelf());
  EXPECT_EQ(controller->GameState, 1);
  EXPECT_EQ(one->Kills, (std::array<int, 4>{0, 0, 1, 0}));
  EXPECT_EQ(ManagerController::PlayerScore(0), last.EScore);
  EXPECT_EQ(ManagerController::PlayerScore(1), 0);
  // The player who was out starts the next battle as a fresh tank.
  Prefs prefs = Prefs::Current();
  EXPECT_EQ(prefs.GetSave(), 1);
  EXPECT_EQ(prefs.GetCurrentLift(), 3);
  EXPECT_EQ(prefs.GetCurrentLift2(), 3);
  EXPECT_EQ(prefs.GetCurrentLevel2(), 1);
  // The best of two-player battles is its own.
  prefs.SetHighScore(100000);
  controller->CheckHighScore();
  EXPECT_EQ(prefs.GetHighScore2P(), last.EScore);
  EXPECT_EQ(prefs.GetHighScore(), 100000);
}

TEST_F(CoopTest, TheBattleIsLostOnlyWhenBothAreOut) {
  AddBoth();
  one->Life = 1;
  two->Life = 1;
  EnemyShot(*one);
  Seconds(0.4);
  EXPECT_TRUE(one->Out);
  EXPECT_EQ(controller->GameState, 0);
  EnemyShot(*two);
  Seconds(0.4);
  EXPECT_EQ(controller->GameState, 2);
  EXPECT_EQ(controller->LostBecause, ManagerController::LossReason::OutOfTanks);
  EXPECT_FALSE(two->Owner().ActiveSelf());
}

TEST_F(CoopTest, PersonalPowerUpsGoToTheTankThatDrivesOntoThem) {
  GameObject& o = engine.CreateObject("Gift", gameMap);
  o.SetTag("Gift");
  o.AddComponent<BoxCollider>().SetSize({0.24f, 0.24f});
  Gift& gift = o.AddComponent<Gift>();
  o.SetActive(false);
  controller->GiftObject = &o;
  AddBoth(30, 6, 20);  // far apart: player two drives left a few tiles a pickup
  const struct {
    int kind;
    const char* what;
  } kinds[] = {{0, "life"}, {1, "level"}, {3, "gun"}, {4, "shield"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.what);
    const int life = two->Life, level = two->Level, gifts = two->numGiftCollect;
    const int oneLife = one->Life, oneLevel = one->Level;
    const bool oneGun = one->HasGun, oneShield = one->IsProtecting;
    // Two tiles left of player two: its Left key drives it on.
    gift.IdGift = k.kind;
    o.SetPosition(two->Owner().Position() - Vector3{0.24f, 0, 0});
    o.SetActive(true);
    Press(Key::Left, 20);
    ASSERT_FALSE(o.ActiveSelf()) << "collected";
    EXPECT_EQ(two->numGiftCollect, gifts + 1);
    switch (k.kind) {
      case 0:
        EXPECT_EQ(two->Life, life + 1);
        break;
      case 1:
        EXPECT_EQ(two->Level, level + 1);
        break;
      case 3:
        EXPECT_TRUE(two->HasGun);
        EXPECT_EQ(two->Level, 4);
        break;
      case 4:
        EXPECT_TRUE(two->IsProtecting);
        break;
    }
    EXPECT_EQ(one->Life, oneLife);
    EXPECT_EQ(one->Level, oneLevel);
    EXPECT_EQ(one->HasGun, oneGun);
    EXPECT_EQ(one->IsProtecting, oneShield);
    EXPECT_EQ(one->numGiftCollect, 0);
  }
  EXPECT_EQ(ManagerController::PlayerScore(1), 4 * Gift::kPoints);
  EXPECT_EQ(ManagerController::PlayerScore(0), 0);
}

TEST_F(CoopTest, KeysChosenInSettingsDriveTheTankAndBrokenStoredSetsFallBack) {
  AddBoth();
  ASSERT_TRUE(PlayerKeys::Choose(0, 0, Key::I));  // player one's UP
  const Vector3 at = one->Owner().Position();
  Press(Key::W, 12);
  EXPECT_EQ(one->Owner().Position(), at) << "W is nobody's now";
  Press(Key::I, 12);
  EXPECT_GT(one->Owner().Position().y, at.y);

  // What a store may hold: a good set is taken, anything else leaves the defaults.
  const struct {
    const char* stored;
    bool taken;
  } cases[] = {{"I K J L Q", true},       {"I K J", false},          {"I I J L Q", false},
               {"I K J L Escape", false}, {"I K J L Banana", false}, {"Up K J L Q", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Prefs::Current().SetKeys(0, c.stored);
    PlayerKeys::Load();
    EXPECT_EQ(PlayerKeys::Of(0).Text(), c.taken ? c.stored : "W S A D Space");
    EXPECT_EQ(PlayerKeys::Of(1), PlayerKeys::kPlayerTwo);
  }
  Prefs::Current().SetKeys(0, "");
  PlayerKeys::Load();
}

}  // namespace
}  // namespace tb

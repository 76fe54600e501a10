/*
 * Lays each kind of power-up on the player's tank and checks its effect, including effects that
 * overlap in time or refer to tanks that are gone. One gift object is reused: `Collect` sets its
 * kind, moves it onto the tank, activates it and runs a physics step, after which it must be
 * inactive again. The enemy manager is added with spawning held off, so the board has only the
 * tanks a test places. Timed effects are measured from the latest pickup in game time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/random/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/gift.h"
#include "game/combat/player.h"
#include "tests/combat/combat_fixture.h"

namespace tb {
namespace {

using testing::CombatTest;
using testing::Meet;

using testing::kMidBoard;

class GiftTest : public CombatTest {
 protected:
  GiftTest() {
    Random::Game().Seed(11);
    GameObject& o = engine.CreateObject("Gift", gameMap);
    o.SetTag("Gift");
    o.AddComponent<BoxCollider>().SetSize({0.24f, 0.24f});
    gift = &o.AddComponent<Gift>();
    // Inactive until `Collect` needs it, so that no test picks it up by accident.
    o.SetActive(false);
    controller->GiftObject = &o;
  }
  // Lays the power-up on the tank and lets the next physics step bring them together.
  void Collect(Player& p, int kind) {
    // Kinds used in these tests: 0 extra life, 1 level-up, 3 gun, 4 shield, 5 freeze, 6 bomb.
    gift->IdGift = kind;
    gift->Owner().SetPosition(p.Owner().Position());
    gift->Owner().SetActive(true);
    Steps(1);
    // A fatal assertion leaves only this helper; the calling test runs on after it.
    ASSERT_FALSE(gift->Owner().ActiveSelf()) << "collected";
  }
  EnemyManager& AddManager() {
    GameObject& o = engine.CreateObject("EnemyManager");
    EnemyManager& m = o.AddComponent<EnemyManager>();
    controller->canSpawnEnemy = false;  // only the tanks a test places
    return m;
  }
  Gift* gift = nullptr;
};

TEST_F(GiftTest, LevelUpAndGunFromTheirEdgeCases) {
  Player& p = AddPlayer(kMidBoard);
  const struct {
    int level, kind, level2, shots;
    bool gun;
  } table[] = {
      {2, 1, 3, 1, false},  // level-up
      {3, 1, 4, 2, false},  // level-up reaching 4: two shots, no gun
      {4, 1, 4, 1, false},  // at 4 nothing changes
      {1, 3, 4, 2, true},   // the gun jumps straight to 4
  };
  int collected = 0;
  ManagerController::SetScore(100);
  for (const auto& row : table) {
    // The trace joins level and kind: 21 is a level-up taken at level 2.
    SCOPED_TRACE(row.level * 10 + row.kind);
    p.Level = row.level;
    // Reset for every row, since the same tank carries its shots and gun over from the row before.
    p.NumBullet = p.MaxNumBullet = 1;
    p.HasGun = false;
    Collect(p, row.kind);
    EXPECT_EQ(p.Level, row.level2);
    EXPECT_EQ(p.MaxNumBullet, row.shots);
    EXPECT_EQ(p.NumBullet, row.shots);
    EXPECT_EQ(p.HasGun, row.gun);
    EXPECT_EQ(p.numGiftCollect, ++collected) << "every pickup counts";
    // The score is not reset between rows: 100 + 500 after the first pickup, 2100 after the
    // fourth.
    EXPECT_EQ(ManagerController::Score(), 100 + 500 * collected) << "and adds its 500 at once";
  }
  EXPECT_EQ(p.AnimationState(), "Tank1-4");
}

TEST_F(GiftTest, AnExtraLifeShowsInTheLifeCounter) {
  GameObject& view = engine.CreateObject("LifeView");
  controller->LifeView = &view.AddComponent<Text>();
  Player& p = AddPlayer(kMidBoard);
  Collect(p, 0);
  EXPECT_EQ(p.Life, 4);
  EXPECT_EQ(controller->LifeView->text, "4");
}

TEST_F(GiftTest, TheShieldPowerUpReplacesTheRevivalShield) {
  Player& p = AddPlayer(kMidBoard);
  // The starting shield would stop the bullet that is meant to cost a life.
  p.DisableProtect();
  Shoot("EnemyBullet", kMidBoard + Vector3{0.5f, 0, 0}, MoveDirection::Left, 3);
  while (!p.Owner().ActiveSelf() || p.Life == 3) engine.Frame();
  // The loop above waits for both a lost life and an active tank, because just after the shot the
  // tank is still active with its 3 lives.
  const double revived = Time::GameTime();
  ASSERT_TRUE(p.IsProtecting);
  // Leaves 3 s of the revival's 5 s shield. If its timer were still running after the pickup, it
  // would end the new shield 12 s early.
  Seconds(2);
  Collect(p, 4);
  const double taken = Time::GameTime();
  while (p.IsProtecting && Time::GameTime() - revived < 30) engine.Frame();
  EXPECT_NEAR(Time::GameTime() - taken, 15, 0.04) << "not the revival's 5 s";
}

TEST_F(GiftTest, AFreezeHoldsEveryTankTwelveSecondsFromTheLatestPickup) {
  EnemyManager& m = AddManager();
  Player& p = AddPlayer(kMidBoard);
  Enemy& a = AddEnemy(1, Meet(20, 11));
  Enemy& b = AddEnemy(0, Meet(20, 41));
  Seconds(1);
  Collect(p, 5);
  EXPECT_TRUE(m.Look);
  const Vector3 aAt = a.Owner().Position(), bAt = b.Owner().Position();
  Seconds(6);
  EXPECT_EQ(a.Owner().Position(), aAt);
  EXPECT_EQ(b.Owner().Position(), bAt);
  Collect(p, 5);  // a second freeze: twelve seconds from now
  // 17.8 s after the first pickup, well past that one's twelve seconds, so only the second can
  // still be holding the tanks.
  Seconds(11.8);
  EXPECT_TRUE(m.Look);
  EXPECT_EQ(a.Owner().Position(), aAt);
  EXPECT_EQ(b.Owner().Position(), bAt);
  // Now 12.2 s after the second pickup.
  Seconds(0.4);
  EXPECT_FALSE(m.Look);
  Seconds(1);
  EXPECT_NE(a.Owner().Position(), aAt);
  EXPECT_NE(b.Owner().Position(), bAt);
}

TEST_F(GiftTest, AnEnemyHeadingForTheTankWhenItDiesInAFreezeDrivesOnOnceTheFreezeEnds) {
  AddManager();
  Player& p = AddPlayer(kMidBoard);
  p.DisableProtect();
  // A pocket two tiles above the tank, open only towards it.
  Quarter("Stone", 25, 27);
  Quarter("Stone", 25, 28);
  for (int r : {26, 27}) {
    Quarter("Stone", r, 26);
    Quarter("Stone", r, 29);
  }
  // The tank fills rows 26-27 of the pocket. Its only way out is down to rows 28-29, flush above
  // the player's tank on rows 30-31.
  Enemy& e = AddEnemy(0, Meet(26, 27));
  e.SetEnabled(false);
  Seconds(0.5);  // past the front probe's start-up grace
  e.SetEnabled(true);
  const Handle<BoxCollider> tankBox(p.Owner().GetComponent<BoxCollider>());
  auto seesTank = [&] {
    const auto& seen = e.Colliders();
    return std::find(seen.begin(), seen.end(), tankBox) != seen.end();
  };
  // The tank turns at random, so the wait ends when its probe lists the player's collider, with
  // 600 frames as the limit.
  for (int i = 0; i < 600 && !seesTank(); ++i) engine.Frame();
  ASSERT_TRUE(seesTank()) << "its probe on the tank, half way down";
  Collect(p, 5);
  const Vector3 frozenAt = e.Owner().Position();
  // Larger y is higher up, so the enemy has not yet reached the end of its step.
  ASSERT_GT(frozenAt.y, Meet(28, 27).y) << "mid-step";
  ASSERT_FALSE(std::find(p.collitions.begin(), p.collitions.end(),
                         Handle<BoxCollider>(e.Owner().GetComponent<BoxCollider>())) !=
               p.collitions.end())
      << "the bodies do not touch";
  // The player's tank dies while the enemy's probe still lists it, and it revives elsewhere with
  // an active collider. An entry left in the list would therefore go on counting as something
  // ahead.
  Shoot("EnemyBullet", p.Owner().Position() + Vector3{0.5f, 0, 0}, MoveDirection::Left, 3);
  Seconds(2);
  ASSERT_TRUE(p.Owner().ActiveSelf()) << "revived at its start, far from the enemy";
  ASSERT_EQ(p.Life, 2);
  EXPECT_EQ(e.Owner().Position(), frozenAt);
  // 2 + 10.5 = 12.5 s since the pickup, half a second past the freeze.
  Seconds(10.5);  // the freeze is over and the step under way ends
  const Vector3 stepEnd = e.Owner().Position();
  Seconds(3);
  EXPECT_NE(e.Owner().Position(), stepEnd) << "stuck, reading every way as blocked";
}

TEST_F(GiftTest, ABombDestroysEveryTankForGoodWithoutPoints) {
  EnemyManager& m = AddManager();
  Player& p = AddPlayer(kMidBoard);
  ManagerController::SetScore(700);
  // One tank overlapping the player's tank, so the tank's contact list refers to it.
  Enemy& near = AddEnemy(0, kMidBoard + Vector3{0.12f, 0.12f, 0});
  // Disabled so that it stays put and the overlap lasts until the bomb goes off.
  near.SetEnabled(false);
  Enemy& far = AddEnemy(2, Meet(10, 10));
  Steps(2);
  ASSERT_FALSE(p.collitions.empty());
  // Handles and not pointers, because they can be tested after the tanks are destroyed.
  Handle<Enemy> nearHandle = &near, farHandle = &far;
  Collect(p, 6);
  EXPECT_TRUE(m.Enemys.empty());
  EXPECT_FALSE(nearHandle);
  EXPECT_FALSE(farHandle);
  EXPECT_EQ(ManagerController::Score(), 700 + 500) << "the pickup's own points, none for the tanks";
  EXPECT_EQ(Spawned(controller->BuzzEffect), 2);
  engine.Frame();
  // The tank's list still holds the destroyed tank's collider: it reads as empty, and a
  // hit that walks the list does not trip over it.
  ASSERT_FALSE(p.collitions.empty());
  EXPECT_FALSE(p.collitions.front());
  p.DisableProtect();
  // The hit must go through the list with its empty entry and still cost a life, from 3 to 2.
  Shoot("EnemyBullet", p.Owner().Position() - Vector3{0.5f, 0, 0}, MoveDirection::Right, 3);
  Seconds(0.4);
  EXPECT_EQ(p.Life, 2);
}

TEST_F(GiftTest, ABombOnAnEmptyBoardStillAsksWhetherTheLevelIsWon) {
  EnemyManager& m = AddManager();
  Player& p = AddPlayer(kMidBoard);
  m.Count = 20;  // every tank has entered
  // No tank is left whose destruction could trigger the win, so the bomb itself has to ask for the
  // check.
  Collect(p, 6);
  EXPECT_EQ(controller->GameState, ManagerController::kWon);
}

}  // namespace
}  // namespace tb

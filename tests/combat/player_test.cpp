/*
 * Plays short battles with one player tank and checks firing, shields, guns, lost lives, revival
 * and the ring of stones around the castle. Each test adds the tank, and those about damage drop
 * its starting shield so that hits count. They shoot enemy bullets at it and run the engine frame
 * by frame until the outcome shows in the tank, the controller or the pool of spawned objects.
 * Waits are measured in game time, which a zero time scale holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/time/time.h"
#include "game/ads/ad_config.h"
#include "game/ads/advertisements.h"
#include "game/battle/game_popup.h"
#include "game/board/block.h"
#include "game/combat/enemy.h"
#include "game/combat/player.h"
#include "game/combat/tank_claims.h"
#include "game/combat/tank_grid.h"
#include "tests/combat/combat_fixture.h"

namespace tb {
namespace {

using testing::CombatTest;
using testing::Meet;
using testing::Tile;

using testing::kMidBoard;

class PlayerTest : public CombatTest {
 protected:
  // An enemy bullet that reaches the tank's right side about 0.1 s from now.
  Bullet& EnemyShotFromRight(const Player& p) {
    return Shoot("EnemyBullet", p.Owner().Position() + Vector3{0.5f, 0, 0}, MoveDirection::Left, 3);
  }
  Bullet& EnemyShotFromLeft(const Player& p) {
    return Shoot("EnemyBullet", p.Owner().Position() - Vector3{0.5f, 0, 0}, MoveDirection::Right,
                 3);
  }
  // Seconds of game time from now until the predicate holds (at most `limit`), frame by frame.
  template <class Pred>
  double Until(Pred pred, double limit = 5) {
    // A predicate that already holds runs no frame and gives 0. One that never holds gives at
    // least the limit, so callers compare the result or check the state afterwards.
    const double start = Time::GameTime();
    while (!pred() && Time::GameTime() - start < limit) engine.Frame();
    return Time::GameTime() - start;
  }
};

TEST_F(PlayerTest, AHeldFireTriesEveryFourTenthsOfASecondAndFiresOnlyWithAShotLeft) {
  Player& p = AddPlayer(kMidBoard);
  // A bullet (speed 4) lands on the first of these rows half a second after it leaves;
  // each shot opens one row.
  for (int r = 10; r <= 13; ++r) {
    for (int c = 25; c <= 30; ++c) Quarter("Brick", r, c);
  }
  engine.GetInput().QueueKey(Key::Space, true);
  std::vector<double> shots;
  int last = p.NumBullet;
  while (Time::GameTime() < 2.5) {
    engine.Frame();
    // A fall in the count marks a shot. A bullet that lands gives its shot back, which raises the
    // count and is not recorded.
    if (p.NumBullet < last) shots.push_back(Time::GameTime());
    last = p.NumBullet;
  }
  // Tries at 0, 0.4 (the bullet still flies), 0.8, 1.2 (flies), 1.6, 2.0 (flies), 2.4.
  ASSERT_EQ(shots.size(), 4u);
  // A bullet needs 0.5 s to land, so the try at 0.4 finds no shot left and the one at 0.8 fires:
  // two tries per shot.
  EXPECT_NEAR(shots[1] - shots[0], 0.8, 1e-3);
  EXPECT_NEAR(shots[2] - shots[0], 1.6, 1e-3);
  EXPECT_NEAR(shots[3] - shots[0], 2.4, 1e-3);
}

TEST_F(PlayerTest, FiringBeforeTheBattleOrWhileDeadDoesNothing) {
  Player& p = AddPlayer(kMidBoard);
  controller->GameState = ManagerController::kWaiting;
  p.Fire();
  EXPECT_EQ(p.NumBullet, 1);
  controller->GameState = ManagerController::kRunning;
  p.CanAttack = false;
  p.Fire();
  EXPECT_EQ(p.NumBullet, 1);
  EXPECT_EQ(Spawned(controller->BulletTemplate), 0);
  p.CanAttack = true;
  p.Fire();
  EXPECT_EQ(p.NumBullet, 0);
  p.Fire();
  EXPECT_EQ(Spawned(controller->BulletTemplate), 1) << "no shot left";
}

TEST_F(PlayerTest, BulletSpeedAndStonePowerFollowTheLevel) {
  Player& p = AddPlayer(kMidBoard);
  const struct {
    int level;
    float speed;
    bool stone;
  } table[] = {{1, 4, false}, {2, 8, false}, {3, 8, false}, {4, 8, true}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.level);
    p.Level = row.level;
    p.Move(MoveDirection::Left);
    // Fire takes the one shot, and the bullet is recycled below before it can land, so each row
    // loads the tank anew.
    p.NumBullet = 1;
    p.Fire();
    std::vector<GameObject*> live;
    ObjectPool::GetSpawned(controller->BulletTemplate.Get(), live, false);
    ASSERT_FALSE(live.empty());
    GameObject& shot = *live.back();
    const Bullet& b = *shot.GetComponent<Bullet>();
    EXPECT_EQ(shot.Tag(), "PlayerBullet");
    EXPECT_EQ(b.Child->Tag(), "PlayerBullet");
    EXPECT_EQ(b.CanDestroyStone, row.stone);
    EXPECT_EQ(b.Direct, MoveDirection::Left);
    EXPECT_EQ(shot.GetComponent<Rigidbody>()->Velocity(), (Vector2{-row.speed, 0}));
    EXPECT_FLOAT_EQ(shot.Rotation(), 90);
    EXPECT_EQ(shot.Position(), p.Owner().Position());
    ObjectPool::Recycle(&shot);
  }
}

TEST_F(PlayerTest, AShieldAbsorbsAHitWhileTheExplosionStillShows) {
  Player& p = AddPlayer(kMidBoard);
  ASSERT_TRUE(p.IsProtecting);
  Bullet& shot = EnemyShotFromRight(p);
  Until([&] { return Spawned(controller->BuzzEffect2) > 0; }, 1);
  EXPECT_EQ(Spawned(controller->BuzzEffect2), 1);
  Seconds(0.2);
  EXPECT_FALSE(shot.InFlight());
  EXPECT_EQ(p.Life, 3);
  EXPECT_TRUE(p.Owner().ActiveSelf());
}

TEST_F(PlayerTest, AGunHitCostsTheGunAndALevelButNoLifeAndTheMarkGoes) {
  Player& p = AddPlayer(kMidBoard);
  p.DisableProtect();
  GameObject* mark = p.ani->FindChild(Player::kGunMark);
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->ActiveSelf()) << "no gun, no mark";
  // The last life too: the gun is spent before any life is.
  const struct { int lives, level, levelAfter; } table[] = {{3, 4, 3}, {1, 4, 3}, {2, 1, 1}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.lives * 10 + row.level);
    p.Life = row.lives;
    p.Level = row.level;
    p.HasGun = true;
    p.NumBullet = p.MaxNumBullet = 2;
    p.ChangeAnimation();
    EXPECT_TRUE(mark->ActiveSelf());
    EnemyShotFromRight(p);
    EXPECT_LT(Until([&] { return Spawned(controller->BuzzEffect2) > 0; }, 1), 1)
        << "the hit is seen";
    Seconds(0.6);  // the explosion has played
    EXPECT_EQ(p.Life, row.lives);
    EXPECT_FALSE(p.HasGun);
    EXPECT_FALSE(mark->ActiveSelf());
    EXPECT_EQ(p.Level, row.levelAfter);
    EXPECT_EQ(p.AnimationState(), "Tank1-" + std::to_string(row.levelAfter));
    // A lost life sets this back to 1, as the next test shows; losing the gun leaves both shots.
    EXPECT_EQ(p.MaxNumBullet, 2);
    EXPECT_TRUE(p.Owner().ActiveSelf());
    EXPECT_TRUE(p.CanAttack);
    EXPECT_EQ(p.Owner().Position(), kMidBoard);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  }
  EXPECT_TRUE(p.Move(MoveDirection::Left));
  // Without the gun the next hit costs the tank.
  EnemyShotFromLeft(p);
  // The last row left two lives, so this hit leaves one. 0.4 s is enough for the bullet to land
  // and too short for the revival after 1 s.
  Seconds(0.4);
  EXPECT_EQ(p.Life, 1);
  EXPECT_FALSE(p.Owner().ActiveSelf());
}

TEST_F(PlayerTest, TwoHitsInOnePhysicsStepCostTwoLives) {
  Player& p = AddPlayer(kMidBoard);
  p.DisableProtect();
  EnemyShotFromRight(p);
  // Both bullets start 0.5 away at the same speed, so they arrive together and the second meets a
  // tank that the first has just destroyed. It still counts: 3 lives go to 1.
  EnemyShotFromLeft(p);
  Seconds(0.4);
  EXPECT_EQ(p.Life, 1);
  EXPECT_FALSE(p.Owner().ActiveSelf());
  EXPECT_EQ(p.MaxNumBullet, 1);
}

TEST_F(PlayerTest, ADestroyedTankComesBackAfterOneSecondOfGameTimeWithAFiveSecondShield) {
  Player& p = AddPlayer(kMidBoard);
  p.DisableProtect();
  p.Level = 3;
  p.Move(MoveDirection::Right);
  Seconds(0.1);
  const Vector3 died = p.Owner().Position();
  EnemyShotFromRight(p);
  Until([&] { return !p.Owner().ActiveSelf(); }, 1);
  ASSERT_FALSE(p.Owner().ActiveSelf());
  EXPECT_FALSE(p.CanAttack);
  EXPECT_EQ(p.Level, 1);
  EXPECT_EQ(p.Life, 2);
  EXPECT_TRUE(p.collitions.empty());
  (void)died;
  // The delay runs on game time: a pause in between holds it.
  Seconds(0.5);
  Time::SetTimeScale(0);
  Seconds(2);
  EXPECT_FALSE(p.Owner().ActiveSelf());
  Time::SetTimeScale(1);
  // Half of the 1 s delay had passed before the pause, so 0.5 s is left. The tolerance of 0.04 is
  // a little over two frames at 60 a second.
  const double back = Until([&] { return p.Owner().ActiveSelf(); }, 2);
  EXPECT_NEAR(back, 0.5, 0.04);
  EXPECT_EQ(p.Owner().Position(), Vector3(controller->PlayerPos));
  EXPECT_TRUE(p.CanAttack);
  EXPECT_TRUE(p.IsProtecting);
  EXPECT_TRUE(p.moving);
  EXPECT_FLOAT_EQ(p.ani->LocalRotation(), -90) << "the body keeps its facing";
  EXPECT_EQ(p.CurrentDirection, MoveDirection::Right);
  const double shield = Until([&] { return !p.IsProtecting; }, 6);
  EXPECT_NEAR(shield, 5, 0.04);
  EXPECT_FALSE(p.Owner().FindChild("Protect")->ActiveSelf());
}

TEST_F(PlayerTest, ADestroyedTankLeavesTheContactListsOfTheEnemiesTouchingIt) {
  Player& p = AddPlayer(kMidBoard);
  p.DisableProtect();
  // An enemy overlapping the tank (as one placed at a spawn point can), whose probe holds
  // the tank as an obstacle.
  Enemy& e = AddEnemy(0, kMidBoard + Vector3{0.12f, 0.12f, 0});
  e.SetEnabled(false);
  Steps(2);
  ASSERT_EQ(p.collitions.size(), 1u);
  BoxCollider* own = p.Owner().GetComponent<BoxCollider>();
  // The contact is reported to the enemy by hand, as its probe would do, so that both lists hold
  // an entry before the shot.
  e.Owner().SendMessageUpwards("TriggerEnter", own);
  ASSERT_EQ(e.Colliders().size(), 1u);
  EnemyShotFromLeft(p);
  Until([&] { return !p.Owner().ActiveSelf(); }, 1);
  EXPECT_TRUE(e.Colliders().empty());
  EXPECT_TRUE(p.collitions.empty());
}

TEST_F(PlayerTest, ARevivalNeverBringsTheTankBackOnceTheBattleIsDecided) {
  Player& p = AddPlayer(kMidBoard);
  p.DisableProtect();
  EnemyShotFromRight(p);
  Until([&] { return !p.Owner().ActiveSelf(); }, 1);
  p.CancelRevival();
  Seconds(3);
  EXPECT_FALSE(p.Owner().ActiveSelf());
  EXPECT_FALSE(p.CanAttack);

  // Dying in the moment the level is won: the victory keeps the tank off.
  p.RevivalPlayer();
  // A revival brings a new shield, which would absorb the next shot.
  p.DisableProtect();
  EnemyShotFromRight(p);
  Until([&] { return !p.Owner().ActiveSelf(); }, 1);
  controller->LevelComplete();
  ASSERT_EQ(controller->GameState, ManagerController::kWon);
  EXPECT_FALSE(p.IsInvoking("RevivalPlayer")) << "the victory cancels the pending revival";
  Seconds(3);
  EXPECT_FALSE(p.Owner().ActiveSelf());
  EXPECT_FALSE(p.CanAttack);
}

TEST_F(PlayerTest, ARevivalWaitsWhileAnotherTankIsOnTheStart) {
  Player& p = AddPlayer(kMidBoard);
  p.DisableProtect();
  // An enemy driving over the start square when the revival is due.
  GameObject& enemy = engine.CreateObject("Enemy", gameMap);
  TankClaims::Claim(enemy, Aabb::FromCenter(controller->PlayerPos, {0.24f, 0.24f}));
  EnemyShotFromRight(p);
  Until([&] { return !p.Owner().ActiveSelf(); }, 1);
  // The revival falls due after 1 s and is turned away, so it has to keep trying rather than be
  // dropped.
  Seconds(1.5);
  EXPECT_FALSE(p.Owner().ActiveSelf()) << "not put down inside the other tank";
  EXPECT_FALSE(p.CanAttack);
  TankClaims::Release(enemy);
  const double back = Until([&] { return p.Owner().ActiveSelf(); }, 1);
  // The wait after the square is freed is at most one retry interval plus about one frame, since a
  // try may have just missed the release.
  EXPECT_LE(back, Player::kStartRetry + 0.02);
  EXPECT_EQ(p.Owner().Position(), Vector3(controller->PlayerPos));
  EXPECT_TRUE(p.CanAttack);
  EXPECT_TRUE(p.IsProtecting);
}

TEST_F(PlayerTest, TheLastLifeWithoutAVideoEndsTheGame) {
  Player& p = AddPlayer(kMidBoard);
  p.DisableProtect();
  p.Life = 1;
  EnemyShotFromRight(p);
  Seconds(0.4);
  EXPECT_EQ(p.Life, 0);
  EXPECT_FALSE(p.Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(controller->GameState, ManagerController::kLost);
  EXPECT_EQ(controller->LostBecause, ManagerController::LossReason::OutOfTanks);
  Seconds(2);
  EXPECT_FALSE(p.Owner().ActiveSelf()) << "no revival";
}

TEST_F(PlayerTest, TheCastleRingStandsFifteenSecondsThenBlinksTenTimes) {
  Player& p = AddPlayer(kMidBoard);
  std::vector<GameObject*> ring;
  for (int i = 0; i < 3; ++i) {
    GameObject& stone = Square("Stone", 50, 24 + 2 * i);
    stone.AddComponent<Block>();
    stone.SetActive(false);
    controller->RocksProtect.push_back(stone.GetComponent<Block>());
    ring.push_back(&stone);
  }
  auto shown = [&] { return ring[0]->ActiveSelf() && ring[2]->ActiveSelf(); };
  auto hidden = [&] { return !ring[0]->ActiveSelf() && !ring[2]->ActiveSelf(); };
  const double t0 = Time::GameTime();
  // Runs on to t seconds after t0 at 60 frames a second. The rest is taken afresh from the clock,
  // so rounding does not add up over the steps.
  auto at = [&](double t) { engine.RunFrames(std::llround((t0 + t - Time::GameTime()) * 60)); };

  p.EnableRock();
  EXPECT_TRUE(shown());
  at(14.9);
  EXPECT_TRUE(shown());
  at(15.7);
  EXPECT_TRUE(shown());
  // The ring hides once a second from about 16 s and is up for about half a second before each
  // hide. The tenth hide comes nine seconds after the first, between 24.7 and 25.2, and the ring
  // then stays down.
  at(16.2);
  EXPECT_TRUE(hidden());
  at(16.7);
  EXPECT_TRUE(shown());
  at(24.7);
  EXPECT_TRUE(shown());
  at(25.2);
  EXPECT_TRUE(hidden());
  EXPECT_EQ(p.count, 10);
  at(30);
  EXPECT_TRUE(hidden());
  EXPECT_FALSE(p.IsInvoking("BlinkRock"));

  // Taken again while standing: the 15 s start over.
  p.EnableRock();
  at(40);
  p.EnableRock();
  at(54.9);
  EXPECT_TRUE(shown());
  // If the start at 30 still counted, its tenth hide would come at about 55 and the ring would be
  // gone here. Counted from 40, the first hide is due at about 56.
  at(55.7);
  EXPECT_TRUE(shown());
  at(56.2);
  EXPECT_TRUE(hidden());
  // Taken again while blinking: the count starts over, the blinking goes on and hides the
  // ring ten more times, and a new blinking starts when the new 15 s end, counting ten
  // hides of its own, so the ring never stays up for good.
  at(57.2);
  p.EnableRock();
  EXPECT_TRUE(shown());
  EXPECT_EQ(p.count, 0);
  at(57.7);
  EXPECT_TRUE(shown());
  at(58.2);
  EXPECT_TRUE(hidden());
  // The old blinking keeps its beat, hiding at about 58, 59 and so on; the tenth hide after the
  // reset is near 67.
  at(66.7);
  EXPECT_TRUE(shown());
  at(67.2);
  EXPECT_TRUE(hidden());
  at(71.9);
  EXPECT_TRUE(hidden());
  at(72.5);
  EXPECT_TRUE(p.IsInvoking("BlinkRock"));
  // The new 15 s end at 57.2 + 15 = 72.2. The new blinking shows the ring half a second later,
  // hides it at about 73.2 and for the tenth time at about 82.2.
  at(72.9);
  EXPECT_TRUE(shown());
  EXPECT_TRUE(p.IsInvoking("BlinkRock"));
  at(73.4);
  EXPECT_TRUE(hidden());
  at(81.9);
  EXPECT_TRUE(shown());
  at(82.4);
  EXPECT_TRUE(hidden());
  EXPECT_FALSE(p.IsInvoking("BlinkRock"));
  at(90);
  EXPECT_TRUE(hidden());
}

TEST_F(PlayerTest, TheLastLifeWithAVideoFreezesTheGameAndWatchingItRevives) {
  AdConfig ads;
  ads.enabled = true;
  ads.providers = {"sponsor_clip"};
  // With a reward video available and a popup to offer it, losing the last life takes the video
  // path instead of ending the battle, so both must be in place before the hit.
  Advertisements::Instance().Setup(ads, "sponsor_clip");
  ASSERT_TRUE(Advertisements::Instance().IsRewardVideoAvailable());
  GameObject& layer = engine.CreateObject("GamePopup");
  GamePopup& popup = layer.AddComponent<GamePopup>();
  popup.VideoAdsPopup = &engine.CreateObject("VideoAdsPopup", &layer);
  popup.VideoAdsPopup->SetActive(false);
  controller->GamePopup = &popup;

  Player& p = AddPlayer(kMidBoard);
  p.DisableProtect();
  p.Life = 1;
  p.Level = 4;
  p.NumBullet = p.MaxNumBullet = 2;
  EnemyShotFromRight(p);
  Until([&] { return p.Life == 0; }, 1);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
  EXPECT_TRUE(p.Owner().ActiveSelf()) << "the tank waits on the board";
  EXPECT_TRUE(popup.VideoAdsPopup->ActiveSelf());
  Seconds(2);
  EXPECT_EQ(p.Owner().Position(), kMidBoard);

  // This call itself has to set time running again, since nothing that waits on game time can run
  // while the scale is zero.
  p.CompleteVideo(true);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(p.Life, 1);
  EXPECT_EQ(p.Owner().Position(), Vector3(controller->PlayerPos));
  // An ordinary death sets the level back to 1; a revival by video keeps it, though the second
  // bullet is lost all the same.
  EXPECT_EQ(p.Level, 4);
  EXPECT_EQ(p.MaxNumBullet, 1);
  EXPECT_TRUE(p.IsProtecting);
  EXPECT_TRUE(p.CanAttack);
  EXPECT_EQ(controller->GameState, ManagerController::kRunning);
}

}  // namespace
}  // namespace tb

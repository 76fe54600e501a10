/*
 * Puts enemy tanks on a small board and checks their armour and looks, the points for destroying
 * them, their firing, and above all that they never drive into another tank. Stone walls confine a
 * tank so that its random turns leave few possible outcomes, and plain base-class tanks are used
 * where the direction has to be fixed. The movement tests advance one physics step or frame at a
 * time and check for overlap after each, because a collision halfway through a move would not show
 * in the final positions. Tanks cover two by two tiles, and an enemy's move takes it two tiles on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/aabb.h"
#include "engine/random/random.h"
#include "engine/render/scene/animator.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy4.h"
#include "game/combat/enemy_collition.h"
#include "game/combat/extention_class.h"
#include "game/combat/tank_grid.h"
#include "scenes/combat_geometry.h"
#include "tests/combat/combat_fixture.h"

namespace tb {
namespace {

using testing::CombatTest;
using testing::Meet;
using testing::Tile;

class EnemyTest : public CombatTest {
 protected:
  EnemyTest() { Random::Game().Seed(7); }
  // Stone quarters on every tile of rows `r0`..`r1` and columns `c0`..`c1`.
  void Stones(int r0, int r1, int c0, int c1) {
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) Quarter("Stone", r, c);
    }
  }
  // A lane one tank wide running up from the tank at `at` (rows `top`..row of `at` + 1,
  // columns col..col + 1), walled in on both sides and behind.
  void Lane(int top, int bottom, int col) {
    // With `Lane(20, 41, 27)` the sides are columns 26 and 29 over rows 20-42, and row 42 closes
    // the bottom under columns 27-28. The top stays open, so a test has to block it itself.
    Stones(top, bottom + 1, col - 1, col - 1);
    Stones(top, bottom + 1, col + 2, col + 2);
    Stones(bottom + 1, bottom + 1, col, col + 1);
  }
  // A tank of the base kind, which keeps to the way it faces: the game's tank body and
  // front probe, without a kind's choice of direction.
  Enemy& Straight(Vector3 at, MoveDirection d) {
    GameObject& o = engine.CreateObject("Straight", gameMap);
    o.SetTag("Enemy");
    o.SetPosition(at);
    o.AddComponent<Rigidbody>();
    o.AddComponent<BoxCollider>().SetSize(combat_geometry::kTankBox);
    GameObject& front = engine.CreateObject("Front", &o);
    BoxCollider& probe = front.AddComponent<BoxCollider>();
    probe.SetSize(combat_geometry::kFrontProbeBox);
    probe.SetOffset(combat_geometry::kFrontProbeOffset);
    probe.SetTrigger(true);
    front.AddComponent<EnemyCollition>();
    Enemy& e = o.AddComponent<Enemy>();
    // Set before the first frame runs, so the tank's first move already goes this way.
    e.Direct = d;
    return e;
  }
  // Compares x and y only; the tolerance is far below a tile's 0.12.
  static bool At(const Behaviour& tank, Vector3 point) {
    return (tank.Owner().Position() - point).XY().Length() < 1e-4f;
  }
  // The margin of 0.001 lets tanks stand flush, edge on edge, without counting as overlapping.
  static bool InEachOther(const Behaviour& a, const Behaviour& b) {
    return a.Owner().GetComponent<BoxCollider>()->WorldBox().OverlapsBy(
        b.Owner().GetComponent<BoxCollider>()->WorldBox(), 0.001f);
  }
  // Counts bullets in flight now, not shots fired so far. The tag picks out enemy bullets among
  // those spawned from the shared template.
  int EnemyShots() {
    std::vector<GameObject*> live;
    ObjectPool::GetSpawned(controller->BulletTemplate.Get(), live, false);
    int n = 0;
    for (GameObject* o : live) n += o->CompareTag("EnemyBullet") ? 1 : 0;
    return n;
  }
};

TEST_F(EnemyTest, TheWayAheadIsFreeOnceTheFrontOfTheListIsInactive) {
  GameObject& a = Quarter("Brick", 1, 1);
  GameObject& b = Quarter("Brick", 1, 2);
  GameObject& c = Quarter("Brick", 1, 3);
  auto box = [](GameObject& o) { return Handle<BoxCollider>(o.GetComponent<BoxCollider>()); };
  std::vector<Handle<BoxCollider>> list;
  EXPECT_TRUE(ExtentionClass::CheckCount(list));

  a.SetActive(false);
  c.SetActive(false);
  // Entries are dropped from the front only up to the first active one. `a` goes, `b` stops the
  // clean-up, and `c` stays in the list although it is inactive too.
  list = {box(a), box(b), box(c)};
  EXPECT_FALSE(ExtentionClass::CheckCount(list));
  EXPECT_EQ(list, (std::vector<Handle<BoxCollider>>{box(b), box(c)}));

  list = {box(a), box(c)};
  EXPECT_TRUE(ExtentionClass::CheckCount(list));
  EXPECT_TRUE(list.empty());

  // A destroyed entry reads as empty and counts as inactive.
  list = {box(b), box(a)};
  Destroy(b);
  EXPECT_TRUE(ExtentionClass::CheckCount(list));
}

TEST_F(EnemyTest, ArmourLooksAndTheSpecialMark) {
  // The look is the kind plus one, then 5 while the tank is special or else its remaining armour.
  // Kind 3 marked special starts as Enemy4-5 with armour 4; one hit takes the mark and leaves
  // armour 3, hence Enemy4-3.
  const struct {
    int kind, level;
    bool special;
    int armour;
    const char* look;
    const char* afterHit;
  } table[] = {
      {3, 1, true, 4, "Enemy4-5", "Enemy4-3"},  // a special heavy tank always takes 4 hits
      {0, 2, true, 2, "Enemy1-5", "Enemy1-1"},  // other kinds keep the wave's armour
      {2, 3, false, 3, "Enemy3-3", "Enemy3-2"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.look);
    Enemy& e = AddEnemy(row.kind, Meet(20, 20), row.level, row.special);
    EXPECT_EQ(e.Level, row.armour);
    EXPECT_EQ(e.LookState(), row.look);
    EXPECT_EQ(e.Owner().GetComponent<Animator>()->CurrentState(), row.look);
    EXPECT_EQ(e.Owner().Parent(), gameMap);
    e.Kill();
    EXPECT_EQ(e.LookState(), row.afterHit);
    EXPECT_FALSE(e.isSpecial);
    EXPECT_TRUE(e.Owner().ActiveSelf());
    // Each row places its tank on the same square, so the last one has to go first.
    Destroy(e.Owner());
  }
}

TEST_F(EnemyTest, TheLastHitDestroysTheTankForItsPoints) {
  GameObject& managerObject = engine.CreateObject("EnemyManager");
  EnemyManager& manager = managerObject.AddComponent<EnemyManager>();
  managerObject.SetActive(false);  // no spawning here
  // Assigned by hand, so that the tanks below are listed with this manager although its object is
  // inactive.
  EnemyManager::Instance = &manager;
  ManagerController::SetScore(1000);
  Enemy& e = AddEnemy(1, Meet(20, 20), 1, true);  // armour 1, marked
  // A second tank keeps the list from running empty, so one entry must be left after the kill.
  AddEnemy(0, Meet(10, 10));
  engine.Frame();
  e.Kill();
  EXPECT_FALSE(e.Owner().ActiveSelf());
  EXPECT_EQ(manager.Enemys.size(), 1u);
  // Kind 1 is worth 200 points: 1000 + 200. The special mark adds nothing to that.
  EXPECT_EQ(ManagerController::Score(), 1200);
  EXPECT_EQ(Spawned(controller->BuzzEffect2), 1);
  e.Kill();
  EXPECT_EQ(ManagerController::Score(), 1200) << "a destroyed tank takes no more hits";
}

// Writes the score down at the moment the battle deactivates the player's tank.
struct ScoreAtDeactivation : Behaviour {
  int* score = nullptr;
  void OnDisable() override { *score = ManagerController::Score(); }
};

TEST_F(EnemyTest, TheLevelIsWonBeforeTheLastTanksPointsAreAdded) {
  GameObject& managerObject = engine.CreateObject("EnemyManager");
  EnemyManager& manager = managerObject.AddComponent<EnemyManager>();
  controller->canSpawnEnemy = false;
  Player& p = AddPlayer(Meet(51, 21));
  // No score is negative, so -1 would reveal that the tank was never deactivated.
  int seen = -1;
  p.Owner().AddComponent<ScoreAtDeactivation>().score = &seen;
  // All twenty tanks count as entered, so destroying the only one on the board wins the level.
  manager.Count = 20;
  ManagerController::SetScore(1000);
  Enemy& last = AddEnemy(3, Meet(10, 10));
  engine.Frame();
  last.Kill();
  EXPECT_EQ(controller->GameState, ManagerController::kWon);
  // Winning deactivates the player's tank while the score is still 1000; the 400 points for kind 3
  // follow. Adding the points first would make this 1400.
  EXPECT_EQ(seen, 1000);
  EXPECT_EQ(ManagerController::Score(), 1400);
}

TEST_F(EnemyTest, WeightedKindsSetTheirBandsBackOnEveryActivation) {
  GameObject& t = BuildEnemyTemplate(1);
  // A value set on the template must not survive either: activation puts `PercentUp` back to 10,
  // and further down `PercentRight` back to 35.
  t.GetComponent<Enemy>()->PercentUp = 90;
  Enemy& e = AddEnemy(1, Meet(20, 20));
  EXPECT_EQ(e.PercentUp, 10);
  e.PercentRight = 99;
  e.Owner().SetActive(false);
  e.Owner().SetActive(true);
  EXPECT_EQ(e.PercentRight, 35);
}

TEST_F(EnemyTest, AnEnclosedTankNeverMovesTurnsEveryStepAndFiresEveryAttackSpeed) {
  Enemy& e = AddEnemy(0, Meet(20, 21));
  // Stone flush on all four sides: its bullets break nothing.
  Stones(19, 19, 21, 22);
  Stones(22, 22, 21, 22);
  Stones(20, 21, 20, 20);
  Stones(20, 21, 23, 23);
  engine.Frame();  // start-up: the first turn
  const Vector3 at = e.Owner().Position();
  std::vector<double> shots;
  std::set<MoveDirection> faced;
  // Over the 305 steps below, a change three times in four gives about 229 turns, so the bound of
  // 200 leaves room for chance.
  int turns = 0;
  MoveDirection last = e.Direct;
  int before = 0;
  const double start = Time::GameTime();
  // Six seconds at 50 steps each, and five steps more so that the shot due at 6 s falls inside the
  // loop.
  for (int step = 0; step < 50 * 6 + 5; ++step) {
    Steps(1);
    faced.insert(e.Direct);
    turns += e.Direct != last ? 1 : 0;
    last = e.Direct;
    const int now = EnemyShots();
    // A rise in the live count marks a new shot, whether or not earlier bullets have already gone
    // back to the pool.
    if (now > before) shots.push_back(Time::GameTime() - start);
    before = now;
    ASSERT_EQ(e.Owner().Position(), at);
  }
  EXPECT_EQ(faced.size(), 4u);
  // A uniform choice among four changes direction three times in four.
  EXPECT_GT(turns, 200);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_NEAR(shots[0], 2, 0.04);
  EXPECT_NEAR(shots[1], 4, 0.04);
  EXPECT_NEAR(shots[2], 6, 0.04);
}

TEST_F(EnemyTest, ATankRoamingALaneNeverOverlapsTheTankAtItsEnd) {
  // A lane one tank wide, rows 20-41 of columns 27-28; another tank stands at its top.
  Lane(20, 41, 27);
  // Covers rows 24-25, so the lane's free part is rows 26-41 and the tank below starts at its
  // lower end.
  Box("Enemy", Meet(24, 27).XY(), {0.24f, 0.24f});
  const Aabb other = Aabb::FromCenter(Meet(24, 27).XY(), {0.24f, 0.24f});
  Enemy& e = AddEnemy(1, Meet(40, 27));
  const Vector3 start = e.Owner().Position();
  float highest = start.y;
  // Checked after every step, since an overlap could come and go while the tank roams. 1500 steps
  // are 30 s, time enough to reach the upper end.
  for (int step = 0; step < 1500; ++step) {
    Steps(1);
    const Vector3 at = e.Owner().Position();
    ASSERT_FALSE(e.Owner().GetComponent<BoxCollider>()->WorldBox().Overlaps(other))
        << "step " << step;
    ASSERT_NEAR(at.x, start.x, 1e-6f);
    highest = std::max(highest, at.y);
  }
  // It got as far as flush under the other tank (rows 26-27), and no further.
  EXPECT_EQ(highest, TankGrid::StepTarget(start, MoveDirection::Up, 14).y);
  EXPECT_NEAR(highest, Meet(26, 27).y, 1e-5f);
}

TEST_F(EnemyTest, ATankPlacedAgainstAnotherIsHeldByItFromTheStart) {
  Lane(20, 41, 27);
  // Covers rows 38-39, flush above the tank on rows 40-41. With walls on the other three sides,
  // the tank has nowhere to go.
  Box("Enemy", Meet(38, 27).XY(), {0.24f, 0.24f});  // right in front of the probe
  Enemy& e = AddEnemy(1, Meet(40, 27));
  Seconds(1);
  EXPECT_EQ(e.Owner().Position(), Meet(40, 27)) << "drove into it";
}

TEST_F(EnemyTest, OfTwoTanksStartingIntoOneSquareAtOnceOneGoesAndTheOtherWaits) {
  // The tanks cover columns 23-24 and 27-28, which leaves columns 25-26 between them. Both want
  // that square in the same frame, when neither body is in it yet.
  Enemy& a = Straight(Meet(20, 23), MoveDirection::Right);
  Enemy& b = Straight(Meet(20, 27), MoveDirection::Left);
  for (int frame = 0; frame < 60; ++frame) {
    engine.Frame();
    ASSERT_FALSE(InEachOther(a, b)) << "frame " << frame;
  }
  const Vector3 square = Meet(20, 25);
  const bool aWent = At(a, square);
  const bool bWent = At(b, square);
  EXPECT_NE(aWent, bWent) << "exactly one took the square";
  // The loser must still be exactly on its starting square, not partway into the gap.
  EXPECT_TRUE(aWent || At(a, Meet(20, 23)));
  EXPECT_TRUE(bWent || At(b, Meet(20, 27)));
}

TEST_F(EnemyTest, ThePlayersTankAndAnEnemyNeverDriveIntoOneSquareTogether) {
  // The enemy heads for tiles 26-27; one tile to the right takes the player onto 25-26.
  for (bool playerFirst : {false, true}) {
    SCOPED_TRACE(playerFirst ? "the player first" : "the enemy first");
    Player& p = AddPlayer(Meet(20, 24));
    Enemy& e = Straight(Meet(20, 28), MoveDirection::Left);
    if (playerFirst) {
      // The player's request takes columns 25-26 before any frame runs, so the enemy, which needs
      // column 26, stays where it is.
      EXPECT_TRUE(p.Move(MoveDirection::Right));
    } else {
      while (At(e, Meet(20, 28))) engine.Frame();
      EXPECT_FALSE(p.Move(MoveDirection::Right)) << "the square is taken";
    }
    for (int frame = 0; frame < 40; ++frame) {
      engine.Frame();
      ASSERT_FALSE(InEachOther(p, e)) << "frame " << frame;
    }
    EXPECT_TRUE(At(p, playerFirst ? Meet(20, 25) : Meet(20, 24)));
    // When the enemy goes first it ends on columns 26-27, flush against the player's tank on
    // columns 24-25.
    EXPECT_TRUE(At(e, playerFirst ? Meet(20, 28) : Meet(20, 26)));
    Destroy(p.Owner());
    Destroy(e.Owner());
    engine.Frame();
  }
}

TEST_F(EnemyTest, BulletsFlyTheWayTheTankFaces) {
  Enemy& e = AddEnemy(2, Meet(20, 21));
  // Keeps the tank from turning or firing by itself, so each bullet comes from the explicit
  // `Attack` below.
  e.SetEnabled(false);
  const struct {
    MoveDirection d;
    Vector2 velocity;
    float rotation;
  } table[] = {{MoveDirection::Up, {0, 3}, 0},
               {MoveDirection::Down, {0, -3}, 180},
               {MoveDirection::Left, {-3, 0}, 90},
               {MoveDirection::Right, {3, 0}, -90}};
  for (const auto& row : table) {
    e.Direct = row.d;
    // Direction and rotation are set separately here, because the disabled tank does not turn
    // itself. The z component of `directScale` is the angle in degrees.
    e.Owner().SetRotation(e.directScale[DirectScaleIndex(row.d)].z);
    e.Attack();
    std::vector<GameObject*> live;
    ObjectPool::GetSpawned(controller->BulletTemplate.Get(), live, false);
    GameObject& shot = *live.back();
    EXPECT_EQ(shot.Tag(), "EnemyBullet");
    EXPECT_FALSE(shot.GetComponent<Bullet>()->CanDestroyStone);
    EXPECT_EQ(shot.GetComponent<Rigidbody>()->Velocity(), row.velocity);
    EXPECT_FLOAT_EQ(shot.Rotation(), row.rotation);
    // Returned at once, so that the next row's bullet is the only live one and `live.back()` is
    // sure to be it.
    ObjectPool::Recycle(&shot);
  }
}

}  // namespace
}  // namespace tb

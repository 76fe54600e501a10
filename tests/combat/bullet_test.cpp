#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/scene/sprite_renderer.h"
#include "game/combat/bullet.h"
#include "game/combat/castle.h"
#include "game/combat/enemy1.h"
#include "game/combat/player.h"
#include "tests/combat/combat_fixture.h"

namespace tb {
namespace {

using testing::CombatTest;
using testing::Meet;
using testing::Tile;

class BulletTest : public CombatTest {
 protected:
  // The battle's tank, out of the way in the bottom-left corner, with no shot left of two.
  Player& OutOfTheWay() {
    Player& p = AddPlayer(Meet(52, 2));
    p.NumBullet = 0;
    p.MaxNumBullet = 2;
    return p;
  }
  // Bricks on rows `from` .. `to` of columns 24 .. 31 (wider than any blast).
  std::vector<GameObject*> Wall(int from, int to) {
    std::vector<GameObject*> bricks;
    for (int r = from; r <= to; ++r) {
      for (int c = 24; c <= 31; ++c) bricks.push_back(&Quarter("Brick", r, c));
    }
    return bricks;
  }
  static std::string Broken(const std::vector<GameObject*>& bricks) {
    std::string out;
    for (GameObject* b : bricks) out += b->ActiveSelf() ? '#' : '.';
    return out;
  }
  // Frames until the bullet has hit something (or a second has passed); where it rests.
  Vector3 RestingPlace(Bullet& b) {
    for (int i = 0; i < 60 && b.move; ++i) engine.Frame();
    return b.Owner().Position();
  }
};

// One cell of the outcome table: a bullet of side B flies right into an object tagged T.
struct Pair {
  const char* target;
  const char* bullet;
  bool passes;    // flies on past the target
  int shotsBack;  // the player's shots given back (the tank starts with none of two)
  int after;      // the hit tank's Life (Player) or Level (Enemy, from 2); -1 for others
};
void PrintTo(const Pair& p, std::ostream* os) {
  *os << p.bullet << " meets " << p.target;
}

// What each side's bullet does to each tag, written out by hand.
constexpr Pair kPairs[] = {
    {"Untagged", "PlayerBullet", true, 0, -1},
    {"Untagged", "EnemyBullet", true, 0, -1},
    {"Water", "PlayerBullet", true, 0, -1},
    {"Water", "EnemyBullet", true, 0, -1},
    {"Gift", "PlayerBullet", true, 0, -1},
    {"Gift", "EnemyBullet", true, 0, -1},
    // Own bullets pass their own side; a hit on the tank costs a life and leaves one shot.
    {"Player", "PlayerBullet", true, 0, 3},
    {"Player", "EnemyBullet", false, 1, 2},
    {"Enemy", "PlayerBullet", false, 1, 1},
    {"Enemy", "EnemyBullet", true, 0, 2},
    // Bullets end each other, each side's shot coming back to its tank.
    {"PlayerBullet", "PlayerBullet", false, 2, -1},
    {"PlayerBullet", "EnemyBullet", false, 1, -1},
    {"EnemyBullet", "PlayerBullet", false, 1, -1},
    {"EnemyBullet", "EnemyBullet", false, 0, -1},
    {"Brick", "PlayerBullet", false, 1, -1},
    {"Brick", "EnemyBullet", false, 0, -1},
    {"Stone", "PlayerBullet", false, 1, -1},
    {"Stone", "EnemyBullet", false, 0, -1},
    {"Border", "PlayerBullet", false, 1, -1},
    {"Border", "EnemyBullet", false, 0, -1},
};

class BulletPairTest : public BulletTest, public ::testing::WithParamInterface<Pair> {};

TEST_P(BulletPairTest, OutcomeByPair) {
  const Pair& want = GetParam();
  const std::string t = want.target;
  Player& p = OutOfTheWay();
  const Vector3 from = Meet(20, 20);
  const Vector3 there = Meet(20, 25);  // 0.6 to the right
  Enemy1* enemy = nullptr;
  Bullet* other = nullptr;
  if (t == "Player") {
    p.Owner().SetPosition(there);
    p.DisableProtect();
  } else if (t == "Enemy") {
    GameObject& tank = Box("Enemy", there.XY(), {0.24f, 0.24f});
    enemy = &tank.AddComponent<Enemy1>();
    enemy->SetEnabled(false);  // stands still: only its Kill matters here
    enemy->Level = 2;
  } else if (t == "PlayerBullet" || t == "EnemyBullet") {
    other = &Shoot(t, there + Vector3{0.3f, 0, 0}, MoveDirection::Left, 2);
  } else {
    Quarter(t, 20, 25);
  }
  Bullet& shot = Shoot(want.bullet, from, MoveDirection::Right, 4);
  Seconds(0.5);

  EXPECT_EQ(shot.InFlight(), want.passes);
  if (want.passes) {
    EXPECT_GT(shot.Owner().Position().x, there.x + 0.5f);
  }
  EXPECT_EQ(p.NumBullet, want.shotsBack);
  if (other) {
    EXPECT_FALSE(other->InFlight()) << "bullets end each other";
  }
  if (enemy) {
    EXPECT_EQ(enemy->Level, want.after);
  }
  if (t == "Player") {
    EXPECT_EQ(p.Life, want.after);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BulletPairTest, ::testing::ValuesIn(kPairs), [](const auto& info) {
  return std::string(info.param.target) + "_" + info.param.bullet;
});

TEST_F(BulletTest, ABlastBreaksTheFourQuartersOfARowThatTheTankWouldMeet) {
  OutOfTheWay();
  // A shot up the boundary between columns 27 and 28, from below row 30.
  const Vector3 from = Meet(30, 27);
  for (const int level : {1, 4}) {
    SCOPED_TRACE(level);
    std::vector<GameObject*> wall = Wall(26, 27);  // face: the bottom of row 27
    Bullet& b = Shoot("PlayerBullet", from, MoveDirection::Up, 8, level == 4);
    const Vector3 rest = RestingPlace(b);
    const float face = Tile(27, 0).y - 0.06f;
    // The nose rests on the face, or half a tile deeper for a top-level bullet.
    EXPECT_NEAR(rest.y + 0.045f, face + (level == 4 ? 0.06f : 0), 1e-4f);
    Seconds(0.2);
    EXPECT_FALSE(b.InFlight());
    // Row 26 then row 27, columns 24 .. 31.
    EXPECT_EQ(Broken(wall), level == 4 ? "##....####....##" : "##########....##");
    for (GameObject* brick : wall) Destroy(*brick);
    engine.Frame();
  }
}

TEST_F(BulletTest, StoneBreaksOnlyUnderATopLevelPlayerBullet) {
  OutOfTheWay();
  const struct {
    const char* tag;
    bool canDestroyStone;
    bool breaks;
  } table[] = {
      {"PlayerBullet", false, false}, {"PlayerBullet", true, true}, {"EnemyBullet", true, false}};
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.tag) + (row.canDestroyStone ? " with power" : ""));
    // The shot meets the stone and a brick beside it in the same step.
    GameObject& stone = Square("Stone", 26, 26);
    GameObject& brick = Quarter("Brick", 27, 28);
    GameObject& outer = Quarter("Brick", 27, 29);
    Bullet& b = Shoot(row.tag, Meet(30, 27), MoveDirection::Up, 8, row.canDestroyStone);
    Seconds(0.3);
    EXPECT_FALSE(b.InFlight());
    EXPECT_EQ(!stone.ActiveSelf(), row.breaks);
    EXPECT_FALSE(brick.ActiveSelf());
    EXPECT_FALSE(outer.ActiveSelf());
    for (GameObject* o : {&stone, &brick, &outer}) Destroy(*o);
    engine.Frame();
  }
}

TEST_F(BulletTest, BulletsCrossWaterTreesAndLyingGiftsAndStopAtTheWallBehind) {
  OutOfTheWay();
  Square("Water", 26, 26);
  Square("Tree", 22, 26).GetComponent<BoxCollider>()->SetEnabled(false);
  Square("Gift", 18, 26);
  std::vector<GameObject*> wall = Wall(14, 14);
  Bullet& b = Shoot("EnemyBullet", Meet(30, 27), MoveDirection::Up, 4);
  Seconds(1);
  EXPECT_FALSE(b.InFlight());
  EXPECT_EQ(Broken(wall), "##....##");
}

TEST_F(BulletTest, AFastBulletNeverPassesThroughAOneTileBrick) {
  OutOfTheWay();
  // One-tile bricks at every distance from 1 to 12 tiles, one column pair each.
  std::vector<GameObject*> bricks;
  std::vector<Bullet*> shots;
  for (int i = 0; i < 12; ++i) {
    const int c = 2 + 4 * i;
    bricks.push_back(&Quarter("Brick", 28 - i, c));
    shots.push_back(&Shoot("PlayerBullet", Meet(30, c), MoveDirection::Up, 8));
  }
  Seconds(1);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(bricks[i]->ActiveSelf());
    EXPECT_FALSE(shots[i]->InFlight());
  }
}

TEST_F(BulletTest, AShotStraddlingTwoBrickColumnsGivesItsShotBackOnce) {
  Player& p = AddPlayer(Meet(30, 27));
  p.Level = 4;
  p.NumBullet = p.MaxNumBullet = 2;
  Wall(28, 28);  // one tile above the tank's top edge
  p.Fire();      // up, into the wall: two bricks met in one step
  p.Move(MoveDirection::Down);
  Steps(1);  // two bullets leaving the same spot together would end each other
  p.Fire();  // down, into open board: still flying
  EXPECT_EQ(p.NumBullet, 0);
  Seconds(0.2);
  EXPECT_EQ(p.NumBullet, 1);
  p.Fire();
  p.Fire();
  EXPECT_EQ(Spawned(controller->BulletTemplate), 2) << "never three in flight";
}

TEST_F(BulletTest, AnEnemyBulletMeetingAPlayerBulletsBlastEndsItOnce) {
  Player& p = OutOfTheWay();
  p.NumBullet = 0;
  p.MaxNumBullet = 2;
  Wall(20, 20);
  // The player's bullet ends at the wall; while its blast stands, an enemy bullet comes
  // up the same lane and meets the blast area.
  Bullet& mine = Shoot("PlayerBullet", Meet(24, 27), MoveDirection::Up, 8);
  RestingPlace(mine);
  ASSERT_FALSE(mine.move);
  EXPECT_EQ(p.NumBullet, 1);
  Bullet& theirs =
      Shoot("EnemyBullet", mine.Owner().Position() - Vector3{0, 0.12f, 0}, MoveDirection::Up, 8);
  Seconds(0.2);
  EXPECT_FALSE(mine.InFlight());
  EXPECT_FALSE(theirs.InFlight());
  EXPECT_EQ(p.NumBullet, 1) << "the shot came back once";
}

TEST_F(BulletTest, ABulletThatHitsTheCastleEndsTheBattleWhicheverSideFiredIt) {
  for (const char* side : {"PlayerBullet", "EnemyBullet"}) {
    SCOPED_TRACE(side);
    Player& p = OutOfTheWay();
    controller->GameState = ManagerController::kRunning;
    GameObject& castle = Box("Castle", Meet(53, 27).XY(), {0.48f, 0.48f});
    castle.AddComponent<Castle>().ImgDie = "CastleDestroyed";
    castle.AddComponent<SpriteRenderer>("Castle");
    Bullet& b = Shoot(side, Meet(45, 27), MoveDirection::Down, 4);
    Seconds(0.5);
    EXPECT_FALSE(b.InFlight());
    EXPECT_EQ(controller->GameState, ManagerController::kLost);
    EXPECT_EQ(castle.GetComponent<SpriteRenderer>()->PictureName(), "CastleDestroyed");
    const bool own = std::string(side) == "PlayerBullet";
    EXPECT_EQ(p.NumBullet, own ? 1 : 0);
    EXPECT_EQ(controller->LostBecause, own ? ManagerController::LossReason::OwnShotHitCastle
                                           : ManagerController::LossReason::CastleFell);
    Destroy(castle);
    Destroy(p.Owner());
    engine.Frame();
  }
}

TEST_F(BulletTest, AnObjectTaggedEnemyWithoutAnEnemyIsHitSafely) {
  Player& p = OutOfTheWay();
  Box("Enemy", Meet(20, 25).XY(), {0.24f, 0.24f});
  Bullet& shot = Shoot("PlayerBullet", Meet(20, 20), MoveDirection::Right, 4);
  Seconds(0.5);
  EXPECT_FALSE(shot.InFlight());
  EXPECT_EQ(p.NumBullet, 1);
}

}  // namespace
}  // namespace tb

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/input/input_state.h"
#include "game/combat/draw_raycast.h"
#include "game/combat/player.h"
#include "game/combat/tank_grid.h"
#include "tests/combat/combat_fixture.h"

namespace tb {
namespace {

using testing::CombatTest;
using testing::Meet;
using testing::Tile;

// The tank stands where tiles (30, 27) to (31, 28) meet: it covers rows 30-31 and
// columns 27-28, so row 29 lies flush above it and row 28 one tile away.
const Vector3 kAt = testing::Meet(30, 27);

void ExpectAt(const Player& p, Vector3 expected) {
  EXPECT_NEAR(p.Owner().Position().x, expected.x, 1e-6f);
  EXPECT_NEAR(p.Owner().Position().y, expected.y, 1e-6f);
}

float BodyRotation(const Player& p) {
  return p._ani->LocalRotation();
}

class PlayerMoveTest : public CombatTest {};

TEST_F(PlayerMoveTest, ProbesSitWhereTheLayoutPlacesThem) {
  Player& p = AddPlayer(kAt);
  struct Expected {
    const char* name;
    MoveDirection direction;
    Vector2 at;
    Vector2 box;
  };
  using D = MoveDirection;
  const Expected table[] = {
      {"RaycastUpRight", D::Up, {0.09f, 0.18f}, {0.18f, 0.001f}},
      {"RaycastRightUp", D::Right, {0.18f, 0.09f}, {0.001f, 0.18f}},
      {"RaycastUpLeft", D::Up, {-0.09f, 0.18f}, {0.18f, 0.001f}},
      {"RaycastLeftUp", D::Left, {-0.18f, 0.09f}, {0.001f, 0.18f}},
      {"RaycastDownRight", D::Down, {0.09f, -0.18f}, {0.18f, 0.001f}},
      {"RaycastRightDown", D::Right, {0.18f, -0.09f}, {0.001f, 0.18f}},
      {"RaycastDownLeft", D::Down, {-0.09f, -0.18f}, {0.18f, 0.001f}},
      {"RaycastLeftDown", D::Left, {-0.18f, -0.06f}, {0.001f, 0.18f}},
  };
  ASSERT_EQ(p.Raycasts.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(table[i].name);
    DrawRaycast& r = *p.Raycasts[i];
    EXPECT_EQ(r.Owner().Name(), table[i].name);
    EXPECT_EQ(r.Owner().Parent(), &p.Owner());
    EXPECT_EQ(r.Direction, table[i].direction);
    EXPECT_NEAR(r.Owner().LocalPosition().x, table[i].at.x, 1e-6f);
    EXPECT_NEAR(r.Owner().LocalPosition().y, table[i].at.y, 1e-6f);
    EXPECT_NEAR(r.BoxSize.x, table[i].box.x, 1e-7f);
    EXPECT_NEAR(r.BoxSize.y, table[i].box.y, 1e-7f);
    EXPECT_FLOAT_EQ(r._distance, 0.04f);
  }
}

TEST_F(PlayerMoveTest, AWallATileAwayIsNotSeenUntilTheTankStandsFlushAgainstIt) {
  Player& p = AddPlayer(kAt);
  Quarter("Brick", 28, 27);
  EXPECT_TRUE(p.Move(MoveDirection::Up));
  Seconds(0.1);
  const Vector3 oneUp = TankGrid::StepTarget(kAt, MoveDirection::Up, 1);
  ExpectAt(p, oneUp);
  EXPECT_NEAR(oneUp.y - kAt.y, 0.12f, 1e-6f);
  EXPECT_TRUE(p.moving);
  EXPECT_FALSE(p.Move(MoveDirection::Up)) << "flush now";
  EXPECT_FALSE(p.IsMoving);
  Seconds(0.2);
  ExpectAt(p, oneUp);
}

TEST_F(PlayerMoveTest, ABlockedRequestStillTurnsTheBody) {
  Player& p = AddPlayer(kAt);
  Quarter("Stone", 31, 29);  // flush to the right, beside the lower half
  EXPECT_FALSE(p.Move(MoveDirection::Right));
  EXPECT_EQ(p.CurrentDirection, MoveDirection::Right);
  EXPECT_FLOAT_EQ(BodyRotation(p), -90);
  Seconds(0.2);
  ExpectAt(p, kAt);
  EXPECT_TRUE(p.Move(MoveDirection::Left));
  EXPECT_FLOAT_EQ(BodyRotation(p), 90);
  EXPECT_TRUE(p.Move(MoveDirection::Down));
  EXPECT_FLOAT_EQ(BodyRotation(p), 180);
}

TEST_F(PlayerMoveTest, ARequestDuringAStepTurnsAtOnceButStartsNoSecondStep) {
  Player& p = AddPlayer(kAt);
  EXPECT_TRUE(p.Move(MoveDirection::Up));
  engine.RunFrames(2);
  EXPECT_FALSE(p.moving);
  EXPECT_TRUE(p.Move(MoveDirection::Right));
  EXPECT_FLOAT_EQ(BodyRotation(p), -90);
  Seconds(0.1);
  ExpectAt(p, TankGrid::StepTarget(kAt, MoveDirection::Up, 1));
  EXPECT_TRUE(p.moving);
  Seconds(0.2);
  ExpectAt(p, TankGrid::StepTarget(kAt, MoveDirection::Up, 1));
}

TEST_F(PlayerMoveTest, StandIsNeverBlockedTurnsNothingAndHoldsOffTheNextStep) {
  Player& p = AddPlayer(kAt);
  p.Move(MoveDirection::Left);
  Seconds(0.1);
  const Vector3 at = p.Owner().Position();
  EXPECT_TRUE(p.Move(MoveDirection::Stand));
  EXPECT_FLOAT_EQ(BodyRotation(p), 90) << "still facing left";
  EXPECT_FALSE(p.moving);
  engine.RunFrames(2);
  EXPECT_TRUE(p.Move(MoveDirection::Up));
  Seconds(0.1);
  ExpectAt(p, at);
  EXPECT_TRUE(p.Move(MoveDirection::Up));
  Seconds(0.1);
  ExpectAt(p, TankGrid::StepTarget(at, MoveDirection::Up, 1));
}

TEST_F(PlayerMoveTest, ThousandsOfStepsStayExactlyOnTheTileLattice) {
  Player& p = AddPlayer(kAt);
  for (int lap = 0; lap < 100; ++lap) {
    for (MoveDirection d :
         {MoveDirection::Up, MoveDirection::Right, MoveDirection::Down, MoveDirection::Left}) {
      for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(p.Move(d));
        Seconds(0.1);
      }
    }
  }
  EXPECT_EQ(p.Owner().Position(), TankGrid::Snap(kAt));
}

// What stands flush ahead, and whether it stops the tank.
class ProbeTagTest : public CombatTest,
                     public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(ProbeTagTest, FlushObjectBlocksByItsTag) {
  const auto [tag, blocks] = GetParam();
  Player& p = AddPlayer(kAt);
  GameObject& o = Quarter(tag, 29, 28);
  if (std::string(tag) == "Tree") o.GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(p.Move(MoveDirection::Up), !blocks);
  Seconds(0.1);
  if (blocks) {
    ExpectAt(p, kAt);
  } else {
    ExpectAt(p, TankGrid::StepTarget(kAt, MoveDirection::Up, 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Tags, ProbeTagTest,
                         ::testing::Values(std::pair{"Brick", true}, std::pair{"Stone", true},
                                           std::pair{"Border", true}, std::pair{"Water", true},
                                           std::pair{"Enemy", true}, std::pair{"Gift", false},
                                           std::pair{"PlayerBullet", false},
                                           std::pair{"EnemyBullet", false},
                                           std::pair{"Castle", false}, std::pair{"Untagged", false},
                                           std::pair{"Tree", false}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(PlayerMoveTest, ArrowKeysDriveTheTankTileByTileOnlyWhileTheBattleRuns) {
  Player& p = AddPlayer(kAt);
  Quarter("Brick", 26, 27);  // three tiles above the tank's top edge
  controller->GameState = -10;
  engine.GetInput().QueueKey(Key::Up, true);
  Seconds(0.5);
  ExpectAt(p, kAt);
  controller->GameState = 0;
  Seconds(0.05);
  EXPECT_GT(p.Owner().Position().y, kAt.y);
  Seconds(1);
  const Vector3 flush = TankGrid::StepTarget(kAt, MoveDirection::Up, 3);
  ExpectAt(p, flush);
  // Up wins over the others while held.
  engine.GetInput().QueueKey(Key::Left, true);
  Seconds(0.3);
  ExpectAt(p, flush);
  engine.GetInput().QueueKey(Key::Up, false);
  Seconds(0.25);
  EXPECT_LT(p.Owner().Position().x, kAt.x - 0.2f);
  EXPECT_EQ(p.CurrentDirection, MoveDirection::Left);
  engine.GetInput().QueueKey(Key::Left, false);
  Seconds(0.2);
  const Vector3 at = p.Owner().Position();
  Seconds(0.5);
  EXPECT_EQ(p.Owner().Position(), at) << "no request without a key";
  EXPECT_EQ(p.Owner().Position(), TankGrid::Snap(at));
}

}  // namespace
}  // namespace tb

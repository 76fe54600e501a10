/*
 * Drives the player's tank tile by tile and checks when a request starts a step, when it only
 * turns the body, and when the tank slides sideways to line up with a gap. Eight probes on the
 * tank's edges decide whether the way is free, so the tests first pin down their layout and then
 * place walls, tanks and other tagged objects around the tank. `Move` returns whether the request
 * was accepted; the step itself needs game time to run, which is why nearly each request is
 * followed by a wait of 0.1 s. Expected positions are taken from `TankGrid::StepTarget`, in whole
 * tiles of 0.12.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/input/input_state.h"
#include "game/combat/draw_raycast.h"
#include "game/combat/player.h"
#include "game/combat/tank_claims.h"
#include "game/combat/tank_grid.h"
#include "tests/combat/combat_fixture.h"

namespace tb {
namespace {

using testing::CombatTest;
using testing::Meet;
using testing::Tile;

// The tank stands where tiles (30, 27) to (31, 28) meet: it covers rows 30-31 and
// columns 27-28, so row 29 lies flush above it and row 28 one tile away.
using testing::kMidBoard;

// Compares x and y only, closely enough that a tank stopped short of its tile fails.
void ExpectAt(const Player& p, Vector3 expected) {
  EXPECT_NEAR(p.Owner().Position().x, expected.x, 1e-6f);
  EXPECT_NEAR(p.Owner().Position().y, expected.y, 1e-6f);
}

// The turn is read from `ani` and not from the tank's own object, which also carries the probes
// with their fixed directions.
float BodyRotation(const Player& p) {
  return p.ani->LocalRotation();
}

class PlayerMoveTest : public CombatTest {};

TEST_F(PlayerMoveTest, ProbesSitWhereTheLayoutPlacesThem) {
  Player& p = AddPlayer(kMidBoard);
  struct Expected {
    const char* name;
    MoveDirection direction;
    Vector2 at;
    Vector2 box;
  };
  using D = MoveDirection;
  // On the drawn body's edges, each a little shorter than half the side.
  const float l = 0.12f - BasicPlayerMove::kProbeInset;
  // Two probes per direction, one for each half of that side. The order is part of the check, as
  // `Raycasts` is read by index. RaycastLeftDown sits at y -0.04, unlike its counterpart on the
  // right at -0.06, so the table can't be derived by mirroring.
  const Expected table[] = {
      {"RaycastUpRight", D::Up, {0.06f, 0.12f}, {l, 0.001f}},
      {"RaycastRightUp", D::Right, {0.12f, 0.06f}, {0.001f, l}},
      {"RaycastUpLeft", D::Up, {-0.06f, 0.12f}, {l, 0.001f}},
      {"RaycastLeftUp", D::Left, {-0.12f, 0.06f}, {0.001f, l}},
      {"RaycastDownRight", D::Down, {0.06f, -0.12f}, {l, 0.001f}},
      {"RaycastRightDown", D::Right, {0.12f, -0.06f}, {0.001f, l}},
      {"RaycastDownLeft", D::Down, {-0.06f, -0.12f}, {l, 0.001f}},
      {"RaycastLeftDown", D::Left, {-0.12f, -0.04f}, {0.001f, l}},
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
    // A third of a tile: a probe reaches what stands flush but not what is a tile away.
    EXPECT_FLOAT_EQ(r.distance, 0.04f);
  }
}

TEST_F(PlayerMoveTest, AWallATileAwayIsNotSeenUntilTheTankStandsFlushAgainstIt) {
  Player& p = AddPlayer(kMidBoard);
  // The square fills rows 27-28, so only row 29 is free above the tank.
  Square("Brick", 27, 27);
  EXPECT_TRUE(p.Move(MoveDirection::Up));
  Seconds(0.1);
  const Vector3 oneUp = TankGrid::StepTarget(kMidBoard, MoveDirection::Up, 1);
  ExpectAt(p, oneUp);
  EXPECT_NEAR(oneUp.y - kMidBoard.y, 0.12f, 1e-6f);
  // `moving` is true once a step has ended and the next may begin; during a step it is false.
  EXPECT_TRUE(p.moving);
  EXPECT_FALSE(p.Move(MoveDirection::Up)) << "flush now";
  EXPECT_FALSE(p.IsMoving);
  Seconds(0.2);
  ExpectAt(p, oneUp);
}

TEST_F(PlayerMoveTest, ABlockedRequestStillTurnsTheBody) {
  Player& p = AddPlayer(kMidBoard);
  Square("Stone", 30, 29);  // flush to the right, beside both halves
  EXPECT_FALSE(p.Move(MoveDirection::Right));
  EXPECT_EQ(p.CurrentDirection, MoveDirection::Right);
  EXPECT_FLOAT_EQ(BodyRotation(p), -90);
  Seconds(0.2);
  ExpectAt(p, kMidBoard);
  EXPECT_TRUE(p.Move(MoveDirection::Left));
  EXPECT_FLOAT_EQ(BodyRotation(p), 90);
  // The step to the left is still under way here, so this request is accepted for its turn only.
  EXPECT_TRUE(p.Move(MoveDirection::Down));
  EXPECT_FLOAT_EQ(BodyRotation(p), 180);
}

// Walls one tile thick along a row or a column of tiles, both ends included, with the
// tiles listed in `gaps` left out.
class WallTest : public PlayerMoveTest {
 public:
  using CombatTest::Quarter;
  void Row(int row, int col0, int col1, std::initializer_list<int> gaps = {}) {
    for (int c = col0; c <= col1; ++c)
      if (std::find(gaps.begin(), gaps.end(), c) == gaps.end()) Quarter("Stone", row, c);
  }
  void Column(int col, int row0, int row1, std::initializer_list<int> gaps = {}) {
    for (int r = row0; r <= row1; ++r)
      if (std::find(gaps.begin(), gaps.end(), r) == gaps.end()) Quarter("Brick", r, col);
  }
  // Claims the square at a meeting point for a tank that is not there yet.
  void ClaimSquare(Vector3 at) {
    // No collider is added: the claim alone has to keep the square.
    GameObject& other = engine.CreateObject("Claimant", gameMap);
    TankClaims::Claim(other, Aabb::FromCenter(at.XY(), {0.24f, 0.24f}));
  }
  // Takes the tank and every wall away, for the next case.
  void Clear(Player& p) {
    engine.Destroy(p.Owner());
    // The walls hang under the map object, so it is destroyed whole and replaced by an empty one
    // before the next case builds.
    engine.Destroy(*gameMap);
    gameMap = &engine.CreateObject("GameMap");
    engine.Frame();
  }
  // Asks for `steps` steps along `d`, each once the last has ended.
  void Drive(Player& p, MoveDirection d, int steps) {
    for (int i = 0; i < steps; ++i) {
      EXPECT_TRUE(p.Move(d)) << "step " << i;
      // Enough for one step to end. A request made earlier would turn the tank without moving it,
      // and it would fall short of the expected tile.
      Seconds(0.1);
    }
  }
};

TEST_F(WallTest, TheTankDrivesFlushAlongAWallOnEitherSide) {
  using D = MoveDirection;
  struct Case {
    const char* name;
    bool column;
    int line;
    D drive;
  };
  // The tank covers rows 30-31 and columns 27-28.
  const Case cases[] = {{"left", true, 26, D::Up},
                        {"right", true, 29, D::Down},
                        {"above", false, 29, D::Left},
                        {"below", false, 32, D::Right}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player& p = AddPlayer(kMidBoard);
    if (c.column) Column(c.line, 20, 41);
    if (!c.column) Row(c.line, 16, 39);
    // Five steps stay beside the wall from start to end, so a probe that touched the wall along
    // the side would stop the tank on the way.
    Drive(p, c.drive, 5);
    ExpectAt(p, TankGrid::StepTarget(kMidBoard, c.drive, 5));
    Clear(p);
  }
}

TEST_F(WallTest, TheTankEntersATwoTileGapItIsLinedUpWith) {
  // The gap is exactly the tank's width, in the columns it already covers. Six steps take it
  // through the wall to rows 24-25.
  Row(27, 16, 39, {27, 28});
  Player& p = AddPlayer(kMidBoard);
  Drive(p, MoveDirection::Up, 6);
  ExpectAt(p, TankGrid::StepTarget(kMidBoard, MoveDirection::Up, 6));
}

TEST_F(WallTest, OneTileOffAGapTheTankSlidesTowardsItFirst) {
  using D = MoveDirection;
  struct Case {
    const char* name;
    D drive;
    D slide;
  };
  // Walls flush ahead of the tank with a two-tile gap one tile off its right or lower half.
  const Case cases[] = {{"up, gap right", D::Up, D::Right},
                        {"up, gap left", D::Up, D::Left},
                        {"right, gap above", D::Right, D::Up},
                        {"left, gap below", D::Left, D::Down}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Column 27 is walled and 28 is open: the left half is blocked and the right half free. One
    // tile to the right puts the tank on columns 28-29, in line with the gap.
    if (c.drive == D::Up && c.slide == D::Right) Row(29, 16, 39, {28, 29});
    if (c.drive == D::Up && c.slide == D::Left) Row(29, 16, 39, {26, 27});
    // Row 31 is walled ahead and row 30 is open, so the tank moves up to rows 29-30.
    if (c.drive == D::Right) Column(29, 20, 41, {29, 30});
    if (c.drive == D::Left) Column(26, 20, 41, {31, 32});
    Player& p = AddPlayer(kMidBoard);
    EXPECT_TRUE(p.Move(c.drive));
    EXPECT_FLOAT_EQ(BodyRotation(p), kDirectScale[DirectScaleIndex(c.drive)])
        << "keeps facing the way asked";
    Seconds(0.1);
    // The one request went into the slide alone; the tank is beside its old place and has not
    // moved ahead yet.
    const Vector3 lined = TankGrid::StepTarget(kMidBoard, c.slide, 1);
    ExpectAt(p, lined);
    // Three steps lead into the gap and clear through the wall, which is one tile thick.
    Drive(p, c.drive, 3);
    ExpectAt(p, TankGrid::StepTarget(lined, c.drive, 3));
    Clear(p);
  }
}

TEST_F(WallTest, NoSlideWithoutARealGapOrPastATank) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and work on the fixture they are
    // given. Helpers they call must be public in `WallTest`.
    void (*build)(WallTest&);
  };
  const Case cases[] = {
      {"gap one tile wide", [](WallTest& t) { t.Row(29, 16, 39, {28}); }},
      {"way beside the tank walled",
       [](WallTest& t) {
         t.Row(29, 16, 39, {28, 29});
         // The gap at columns 28-29 is right for a slide, but this stone stands beside the tank's
         // lower half, in column 29, where the slide would lead.
         t.Quarter("Stone", 31, 29);
       }},
      {"a tank, not a wall, in the way",
       [](WallTest& t) {
         t.Row(29, 16, 39, {27, 28, 29});
         // The gap is three tiles wide and only the enemy blocks the left half. A slide is meant
         // for walls, so the tank waits.
         t.Quarter("Enemy", 29, 27);
       }},
      {"both halves walled",
       [](WallTest& t) {
         // Columns 27 and 28 are both walled; the gap is two tiles off, too far for a single
         // slide.
         t.Row(29, 16, 39, {29, 30});
       }},
      {"a tank driving in beside the tank",
       [](WallTest& t) {
         t.Row(29, 16, 39, {28, 29});
         // The claim covers columns 29-30, and the slide would need column 29. Nothing stands
         // there yet that a probe could find.
         t.ClaimSquare(testing::Meet(30, 29));  // a tank on its way in
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.build(*this);
    Player& p = AddPlayer(kMidBoard);
    EXPECT_FALSE(p.Move(MoveDirection::Up));
    Seconds(0.3);
    ExpectAt(p, kMidBoard);
    Clear(p);
  }
}

TEST_F(PlayerMoveTest, ARequestDuringAStepTurnsAtOnceButStartsNoSecondStep) {
  Player& p = AddPlayer(kMidBoard);
  EXPECT_TRUE(p.Move(MoveDirection::Up));
  // Stops partway through the step, so the next request arrives while it is still running.
  engine.RunFrames(2);
  EXPECT_FALSE(p.moving);
  EXPECT_TRUE(p.Move(MoveDirection::Right));
  EXPECT_FLOAT_EQ(BodyRotation(p), -90);
  Seconds(0.1);
  // Only the first step was made: one tile up, nothing to the right, although the body now faces
  // right.
  ExpectAt(p, TankGrid::StepTarget(kMidBoard, MoveDirection::Up, 1));
  EXPECT_TRUE(p.moving);
  Seconds(0.2);
  ExpectAt(p, TankGrid::StepTarget(kMidBoard, MoveDirection::Up, 1));
}

TEST_F(PlayerMoveTest, StandIsNeverBlockedTurnsNothingAndHoldsOffTheNextStep) {
  Player& p = AddPlayer(kMidBoard);
  p.Move(MoveDirection::Left);
  Seconds(0.1);
  const Vector3 at = p.Owner().Position();
  // Standing takes up a step's time. The request for Up below is accepted while that lasts but
  // does not move the tank; the same request moves it once the time is over.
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
  Player& p = AddPlayer(kMidBoard);
  // Each lap is a closed square of four sides with five steps each, 2000 steps in all, so the tank
  // must end where it began.
  for (int lap = 0; lap < 100; ++lap) {
    for (MoveDirection d :
         {MoveDirection::Up, MoveDirection::Right, MoveDirection::Down, MoveDirection::Left}) {
      for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(p.Move(d));
        Seconds(0.1);
      }
    }
  }
  // Exact equality, not a tolerance: rounding errors that added up over the steps would show here.
  EXPECT_EQ(p.Owner().Position(), TankGrid::Snap(kMidBoard));
}

// What stands flush ahead, and whether it stops the tank.
class ProbeTagTest : public CombatTest,
                     public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(ProbeTagTest, FlushObjectBlocksByItsTag) {
  const auto [tag, blocks] = GetParam();
  Player& p = AddPlayer(kMidBoard);
  // Fills rows 28-29, flush above the tank across its full width, so both upward probes face it.
  GameObject& o = Square(tag, 28, 27);
  // The tree's collider is switched off, so a probe has nothing to hit there.
  if (std::string(tag) == "Tree") o.GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(p.Move(MoveDirection::Up), !blocks);
  Seconds(0.1);
  if (blocks) {
    ExpectAt(p, kMidBoard);
  } else {
    // An object that does not block is driven into: the tank ends one tile up, overlapping it.
    ExpectAt(p, TankGrid::StepTarget(kMidBoard, MoveDirection::Up, 1));
  }
}

// The last argument names each case after its tag, so a failure shows which tag it concerns.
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
  Player& p = AddPlayer(kMidBoard);
  // Fills rows 25-26 and leaves rows 27-29 free, which is three steps.
  Square("Brick", 25, 27);  // three tiles above the tank's top edge
  controller->GameState = ManagerController::kWaiting;
  // Queued once and held down from here on. The key does nothing while the battle waits, then
  // drives the tank without a second press.
  engine.GetInput().QueueKey(Key::Up, true);
  Seconds(0.5);
  ExpectAt(p, kMidBoard);
  controller->GameState = ManagerController::kRunning;
  Seconds(0.05);
  EXPECT_GT(p.Owner().Position().y, kMidBoard.y);
  // More time than three steps need, so the tank is stopped by the wall and not by the end of the
  // wait.
  Seconds(1);
  const Vector3 flush = TankGrid::StepTarget(kMidBoard, MoveDirection::Up, 3);
  ExpectAt(p, flush);
  // Up wins over the others while held.
  engine.GetInput().QueueKey(Key::Left, true);
  // Up is still held and blocked; Left must not take over even though the tank can't move up.
  Seconds(0.3);
  ExpectAt(p, flush);
  engine.GetInput().QueueKey(Key::Up, false);
  Seconds(0.25);
  // More than one tile of 0.12, so a held key goes on from one step to the next.
  EXPECT_LT(p.Owner().Position().x, kMidBoard.x - 0.2f);
  EXPECT_EQ(p.CurrentDirection, MoveDirection::Left);
  engine.GetInput().QueueKey(Key::Left, false);
  // Lets a step under way when the key is released come to its end, so the tank rests on a whole
  // tile.
  Seconds(0.2);
  const Vector3 at = p.Owner().Position();
  Seconds(0.5);
  EXPECT_EQ(p.Owner().Position(), at) << "no request without a key";
  EXPECT_EQ(p.Owner().Position(), TankGrid::Snap(at));
}

}  // namespace
}  // namespace tb

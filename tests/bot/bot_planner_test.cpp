#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/random/random.h"
#include "game/bot/bot_board.h"
#include "game/bot/bot_planner.h"

namespace tb {
namespace {

using D = MoveDirection;
using Goal = BotIntent::Goal;

// A board with the castle, plus tiles from text rows placed with their top-left tile at
// (row, col).
BotBoard Board(int row = 0, int col = 0, const std::vector<std::string_view>& rows = {}) {
  std::vector<std::string_view> placed(static_cast<size_t>(row), "");
  std::vector<std::string> padded;
  padded.reserve(rows.size());
  for (std::string_view r : rows)
    padded.push_back(std::string(static_cast<size_t>(col), '.') + std::string(r));
  for (const std::string& r : padded) placed.push_back(r);
  BotBoard board = BotBoard::FromRows(placed);
  board.AddCastle();
  return board;
}

BotView View(BotBoard board, Corner tank, D facing, std::vector<BotEnemy> enemies = {}) {
  BotView view;
  view.board = std::move(board);
  view.tank = tank;
  view.facing = facing;
  view.enemies = std::move(enemies);
  return view;
}

TEST(BotBoard, StepsFollowTheProbeStripAndTheBorder) {
  // A brick one tile past the body blocks; one two tiles past does not yet.
  BotBoard board = Board(10, 20, {"#"});
  EXPECT_EQ(board.StepKind({12, 21}, D::Up), 1) << "row 10 is the strip above corner row 12";
  EXPECT_EQ(board.StepKind({13, 21}, D::Up), 0);
  // The strip is as wide as the body: columns j-1 and j.
  EXPECT_EQ(board.StepKind({12, 20}, D::Up), 1);
  EXPECT_EQ(board.StepKind({12, 22}, D::Up), 0);
  EXPECT_EQ(board.StepKind({12, 19}, D::Up), 0);
  // Sideways the same: rows i-1 and i of the column just past the body.
  EXPECT_EQ(board.StepKind({11, 19}, D::Right), 1);
  EXPECT_EQ(board.StepKind({9, 19}, D::Right), 0);
  EXPECT_EQ(board.StepKind({12, 19}, D::Right), 0);
  // Stone and water stop for good, trees not at all; the edge of the board is a wall.
  EXPECT_EQ(Board(10, 20, {"S"}).StepKind({12, 21}, D::Up), -1);
  EXPECT_EQ(Board(10, 20, {"~"}).StepKind({12, 21}, D::Up), -1);
  EXPECT_EQ(Board(10, 20, {"T"}).StepKind({12, 21}, D::Up), 0);
  EXPECT_EQ(board.StepKind({1, 30}, D::Up), -1);
  EXPECT_EQ(board.StepKind({2, 30}, D::Up), 0);
  // The castle's ring is never driven into.
  EXPECT_EQ(board.StepKind({49, 28}, D::Down), -1);
  EXPECT_EQ(board.StepKind({52, 22}, D::Right), 0);
  EXPECT_EQ(board.StepKind({52, 23}, D::Right), -1);
}

// The steps are kept as tiles change; they must match a board drawn whole with those tiles.
TEST(BotBoard, KeptStepsMatchABoardDrawnWhole) {
  BotBoard kept = Board();
  Random random(5);
  constexpr char kLooks[] = ".T#S~";
  std::vector<std::string> rows(BotBoard::kSize, std::string(BotBoard::kSize, '.'));
  for (int n = 0; n < 400; ++n) {
    const int r = random.Range(0, BotBoard::kRingTop - 1);
    const int c = random.Range(0, BotBoard::kSize - 1);
    const int look = random.Range(0, 4);
    kept.Set(r, c, static_cast<BotTile>(look));
    rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = kLooks[look];
  }
  BotBoard whole = Board(0, 0, std::vector<std::string_view>(rows.begin(), rows.end()));
  for (int i = 0; i <= BotBoard::kSize; ++i)
    for (int j = 0; j <= BotBoard::kSize; ++j)
      for (const D d : {D::Up, D::Down, D::Left, D::Right})
        ASSERT_EQ(kept.StepKind({i, j}, d), whole.StepKind({i, j}, d))
            << "corner " << i << "," << j << " way " << static_cast<int>(d);
}

// Where an enemy's step of two tiles ends, seen from anywhere along it.
TEST(BotBoard, AheadIsTheCornerAStepEndsOn) {
  const BotBoard board;
  const struct {
    Corner from;
    D way;
    float part;  // of the step already driven
    Corner ends;
  } table[] = {
      {{4, 4}, D::Down, 0.0f, {4, 4}},     {{4, 4}, D::Down, 0.1f, {6, 4}},
      {{4, 4}, D::Down, 0.99f, {6, 4}},    {{10, 20}, D::Up, 0.5f, {8, 20}},
      {{10, 20}, D::Left, 0.3f, {10, 18}}, {{10, 20}, D::Right, 0.7f, {10, 22}},
  };
  for (const auto& row : table) {
    const Vector2 a = board.Position(row.from);
    const Vector2 b = board.Position(Step(Step(row.from, row.way), row.way));
    EXPECT_EQ(board.Ahead(a + (b - a) * row.part, row.way, 2), row.ends)
        << row.from.i << "," << row.from.j << " part " << row.part;
  }
}

TEST(BotPlanner, ShotsThatCouldEndOnTheCastleAreNeverFired) {
  BotBoard open = Board();
  // Straight down on the castle, and sideways along its rows, from either side.
  EXPECT_TRUE(BotPlanner::ShotEndangersCastle(open, {30, 28}, D::Down));
  EXPECT_TRUE(BotPlanner::ShotEndangersCastle(open, {52, 10}, D::Right));
  EXPECT_TRUE(BotPlanner::ShotEndangersCastle(open, {54, 45}, D::Left));
  // Away from it, or past its side.
  EXPECT_FALSE(BotPlanner::ShotEndangersCastle(open, {52, 10}, D::Left));
  EXPECT_FALSE(BotPlanner::ShotEndangersCastle(open, {30, 22}, D::Down));
  EXPECT_FALSE(BotPlanner::ShotEndangersCastle(open, {49, 10}, D::Right));
  // A wall of brick or stone before it takes the shot.
  EXPECT_FALSE(BotPlanner::ShotEndangersCastle(Board(40, 24, {"########"}), {30, 28}, D::Down));

  // An enemy between the tank and the castle is not shot at from above: a miss goes on.
  BotView view = View(Board(), {30, 28}, D::Down, {{{40, 28}, D::Left}});
  EXPECT_FALSE(BotPlanner().ShouldFire(view, D::Stand));
  EXPECT_NE(BotPlanner().Decide(view).fire, true);
}

TEST(BotPlanner, AnEnemyInLineIsShotAndOneAsideIsFaced) {
  // Ahead in the same column, and one tile off it: both are hit by the shot.
  for (int offset : {0, 1, -1}) {
    BotView view = View(Board(), {30, 10}, D::Up, {{{20, 10 + offset}, D::Down}});
    EXPECT_EQ(BotPlanner::LineDistance(view, D::Up, false), 8) << offset;
    BotIntent intent = BotPlanner().Decide(view);
    EXPECT_TRUE(intent.fire) << offset;
    EXPECT_EQ(intent.move, D::Stand) << offset;
  }
  // Two tiles off the column is out of line.
  EXPECT_EQ(
      BotPlanner::LineDistance(View(Board(), {30, 10}, D::Up, {{{20, 12}, D::Down}}), D::Up, false),
      -1);
  // Close by on the left while facing up: turn to it first, fire once facing it.
  BotView side = View(Board(), {30, 20}, D::Up, {{{30, 14}, D::Right}});
  BotIntent turn = BotPlanner().Decide(side);
  EXPECT_EQ(turn.move, D::Left);
  EXPECT_FALSE(turn.fire);
  side.facing = D::Left;
  EXPECT_TRUE(BotPlanner().Decide(side).fire);
  // Brick between still counts as a line to shoot along, stone does not.
  EXPECT_EQ(BotPlanner::LineDistance(
                View(Board(25, 9, {"##"}), {30, 10}, D::Up, {{{20, 10}, D::Down}}), D::Up, true),
            8);
  EXPECT_EQ(BotPlanner::LineDistance(
                View(Board(25, 9, {"SS"}), {30, 10}, D::Up, {{{20, 10}, D::Down}}), D::Up, true),
            -1);
}

// The other player's tank in the line before the enemy takes the shot's place: no shot.
TEST(BotPlanner, NoShotHitsTheOtherPlayerFirst) {
  struct Case {
    const char* where;
    std::vector<Corner> mates;
    bool fire;
  };
  const Case cases[] = {
      {"between, in the column", {{25, 10}}, false},
      {"between, a tile aside", {{25, 11}}, false},
      {"beyond the enemy", {{14, 10}}, true},
      {"two tiles aside", {{25, 12}}, true},
      {"none", {}, true},
  };
  for (const Case& c : cases) {
    BotView view = View(Board(), {30, 10}, D::Up, {{{20, 10}, D::Down}});
    view.mates = c.mates;
    EXPECT_EQ(BotPlanner().ShouldFire(view, D::Stand), c.fire) << c.where;
    EXPECT_EQ(BotPlanner().Decide(view).fire, c.fire) << c.where;
  }
}

// A novice shoots at an enemy only along a clear line; both shoot the brick on their way.
TEST(BotPlanner, ANoviceWaitsForAClearLine) {
  const BotView behind =
      View(Board(20, 0, {std::string(56, '#')}), {30, 10}, D::Up, {{{10, 10}, D::Down}});
  const BotView clear = View(Board(), {30, 10}, D::Up, {{{10, 10}, D::Down}});
  EXPECT_TRUE(BotPlanner(kFullBot).ShouldFire(behind, D::Stand));
  EXPECT_FALSE(BotPlanner(kNoviceBot).ShouldFire(behind, D::Stand));
  EXPECT_TRUE(BotPlanner(kNoviceBot).ShouldFire(clear, D::Stand));
  BotView wall = View(Board(28, 0, {std::string(56, '#')}), {30, 10}, D::Up);
  EXPECT_TRUE(BotPlanner(kNoviceBot).ShouldFire(wall, D::Up)) << "brick it means to cross";
}

TEST(BotPlanner, BrickInTheWayIsShotThrough) {
  // An enemy straight ahead behind brick: shoot through it.
  BotView behind =
      View(Board(20, 0, {std::string(56, '#')}), {30, 10}, D::Up, {{{10, 10}, D::Down}});
  BotIntent shoot = BotPlanner().Decide(behind);
  EXPECT_TRUE(shoot.move == D::Stand || shoot.move == D::Up) << "closing in along the column";
  EXPECT_TRUE(shoot.fire);

  // A stone wall across the board with a brick door: the way to the enemy is the door.
  std::string wall(56, 'S');
  wall.replace(9, 2, "##");
  BotView door = View(Board(20, 0, {wall}), {22, 10}, D::Up, {{{10, 40}, D::Down}});
  BotIntent intent = BotPlanner().Decide(door);
  EXPECT_EQ(intent.move, D::Up);
  EXPECT_TRUE(intent.fire) << "facing the brick it must cross";
  // Not yet facing it: no shot into the open.
  door.facing = D::Right;
  intent = BotPlanner().Decide(door);
  EXPECT_EQ(intent.move, D::Up);
  EXPECT_FALSE(intent.fire);
}

TEST(BotPlanner, AThreatToTheCastleComesBeforeACloserEnemy) {
  // One enemy near the tank far up the board, one on the castle's row.
  BotView view = View(Board(), {20, 10}, D::Right, {{{14, 14}, D::Left}, {{54, 44}, D::Left}});
  EXPECT_EQ(BotPlanner().Decide(view).goal, Goal::Guard);
  // Alone, the near one is simply hunted.
  view.enemies.pop_back();
  EXPECT_EQ(BotPlanner().Decide(view).goal, Goal::Enemy);
  // Far up the board but in the castle's columns, with nothing to stop its shot down: a
  // threat too.
  view.enemies = {{{14, 28}, D::Down}};
  EXPECT_EQ(BotPlanner().Decide(view).goal, Goal::Guard);
}

TEST(BotPlanner, AGiftIsFetchedAndWithNothingToDoTheTankGoesHome) {
  BotView view = View(Board(), {30, 10}, D::Up);
  view.gift = Corner{30, 20};
  BotIntent fetch = BotPlanner().Decide(view);
  EXPECT_EQ(fetch.goal, Goal::Gift);
  EXPECT_EQ(fetch.move, D::Right);
  view.gift.reset();
  BotIntent home = BotPlanner().Decide(view);
  EXPECT_EQ(home.goal, Goal::Post);
  EXPECT_NE(home.move, D::Stand);
  view.tank = BotPlanner::kPost;
  EXPECT_EQ(BotPlanner().Decide(view).move, D::Stand);
}

}  // namespace
}  // namespace tb

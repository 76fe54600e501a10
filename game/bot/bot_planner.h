#pragma once

#include <optional>
#include <vector>

#include "game/bot/bot_board.h"
#include "game/combat/move_direction.h"

namespace tb {

struct BotEnemy {
  Corner at;
  MoveDirection facing = MoveDirection::Down;
};

// What the bot sees of a running battle.
struct BotView {
  BotBoard board;
  Corner tank;
  MoveDirection facing = MoveDirection::Up;
  std::vector<BotEnemy> enemies;
  std::optional<Corner> gift;
  // The other player's tank, when there is one: a shot that would hit it first is not fired
  // (it stuns whoever it hits).
  std::vector<Corner> mates;
  // Where the tank starts; it waits there when the castle's approach cannot be reached.
  Corner post{52, 22};
};

struct BotIntent {
  // The way to steer; Stand lifts the stick.
  MoveDirection move = MoveDirection::Stand;
  bool fire = false;
  enum class Goal { None, Enemy, Guard, Gift, Post } goal = Goal::None;
  bool operator==(const BotIntent&) const = default;
};

// The bot's tactics, on a board snapshot:
// - an enemy close by in a clear line is shot first, before it shoots;
// - an enemy that threatens the castle (its shot would reach the castle through little
//   brick, or it is near or low on the board) is dealt with next, whatever the detour
//   (guard); otherwise the enemy that is cheapest to line up with, nearer the castle
//   counting as cheaper (hunt); a gift lying on the board is worth a detour; with nothing
//   to do the tank waits above the castle;
// - lining up means standing in the enemy's column or row, or in the one its next step
//   takes it to, with nothing but brick between, as close as the way there allows: slow
//   bullets miss a moving tank from afar;
// - paths prefer open ground and straight lines; the bricks around the castle are never
//   shot away to make a path, and a shot is never fired when, once it has passed the
//   enemy or the bricks it aims at, it would reach the castle or its ring.
// How well the bot plays. The full bot aims through brick and lines up with where an
// enemy's next step takes it; a novice waits for a clear line to an enemy where it stands
// (it still shoots away brick on its own way).
struct BotStyle {
  bool aimThroughBrick = true;
  bool lookAhead = true;
};
inline constexpr BotStyle kFullBot{};
inline constexpr BotStyle kNoviceBot{false, false};

class BotPlanner {
 public:
  BotPlanner() = default;
  explicit BotPlanner(BotStyle style) : _style(style) {}

  // Path costs, in tenths of a step.
  static constexpr int kCostUnit = 5;  // every path cost is a multiple of it
  static constexpr int kStepCost = 10;
  static constexpr int kTurnCost = 5;
  static constexpr int kBrickStepCost = 150;  // the shots that clear the way, on top
  // Goal costs.
  static constexpr int kBrickInLaneCost = 60;
  static constexpr int kOffLaneCost = 3;         // lined up one tile off the enemy's centre
  static constexpr int kRangeCost = 15;          // per tile between the tank and the enemy
  static constexpr int kAwayCost = 2;            // per tile from the castle's approach
  static constexpr int kCastleDistanceCost = 2;  // per tile from the enemy to the castle
  static constexpr int kGiftBonus = 250;
  static constexpr int kThreatBonus = 5000;
  static constexpr int kDangerCost = 30;
  static constexpr int kPostCost = 100000;  // only when nothing else can be reached
  // An enemy within this many tiles (rows and columns added) of the castle, one this far
  // down the board, or one whose shot would reach the castle at danger kDangerLimit or
  // less (see Danger in the .cpp) is a threat.
  static constexpr int kThreatRange = 26;
  static constexpr int kThreatRow = 40;
  static constexpr int kDangerLimit = 3;
  // How far an enemy's step takes it.
  static constexpr int kEnemyStepTiles = 2;
  // An enemy this close in a clear line is shot before anything else.
  static constexpr int kSelfDefence = 10;
  // Bricks in this part of the board shelter the castle: no path is shot through them.
  static constexpr int kShelterTop = 44;
  static constexpr int kShelterLeft = 18;
  static constexpr int kShelterRight = 38;
  // Where the tank waits: above the castle, a few steps from either side of it.
  static constexpr Corner kPost{46, 28};

  BotIntent Decide(const BotView& view);
  // Whether to fire now, facing the way the view says, given where the tank means to go.
  bool ShouldFire(const BotView& view, MoveDirection intended) const;
  // Whether a shot from `from` towards `d` could end on the castle or its ring.
  static bool ShotEndangersCastle(const BotBoard& board, Corner from, MoveDirection d);
  // Tiles between the tank and the nearest enemy in line along d (bricks break the line
  // unless throughBrick), or -1.
  static int LineDistance(const BotView& view, MoveDirection d, bool throughBrick);

 private:
  static constexpr int kLine = BotBoard::kSize + 1;
  static int Index(Corner c) { return c.i * kLine + c.j; }
  // Tiles between the tank and `body` when it stands in line along d (bricks break the line
  // unless throughBrick), or -1; and the nearest of the other player's tanks so.
  static int LineDistanceTo(const BotView& view, Corner body, MoveDirection d, bool throughBrick);
  static int MateDistance(const BotView& view, MoveDirection d);
  void AddGoal(Corner c, int extra, MoveDirection shoot, BotIntent::Goal goal);
  // ShotEndangersCastle, remembered per corner and way until the board changes.
  bool Endangers(const BotBoard& board, Corner from, MoveDirection d);
  void AddLanes(const BotBoard& board, Corner enemy, int bias, BotIntent::Goal goal);
  // The goal corner with the least path cost plus extra, or -1.
  int Search(const BotBoard& board, Corner from, MoveDirection facing);

  BotStyle _style;
  BotBoard _moving;                // the view's board with the enemies' bodies as walls
  uint64_t _endangersOn = 0;       // the board version _endangers holds answers for
  std::vector<int8_t> _endangers;  // per corner and way: -1 not worked out, else 0 or 1
  std::vector<int> _dist;
  std::vector<int> _parent;  // the direction of the step that reached the node, or -1
  std::vector<std::vector<int>> _buckets;
  // Per corner: the least extra cost of a goal there, the way to shoot from it, its kind.
  std::vector<int> _goalExtra;
  std::vector<MoveDirection> _goalShoot;
  std::vector<BotIntent::Goal> _goalKind;
  int _minExtra = 0;
};

}  // namespace tb

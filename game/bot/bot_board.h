#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/vector2.h"
#include "game/combat/move_direction.h"

namespace tb {

class ManagerController;

// What the bot knows of one board tile.
enum class BotTile : uint8_t {
  Free,
  Tree,   // hides, stops nothing
  Brick,  // stops tanks and bullets until shot away
  Stone,  // stops tanks and bullets (the border reads as stone)
  Water,  // stops tanks, not bullets
  Guard,  // the castle and its ring: never driven into, never shot at
};

// A meeting point of four tiles, where tanks stand: row line i and column line j, both
// 0..56, (0, 0) being the board's top-left corner.
struct Corner {
  int i = 0;
  int j = 0;
  bool operator==(const Corner&) const = default;
};

// A snapshot of the board as the bot plans on it, with the player's step rule: a step
// from a corner is refused when anything that stops tanks lies in the strip of tiles the
// tank's probes sweep (one tile deep, two wide, just past its body).
class BotBoard {
 public:
  static constexpr int kSize = 56;
  // The castle (rows 52-55, columns 26-29) and the ring around it (rows 50-55, columns
  // 24-31) stand at the same tiles on every map.
  static constexpr int kRingTop = 50, kRingLeft = 24, kRingRight = 31;
  static constexpr int kCastleRow = 54, kCastleCol = 28;  // the castle's centre corner

  BotBoard();

  // Reads the blocks that are switched on, and marks the castle and its ring.
  void Read(const ManagerController& controller);
  // Keeps up with a battle's board: reads it whole the first time it sees that battle's
  // built board, and after that only the tiles of the blocks switched since the last call.
  // Answers whether anything was read.
  bool Follow(const ManagerController& controller);
  // Reads one tile again.
  void ReadTile(const ManagerController& controller, int row, int col);
  // A board from text rows ('.' free, 'T' tree, '#' brick, 'S' stone, '~' water, 'G'
  // guard); missing rows and columns are free. The castle is not added.
  static BotBoard FromRows(const std::vector<std::string_view>& rows);
  // Marks the castle and its ring as Guard.
  void AddCastle();

  BotTile At(int row, int col) const {
    if (row < 0 || col < 0 || row >= kSize || col >= kSize) return BotTile::Stone;
    return _tiles[static_cast<size_t>(row) * kSize + col];
  }
  void Set(int row, int col, BotTile tile);
  // StepKind of the four ways (Up, Down, Left, Right) from corner i * 57 + j.
  const int8_t* StepsFrom(int corner) const { return &_steps[static_cast<size_t>(corner) * 4]; }
  // Changes whenever a tile does; two boards with the same version hold the same tiles.
  uint64_t Version() const { return _version; }

  // The tiles a step from `from` towards `d` must find clear, in order.
  static std::array<std::pair<int, int>, 2> Strip(Corner from, MoveDirection d);
  // A step's cost: 0 free, 1 with bricks only (shoot first), -1 blocked for good. Kept for
  // every corner and way as tiles change, since a plan asks it tens of thousands of times.
  int StepKind(Corner from, MoveDirection d) const {
    const int k = static_cast<int>(d);
    if (k < 0 || k > 3) return 0;
    if (from.i < 0 || from.j < 0 || from.i > kSize || from.j > kSize) return -1;
    return _steps[static_cast<size_t>((from.i * (kSize + 1) + from.j) * 4 + k)];
  }

  // Whether a bullet from a tank at `from` would pass tile row/column `k` along `d`:
  // the two tiles its band touches there.
  static std::array<std::pair<int, int>, 2> Band(Corner from, MoveDirection d, int k);

  // Calls fn(k) for the rows (going up or down) or columns (left or right) a bullet from
  // a tank at `from` crosses along d, nearest first, up to the board's edge; fn returns
  // false to stop.
  template <class Fn>
  static void ForEachShotLine(Corner from, MoveDirection d, Fn&& fn) {
    switch (d) {
      case MoveDirection::Down:
        for (int k = from.i; k < kSize; ++k)
          if (!fn(k)) return;
        break;
      case MoveDirection::Up:
        for (int k = from.i - 1; k >= 0; --k)
          if (!fn(k)) return;
        break;
      case MoveDirection::Right:
        for (int k = from.j; k < kSize; ++k)
          if (!fn(k)) return;
        break;
      case MoveDirection::Left:
        for (int k = from.j - 1; k >= 0; --k)
          if (!fn(k)) return;
        break;
      default:
        break;
    }
  }
  // World position of a corner, from the controller's tile placement.
  Vector2 Position(Corner c) const;
  Corner Nearest(Vector2 position) const;
  // Where a tank at `position` driving along d in steps of `step` tiles from corners on
  // multiples of `step` stops next: its own corner when it stands on one.
  Corner Ahead(Vector2 position, MoveDirection d, int step) const;

 private:
  int WorkOutStep(Corner from, MoveDirection d) const;
  // Works out again the steps whose strip holds tile (row, col).
  void RefreshSteps(int row, int col);
  void RefreshAllSteps();
  // Writes a tile without refreshing the steps (whole-board reads refresh them at the end).
  void Put(int row, int col, BotTile tile);

  std::vector<BotTile> _tiles;
  std::vector<int8_t> _steps;  // [(i * 57 + j) * 4 + direction]
  uint64_t _version = 0;
  Vector2 _origin{-3.36f, 3.36f};  // corner (0, 0)
  float _tile = 0.12f;
  // The battle whose board Follow keeps up with, and how much of its change list it has read.
  uint64_t _following = 0;
  size_t _changesRead = 0;
};

MoveDirection Opposite(MoveDirection d);
// The corner one tile along d.
Corner Step(Corner c, MoveDirection d);

}  // namespace tb

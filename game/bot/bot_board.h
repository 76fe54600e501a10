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
  // Reads one tile again (bricks break between two full reads).
  void ReadTile(const ManagerController& controller, int row, int col);
  // A board from text rows ('.' free, 'T' tree, '#' brick, 'S' stone, '~' water, 'G'
  // guard); missing rows and columns are free. The castle is not added.
  static BotBoard FromRows(const std::vector<std::string_view>& rows);
  // Marks the castle and its ring as Guard.
  void AddCastle();

  BotTile At(int row, int col) const;
  void Set(int row, int col, BotTile tile);

  // The tiles a step from `from` towards `d` must find clear, in order.
  static std::array<std::pair<int, int>, 2> Strip(Corner from, MoveDirection d);
  // A step's cost: 0 free, 1 with bricks only (shoot first), -1 blocked for good.
  int StepKind(Corner from, MoveDirection d) const;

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
  // Reads again the tiles of a shot's path and of the step strip towards d.
  void ReadAhead(const ManagerController& controller, Corner from, MoveDirection d);

  // World position of a corner, from the controller's tile placement.
  Vector2 Position(Corner c) const;
  Corner Nearest(Vector2 position) const;

 private:
  std::vector<BotTile> _tiles;
  Vector2 _origin{-3.36f, 3.36f};  // corner (0, 0)
  float _tile = 0.12f;
};

MoveDirection Opposite(MoveDirection d);
// The corner one tile along d.
Corner Step(Corner c, MoveDirection d);

}  // namespace tb

/*
 * Keeps a tile grid of the battle's board together with a table of what each step from each corner
 * costs, so that planning looks steps up instead of testing tiles. Follow reads the whole board
 * once per battle and then replays the controller's change list, tile by tile. Every tile change
 * has to reach the step table and the version: Set does both at once, while bulk writes through
 * Put must end in RefreshAllSteps. The remaining methods convert between world positions and
 * corners and name the tiles that a step or a bullet touches.
 */
#include "game/bot/bot_board.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "game/battle/manager_controller.h"

namespace tb {

MoveDirection Opposite(MoveDirection d) {
  switch (d) {
    case MoveDirection::Up:
      return MoveDirection::Down;
    case MoveDirection::Down:
      return MoveDirection::Up;
    case MoveDirection::Left:
      return MoveDirection::Right;
    case MoveDirection::Right:
      return MoveDirection::Left;
    default:
      return MoveDirection::Stand;
  }
}

Corner Step(Corner c, MoveDirection d) {
  switch (d) {
    case MoveDirection::Up:
      return {c.i - 1, c.j};
    case MoveDirection::Down:
      return {c.i + 1, c.j};
    case MoveDirection::Left:
      return {c.i, c.j - 1};
    case MoveDirection::Right:
      return {c.i, c.j + 1};
    default:
      return c;
  }
}

namespace {

// One counter serves all boards, so two boards changed separately never share a version; a copied
// board keeps its number along with its tiles.
uint64_t NewVersion() {
  static uint64_t last = 0;
  return ++last;
}

}  // namespace

BotBoard::BotBoard()
    : _tiles(static_cast<size_t>(kSize) * kSize, BotTile::Free),
      _steps(static_cast<size_t>(kSize + 1) * (kSize + 1) * 4, 0) {
  // Needed even on an empty board, because steps over the edge are blocked and the table starts
  // out as all 0.
  RefreshAllSteps();
}

// Leaves the step table and version out of date until RefreshAllSteps runs. Tiles off the board
// are dropped, which lets callers write 2x2 squares at the edge.
void BotBoard::Put(int row, int col, BotTile tile) {
  if (row < 0 || col < 0 || row >= kSize || col >= kSize) return;
  _tiles[static_cast<size_t>(row) * kSize + col] = tile;
}

void BotBoard::Set(int row, int col, BotTile tile) {
  if (row < 0 || col < 0 || row >= kSize || col >= kSize) return;
  BotTile& at = _tiles[static_cast<size_t>(row) * kSize + col];
  // Writing the same tile again keeps the version, so it does not look like a change.
  if (at == tile) return;
  at = tile;
  RefreshSteps(row, col);
  _version = NewVersion();
}

void BotBoard::RefreshSteps(int row, int col) {
  auto refresh = [this](int i, int j, MoveDirection d) {
    if (i < 0 || j < 0 || i > kSize || j > kSize) return;
    _steps[static_cast<size_t>((i * (kSize + 1) + j) * 4 + static_cast<int>(d))] =
        static_cast<int8_t>(WorkOutStep({i, j}, d));
  };
  // The inverse of Strip: the corners whose strip towards each way holds the tile.
  for (int k = 0; k <= 1; ++k) {
    // Eight entries depend on one tile. For tile (10, 20) they are Up from (12, 20) and (12, 21),
    // Down from (9, 20) and (9, 21), Left from (10, 22) and (11, 22), and Right from (10, 19) and
    // (11, 19). Any change to Strip must be mirrored here.
    refresh(row + 2, col + k, MoveDirection::Up);
    refresh(row - 1, col + k, MoveDirection::Down);
    refresh(row + k, col + 2, MoveDirection::Left);
    refresh(row + k, col - 1, MoveDirection::Right);
  }
}

void BotBoard::RefreshAllSteps() {
  _version = NewVersion();
  for (int i = 0; i <= kSize; ++i) {
    for (int j = 0; j <= kSize; ++j) {
      for (const MoveDirection d :
           {MoveDirection::Up, MoveDirection::Down, MoveDirection::Left, MoveDirection::Right})
        _steps[static_cast<size_t>((i * (kSize + 1) + j) * 4 + static_cast<int>(d))] =
            static_cast<int8_t>(WorkOutStep({i, j}, d));
    }
  }
}

BotBoard BotBoard::FromRows(const std::vector<std::string_view>& rows) {
  BotBoard board;
  for (int r = 0; r < static_cast<int>(rows.size()) && r < kSize; ++r) {
    for (int c = 0; c < static_cast<int>(rows[r].size()) && c < kSize; ++c) {
      switch (rows[r][c]) {
        case 'T':
          board.Put(r, c, BotTile::Tree);
          break;
        case '#':
          board.Put(r, c, BotTile::Brick);
          break;
        case 'S':
          board.Put(r, c, BotTile::Stone);
          break;
        case '~':
          board.Put(r, c, BotTile::Water);
          break;
        case 'G':
          board.Put(r, c, BotTile::Guard);
          break;
        default:
          break;
      }
    }
  }
  board.RefreshAllSteps();
  return board;
}

void BotBoard::AddCastle() {
  for (int r = kRingTop; r < kSize; ++r) {
    for (int c = kRingLeft; c <= kRingRight; ++c) Put(r, c, BotTile::Guard);
  }
  RefreshAllSteps();
}

// Starts from an all-free grid, so blocks that are switched off simply leave no mark. Bricks fill
// one tile; stone, water and trees fill the 2x2 square to the right of and below their anchor.
void BotBoard::Read(const ManagerController& controller) {
  std::fill(_tiles.begin(), _tiles.end(), BotTile::Free);
  _tile = controller.BlockSize;
  // Moves half a tile left and up from the centre of tile (0, 0) to its outer corner: with tiles
  // of 0.12, a centre of (-3.30, 3.30) gives (-3.36, 3.36).
  _origin = controller.TilePosition(0, 0) + Vector2(-_tile * 0.5f, _tile * 0.5f);
  auto square = [this](int row, int col, BotTile tile) {
    for (int r = row; r < row + 2; ++r) {
      for (int c = col; c < col + 2; ++c) Put(r, c, tile);
    }
  };
  // A smaller board leaves the rest of the grid free, and a larger one is cut off at 56.
  const int rows = std::min(controller.BlocksRows, kSize);
  const int cols = std::min(controller.BlocksCols, kSize);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const Block* block = controller.BlockAt(r, c);
      if (!block) continue;
      const GameObject& o = block->Owner();
      if (!o.ActiveInHierarchy()) continue;
      const std::string& tag = o.Tag();
      if (tag == "Brick") {
        Put(r, c, BotTile::Brick);
      } else if (tag == "Stone") {
        square(r, c, BotTile::Stone);
      } else if (tag == "Water") {
        square(r, c, BotTile::Water);
      } else if (tag == "Tree") {
        for (int rr = r; rr < r + 2; ++rr) {
          for (int cc = c; cc < c + 2; ++cc) {
            // A tree only fills free tiles, while the other kinds overwrite it, so whatever blocks
            // a tank wins in either scan order.
            if (At(rr, cc) == BotTile::Free) Put(rr, cc, BotTile::Tree);
          }
        }
      }
    }
  }
  // Comes last so that the ring covers whatever was read there; it also refreshes the step table
  // for all the Put calls above.
  AddCastle();
}

// Settles a tile by priority: the castle ring, then a live brick on the tile itself, then the live
// block at the anchor of its square. If none applies the tile becomes free, which is how a
// destroyed block disappears.
void BotBoard::ReadTile(const ManagerController& controller, int row, int col) {
  if (row < 0 || col < 0 || row >= kSize || col >= kSize) return;
  if (row >= kRingTop && col >= kRingLeft && col <= kRingRight) {
    Set(row, col, BotTile::Guard);
    return;
  }
  auto live = [](const Block* b) { return b && b->Owner().ActiveInHierarchy(); };
  const Block* own = controller.BlockAt(row, col);
  if (live(own) && own->Owner().CompareTag("Brick")) {
    Set(row, col, BotTile::Brick);
    return;
  }
  BotTile tile = BotTile::Free;
  // Clearing the lowest bit gives the even anchor: tile (7, 13) belongs to the square at (6, 12).
  if (const Block* square = controller.BlockAt(row & ~1, col & ~1); live(square)) {
    const std::string& tag = square->Owner().Tag();
    if (tag == "Stone") {
      tile = BotTile::Stone;
    } else if (tag == "Water") {
      tile = BotTile::Water;
    } else if (tag == "Tree") {
      tile = BotTile::Tree;
    }
  }
  Set(row, col, tile);
}

bool BotBoard::Follow(const ManagerController& controller) {
  if (!controller.BoardBuilt()) {
    // Forgetting the battle makes the next built board be read whole.
    _following = 0;
    return false;
  }
  const auto& changes = controller.BoardChanges();
  const uint64_t battle = controller.Id();
  // A change list shorter than what was already read has been started over, so the old position in
  // it means nothing and the board is read again.
  if (battle != _following || _changesRead > changes.size()) {
    Read(controller);
    _following = battle;
    // The full read already shows the effect of these changes, so they count as read.
    _changesRead = changes.size();
    return true;
  }
  if (_changesRead == changes.size()) return false;
  for (; _changesRead < changes.size(); ++_changesRead) {
    // A square's block stands at its anchor; reading the whole square covers both kinds.
    const auto [row, col] = changes[_changesRead];
    // A change at (7, 12) rereads rows 6 to 7 and columns 12 to 13.
    for (int r = row & ~1; r <= (row | 1); ++r) {
      for (int c = col & ~1; c <= (col | 1); ++c) ReadTile(controller, r, c);
    }
  }
  return true;
}

// A tank on corner (i, j) covers rows i - 1 and i and columns j - 1 and j, so the strip is the
// next pair of tiles beyond that. Up from (10, 20) needs (8, 19) and (8, 20).
std::array<std::pair<int, int>, 2> BotBoard::Strip(Corner from, MoveDirection d) {
  const int i = from.i;
  const int j = from.j;
  switch (d) {
    case MoveDirection::Up:
      return {{{i - 2, j - 1}, {i - 2, j}}};
    case MoveDirection::Down:
      return {{{i + 1, j - 1}, {i + 1, j}}};
    case MoveDirection::Left:
      return {{{i - 1, j - 2}, {i, j - 2}}};
    case MoveDirection::Right:
      return {{{i - 1, j + 1}, {i, j + 1}}};
    default:
      return {{{i, j}, {i, j}}};
  }
}

int BotBoard::WorkOutStep(Corner from, MoveDirection d) const {
  if (d == MoveDirection::Stand) return 0;
  int kind = 0;
  for (auto [r, c] : Strip(from, d)) {
    switch (At(r, c)) {
      case BotTile::Free:
      case BotTile::Tree:
        break;
      case BotTile::Brick:
        kind = 1;
        break;
      default:
        return -1;
    }
  }
  return kind;
}

// The band is as wide as the tank: to the right from (10, 20), column 25 gives tiles (9, 25) and
// (10, 25).
std::array<std::pair<int, int>, 2> BotBoard::Band(Corner from, MoveDirection d, int k) {
  if (d == MoveDirection::Up || d == MoveDirection::Down) return {{{k, from.j - 1}, {k, from.j}}};
  return {{{from.i - 1, k}, {from.i, k}}};
}

// Rows grow downwards while world y grows upwards, hence the minus sign. With the default origin
// and tile size, corner (28, 28) lies at (0, 0).
Vector2 BotBoard::Position(Corner c) const {
  return _origin + Vector2(static_cast<float>(c.j) * _tile, -static_cast<float>(c.i) * _tile);
}

// Undoes Position and rounds to the closest corner. The result is not clamped, so a position off
// the board gives a corner off the board.
Corner BotBoard::Nearest(Vector2 position) const {
  const Vector2 d = position - _origin;
  return {static_cast<int>(std::lround(-d.y / _tile)), static_cast<int>(std::lround(d.x / _tile))};
}

Corner BotBoard::Ahead(Vector2 position, MoveDirection d, int step) const {
  const Vector2 off = position - _origin;
  const float s = static_cast<float>(step);
  // In steps; a hair of slack so a tank standing on its corner stays there.
  const float i = -off.y / _tile / s;
  const float j = off.x / _tile / s;
  constexpr float kSlack = 0.05f;
  auto toward = [&](float v, int sign) {
    return static_cast<int>(sign > 0 ? std::ceil(v - kSlack) : std::floor(v + kSlack)) * step;
  };
  // Across the direction of travel the tank is taken to be on its line, so the closest multiple of
  // the step is used.
  auto nearest = [&](float v) { return static_cast<int>(std::lround(v)) * step; };
  switch (d) {
    case MoveDirection::Down:
      return {toward(i, 1), nearest(j)};
    case MoveDirection::Up:
      return {toward(i, -1), nearest(j)};
    case MoveDirection::Right:
      return {nearest(i), toward(j, 1)};
    case MoveDirection::Left:
      return {nearest(i), toward(j, -1)};
    default:
      return {nearest(i), nearest(j)};
  }
}

}  // namespace tb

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

BotBoard::BotBoard() : _tiles(static_cast<size_t>(kSize) * kSize, BotTile::Free) {}

BotTile BotBoard::At(int row, int col) const {
  if (row < 0 || col < 0 || row >= kSize || col >= kSize) return BotTile::Stone;
  return _tiles[static_cast<size_t>(row) * kSize + col];
}

void BotBoard::Set(int row, int col, BotTile tile) {
  if (row < 0 || col < 0 || row >= kSize || col >= kSize) return;
  _tiles[static_cast<size_t>(row) * kSize + col] = tile;
}

BotBoard BotBoard::FromRows(const std::vector<std::string_view>& rows) {
  BotBoard board;
  for (int r = 0; r < static_cast<int>(rows.size()) && r < kSize; ++r) {
    for (int c = 0; c < static_cast<int>(rows[r].size()) && c < kSize; ++c) {
      switch (rows[r][c]) {
        case 'T':
          board.Set(r, c, BotTile::Tree);
          break;
        case '#':
          board.Set(r, c, BotTile::Brick);
          break;
        case 'S':
          board.Set(r, c, BotTile::Stone);
          break;
        case '~':
          board.Set(r, c, BotTile::Water);
          break;
        case 'G':
          board.Set(r, c, BotTile::Guard);
          break;
        default:
          break;
      }
    }
  }
  return board;
}

void BotBoard::AddCastle() {
  for (int r = kRingTop; r < kSize; ++r) {
    for (int c = kRingLeft; c <= kRingRight; ++c) Set(r, c, BotTile::Guard);
  }
}

void BotBoard::Read(const ManagerController& controller) {
  std::fill(_tiles.begin(), _tiles.end(), BotTile::Free);
  _tile = controller.BlockSize;
  _origin = controller.TilePosition(0, 0) + Vector2(-_tile * 0.5f, _tile * 0.5f);
  auto square = [this](int row, int col, BotTile tile) {
    for (int r = row; r < row + 2; ++r) {
      for (int c = col; c < col + 2; ++c) Set(r, c, tile);
    }
  };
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
        Set(r, c, BotTile::Brick);
      } else if (tag == "Stone") {
        square(r, c, BotTile::Stone);
      } else if (tag == "Water") {
        square(r, c, BotTile::Water);
      } else if (tag == "Tree") {
        for (int rr = r; rr < r + 2; ++rr) {
          for (int cc = c; cc < c + 2; ++cc) {
            if (At(rr, cc) == BotTile::Free) Set(rr, cc, BotTile::Tree);
          }
        }
      }
    }
  }
  AddCastle();
}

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

void BotBoard::ReadAhead(const ManagerController& controller, Corner from, MoveDirection d) {
  ForEachShotLine(from, d, [&](int k) {
    for (auto [r, c] : Band(from, d, k)) ReadTile(controller, r, c);
    return true;
  });
  for (auto [r, c] : Strip(from, d)) ReadTile(controller, r, c);
}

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

int BotBoard::StepKind(Corner from, MoveDirection d) const {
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

std::array<std::pair<int, int>, 2> BotBoard::Band(Corner from, MoveDirection d, int k) {
  if (d == MoveDirection::Up || d == MoveDirection::Down) return {{{k, from.j - 1}, {k, from.j}}};
  return {{{from.i - 1, k}, {from.i, k}}};
}

Vector2 BotBoard::Position(Corner c) const {
  return _origin + Vector2(static_cast<float>(c.j) * _tile, -static_cast<float>(c.i) * _tile);
}

Corner BotBoard::Nearest(Vector2 position) const {
  const Vector2 d = position - _origin;
  return {static_cast<int>(std::lround(-d.y / _tile)), static_cast<int>(std::lround(d.x / _tile))};
}

}  // namespace tb

#pragma once

#include <cstdint>

namespace tb {

// What a "Terrain" code builds. Codes are compared as unsigned numbers, so negative codes
// build nothing.
enum class TileKind { None, Brick, Stone, Water };

// Every group of four names the tiles of one square: top-left, top-right, bottom-left,
// bottom-right; the lower row's codes are the upper row's plus 14.
inline constexpr int32_t kBrickCodes[4] = {9, 10, 23, 24};
inline constexpr int32_t kStoneCodes[4] = {11, 12, 25, 26};
inline constexpr int32_t kWaterCodes[4] = {13, 14, 27, 28};
// The second water look; read exactly like the first.
inline constexpr int32_t kWaterCodesAlt[4] = {41, 42, 55, 56};
inline constexpr int32_t kTreeCodes[4] = {37, 38, 51, 52};
// Code c draws block picture c - 1, and there are 56 of them: a map holding a code outside
// 0..kMaxTileCode is damaged, not a map with odd tiles.
inline constexpr int32_t kMaxTileCode = 56;

constexpr TileKind TerrainKind(int32_t code) {
  switch (static_cast<uint32_t>(code)) {
    case 9:
    case 10:
    case 23:
    case 24:
      return TileKind::Brick;
    case 11:
    case 12:
    case 25:
    case 26:
      return TileKind::Stone;
    case 13:
    case 14:
    case 27:
    case 28:
    case 41:
    case 42:
    case 55:
    case 56:
      return TileKind::Water;
    default:
      return TileKind::None;
  }
}

// Index 0..3 of tile (row, column) inside its square, in the order of the code groups.
constexpr int QuarterOf(int32_t row, int32_t column) {
  return (row & 1) * 2 + (column & 1);
}

}  // namespace tb

#pragma once

#include <array>

namespace tb {

// The editor paints a coarse grid over the 56 x 56 tile board: cell (r, k) covers the
// 2 x 2 tiles anchored at tile (2r, 2k).
inline constexpr int kEditorCells = 28;

// A block of board tiles, both ends included.
struct TileArea {
  int firstRow, lastRow, firstColumn, lastColumn;
};

// What every battle puts on the board whatever the map says: the castle, the two players'
// starts and the three spawn areas. Editor cells over them are fixed: never painted,
// always saved as bare ground, so every painted map can be played.
inline constexpr std::array<TileArea, 6> kReservedTiles = {{
    {52, 55, 26, 29},  // castle
    {50, 53, 19, 23},  // player one's start
    {50, 53, 32, 36},  // player two's start
    {2, 5, 2, 5},      // spawn, left
    {2, 5, 26, 29},    // spawn, middle
    {2, 5, 50, 53},    // spawn, right
}};

// Whether any tile of cell (row, column) is reserved.
constexpr bool IsFixedEditorCell(int row, int column) {
  for (const TileArea& area : kReservedTiles) {
    const bool rows = 2 * row + 1 >= area.firstRow && 2 * row <= area.lastRow;
    const bool columns = 2 * column + 1 >= area.firstColumn && 2 * column <= area.lastColumn;
    if (rows && columns) return true;
  }
  return false;
}

}  // namespace tb

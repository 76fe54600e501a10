// Writes the 99 level maps, assets/Maps/Map1.json ... Map99.json.
//
//   map_generator [OUT_DIR] [--grade G]     (default assets/Maps; G forces one grade on every
//                                           level, for measuring how hard grades play)
//
// Every level is drawn from its own random stream seeded by the level number, so the same
// program always writes the same files. Maps are planned on the 28 x 28 grid of squares
// (2 x 2 tiles each); brick may cover only some quarters of a square, everything else
// covers whole squares.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <queue>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "game/board/tile_code.h"
#include "game/board/title_map.h"

namespace tb {
namespace {

constexpr int N = kMapSize / 2;  // squares per side
constexpr int kLevels = 99;

enum class Sq : uint8_t { Empty, Brick, Stone, Water };

// Quarter masks of a brick square; bit QuarterOf(row, column).
constexpr uint8_t kFull = 0xF, kTop = 0x3, kBottom = 0xC, kLeft = 0x5, kRight = 0xA;

struct Cell {
  Sq kind = Sq::Empty;
  uint8_t quarters = 0;  // brick only
  uint8_t look = 0;      // water only: 0 or 1
  bool tree = false;
};

uint8_t MirrorQuarters(uint8_t q) {
  return static_cast<uint8_t>(((q & 0x5) << 1) | ((q & 0xA) >> 1));
}

bool Chance(Random& rng, double p) {
  return rng.Range(0, 9999) < static_cast<int>(p * 10000.0);
}

// --- the areas every map keeps ------------------------------------------------------------

bool InSpawn(int r, int c) {
  return r >= 1 && r <= 2 && ((c >= 1 && c <= 2) || (c >= 13 && c <= 14) || (c >= 25 && c <= 26));
}
bool InCastle(int r, int c) {
  return r >= 26 && c >= 13 && c <= 14;
}
// Player one's start left of the castle, player two's its mirror on the right.
bool InStart(int r, int c) {
  return r >= 25 && r <= 26 && ((c >= 9 && c <= 11) || (c >= 16 && c <= 18));
}
bool InRing(int r, int c) {
  return (r == 25 && c >= 12 && c <= 15) || (r >= 26 && (c == 12 || c == 15));
}
bool Reserved(int r, int c) {
  return InSpawn(r, c) || InCastle(r, c) || InStart(r, c) || InRing(r, c);
}

// Tank positions are named by the top-left square of the 2 x 2 squares the tank covers.
struct Pos {
  int r, c;
};
constexpr Pos kSpawns[3] = {{1, 1}, {1, 13}, {1, 25}};
constexpr Pos kPlayerStarts[2] = {{25, 10}, {25, 16}};
constexpr int P = N - 1;  // tank positions per side
// Tile row where the castle's yard begins; a shot from a gate must meet a wall before it.
constexpr int kCastleYardTop = 44;

// --- the plan -----------------------------------------------------------------------------

class Plan {
 public:
  bool symmetric = false;

  static bool In(int r, int c) { return r >= 0 && r < N && c >= 0 && c < N; }
  Cell& At(int r, int c) { return _cells[r][c]; }
  const Cell& At(int r, int c) const { return _cells[r][c]; }
  Sq Kind(int r, int c) const { return In(r, c) ? _cells[r][c].kind : Sq::Stone; }
  bool Empty(int r, int c) const { return In(r, c) && _cells[r][c].kind == Sq::Empty; }

  void Put(int r, int c, Sq kind, uint8_t quarters = kFull, uint8_t look = 0) {
    if (!In(r, c)) return;
    Cell& x = _cells[r][c];
    x.kind = kind;
    x.quarters = kind == Sq::Brick ? quarters : 0;
    x.look = kind == Sq::Water ? look : 0;
    if (kind == Sq::Brick && quarters == 0) x.kind = Sq::Empty;
  }
  void Brick(int r, int c, uint8_t quarters = kFull) { Put(r, c, Sq::Brick, quarters); }
  void Stone(int r, int c) { Put(r, c, Sq::Stone); }
  void Water(int r, int c, uint8_t look) { Put(r, c, Sq::Water, kFull, look); }
  void Tree(int r, int c) {
    if (In(r, c)) _cells[r][c].tree = true;
  }
  void Clear(int r, int c) {
    if (In(r, c)) _cells[r][c] = Cell{};
  }
  void Rect(int r, int c, int h, int w, Sq kind, uint8_t quarters = kFull, uint8_t look = 0) {
    for (int i = r; i < r + h; ++i)
      for (int j = c; j < c + w; ++j) Put(i, j, kind, quarters, look);
  }
  // One brick quarter at tile (row, column), unless a stone or water square is there.
  void BrickTile(int row, int column) {
    const int r = row / 2, c = column / 2;
    if (!In(r, c) || row < 0 || column < 0) return;
    Cell& x = _cells[r][c];
    if (x.kind == Sq::Stone || x.kind == Sq::Water) return;
    x.kind = Sq::Brick;
    x.quarters |= static_cast<uint8_t>(1u << QuarterOf(row, column));
  }
  bool AreaEmpty(int r, int c, int h, int w) const {
    for (int i = r; i < r + h; ++i)
      for (int j = c; j < c + w; ++j)
        if (In(i, j) && (_cells[i][j].kind != Sq::Empty || Reserved(i, j))) return false;
    return true;
  }
  void MirrorLeftToRight() {
    for (int r = 0; r < N; ++r)
      for (int c = N / 2; c < N; ++c) {
        _cells[r][c] = _cells[r][N - 1 - c];
        _cells[r][c].quarters = MirrorQuarters(_cells[r][c].quarters);
      }
  }
  int Count(Sq kind) const {
    int n = 0;
    for (const auto& row : _cells)
      for (const Cell& x : row) n += x.kind == kind;
    return n;
  }
  // Tiles of brick, stone or water in square rows r0 to r1.
  int WallTiles(int r0, int r1) const {
    int n = 0;
    for (int r = r0; r <= r1; ++r)
      for (const Cell& x : _cells[r])
        n += x.kind == Sq::Brick ? __builtin_popcount(x.quarters) : x.kind == Sq::Empty ? 0 : 4;
    return n;
  }
  int Trees() const {
    int n = 0;
    for (const auto& row : _cells)
      for (const Cell& x : row) n += x.tree;
    return n;
  }

 private:
  std::array<std::array<Cell, N>, N> _cells{};
};

Sq Material(Random& rng, double stoneChance) {
  return Chance(rng, stoneChance) ? Sq::Stone : Sq::Brick;
}

// --- small shapes -------------------------------------------------------------------------

struct Shape {
  int h, w;
  std::vector<Pos> cells;
};

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      {2, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},          // block
      {1, 3, {{0, 0}, {0, 1}, {0, 2}}},                  // bar
      {3, 1, {{0, 0}, {1, 0}, {2, 0}}},                  // post
      {2, 2, {{0, 0}, {1, 0}, {1, 1}}},                  // corner
      {3, 3, {{0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}}},  // cross
      {1, 1, {{0, 0}}},                                  // dot
      {1, 4, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},          // long bar
      {2, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 1}}},          // tee
  };
  return shapes;
}

// Scatters up to `count` small shapes in the box, each with `margin` free squares around it.
void Scatter(Plan& p, Random& rng, int r0, int r1, int c0, int c1, int count, double stoneChance,
             int margin = 2, double treeChance = 0.0) {
  const auto& shapes = Shapes();
  for (int attempt = 0, placed = 0; attempt < count * 12 && placed < count; ++attempt) {
    const Shape& s = shapes[static_cast<size_t>(rng.Range(0, static_cast<int>(shapes.size()) - 1))];
    const int r = rng.Range(r0, std::max(r0, r1 - s.h + 1));
    const int c = rng.Range(c0, std::max(c0, c1 - s.w + 1));
    if (!p.AreaEmpty(r - margin, c - margin, s.h + 2 * margin, s.w + 2 * margin)) continue;
    const Sq kind = Material(rng, stoneChance);
    // Thin bars read as fences: half-brick along their length.
    uint8_t quarters = kFull;
    if (kind == Sq::Brick && Chance(rng, 0.3)) {
      if (s.h == 1) quarters = Chance(rng, 0.5) ? kTop : kBottom;
      if (s.w == 1) quarters = Chance(rng, 0.5) ? kLeft : kRight;
    }
    const bool tree = kind == Sq::Brick && Chance(rng, treeChance);
    for (Pos q : s.cells) {
      p.Put(r + q.r, c + q.c, kind, quarters);
      if (tree) p.Tree(r + q.r, c + q.c);
    }
    ++placed;
  }
}

// A loose grove of trees around a centre.
void Grove(Plan& p, Random& rng, int cr, int cc, double radius) {
  const int k = static_cast<int>(std::ceil(radius));
  for (int r = cr - k; r <= cr + k; ++r)
    for (int c = cc - k; c <= cc + k; ++c) {
      const double dr = r - cr, dc = c - cc;
      const double jitter = rng.Range(-30, 30) / 100.0;
      if (std::sqrt(dr * dr + dc * dc) <= radius + jitter && Plan::In(r, c) &&
          p.Kind(r, c) != Sq::Water && p.Kind(r, c) != Sq::Stone)
        p.Tree(r, c);
    }
}

// An irregular pond or lake of whole water squares.
void Lake(Plan& p, Random& rng, double cr, double cc, double rr, double rc, uint8_t look) {
  for (int r = static_cast<int>(cr - rr) - 1; r <= static_cast<int>(cr + rr) + 1; ++r)
    for (int c = static_cast<int>(cc - rc) - 1; c <= static_cast<int>(cc + rc) + 1; ++c) {
      const double dr = (r + 0.5 - cr) / rr, dc = (c + 0.5 - cc) / rc;
      const double jitter = rng.Range(-18, 18) / 100.0;
      if (dr * dr + dc * dc <= 1.0 + jitter) p.Water(r, c, look);
    }
}

void TreesAlongWater(Plan& p, Random& rng, double chance) {
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      if (p.Kind(r, c) == Sq::Water || p.Kind(r, c) == Sq::Stone) continue;
      bool shore = false;
      for (Pos d : {Pos{-1, 0}, Pos{1, 0}, Pos{0, -1}, Pos{0, 1}})
        shore |= Plan::In(r + d.r, c + d.c) && p.Kind(r + d.r, c + d.c) == Sq::Water;
      if (shore && Chance(rng, chance)) p.Tree(r, c);
    }
}

// --- layout families ----------------------------------------------------------------------
// d runs from 0 (level 1) to 1 (level 99).

// Open ground with short brick walls on a loose grid; the opening levels.
void Meadow(Plan& p, Random& rng, double d, int variant) {
  p.symmetric = true;
  const double stone = variant == 0 ? 0.0 : 0.04 + d;
  int row = 0;
  for (int r = 4; r <= 20; r += 4, ++row) {
    for (int c = 1 + (row % 2) * 2; c <= 10; c += 4) {
      if (!Chance(rng, 0.85)) continue;
      const Sq m = Material(rng, stone);
      switch (rng.Range(0, 5)) {
        case 0:
          p.Rect(r, c, 2, 2, m);
          break;
        case 1:
          p.Rect(r, c, 2, 3, m, kBottom | kTop);
          break;
        case 2:
          p.Rect(r, c, 1, 3, m);
          break;
        case 3:
          p.Rect(r, c, 3, 1, m, kRight);
          break;
        case 4:
          p.Rect(r, c, 2, 1, m);
          p.Rect(r + 1, c, 1, 3, m, kBottom);
          break;
        default:
          p.Rect(r, c + 1, 3, 1, m);
          p.Rect(r + 1, c, 1, 3, m);
      }
    }
  }
  // The centre line: a wall across the middle lane every other row of motifs.
  for (int r : {8, 16})
    if (Chance(rng, 0.8)) p.Rect(r, 12, 1, 2, Sq::Brick, rng.Range(0, 1) ? kFull : kBottom);
  if (variant >= 1)
    for (int g = 0; g < 3; ++g) Grove(p, rng, rng.Range(5, 21), rng.Range(1, 12), 1.2);
  if (variant == 2) {
    const uint8_t look = static_cast<uint8_t>(rng.Range(0, 1));
    p.Rect(11, 10, 5, 4, Sq::Empty);
    Lake(p, rng, 13.5, 14.0, 1.6, 2.8, look);
    TreesAlongWater(p, rng, 0.4);
  }
}

// A maze of brick on a 9 x 9 grid of two-square corridors.
void Labyrinth(Plan& p, Random& rng, double d, bool loose) {
  p.symmetric = loose || rng.Range(0, 2) != 0;
  const int rows = 9, cols = p.symmetric ? 5 : 9;
  bool right[9][9], down[9][9], seen[9][9] = {};
  for (auto& a : right) std::fill(std::begin(a), std::end(a), true);
  for (auto& a : down) std::fill(std::begin(a), std::end(a), true);
  std::vector<Pos> stack = {{rng.Range(0, rows - 1), rng.Range(0, cols - 1)}};
  seen[stack[0].r][stack[0].c] = true;
  while (!stack.empty()) {
    const Pos at = stack.back();
    Pos next[4];
    int n = 0;
    for (Pos dlt : {Pos{-1, 0}, Pos{1, 0}, Pos{0, -1}, Pos{0, 1}}) {
      const int r = at.r + dlt.r, c = at.c + dlt.c;
      if (r >= 0 && r < rows && c >= 0 && c < cols && !seen[r][c]) next[n++] = {r, c};
    }
    if (n == 0) {
      stack.pop_back();
      continue;
    }
    const Pos to = next[rng.Range(0, n - 1)];
    if (to.r != at.r)
      down[std::min(to.r, at.r)][to.c] = false;
    else
      right[to.r][std::min(to.c, at.c)] = false;
    seen[to.r][to.c] = true;
    stack.push_back(to);
  }
  // Loops make a maze fair: the fewer there are, the tighter the approaches.
  const double braid = loose ? 0.5 : 0.2 + 0.3 * (1.0 - d);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      if (right[i][j] && Chance(rng, braid)) right[i][j] = false;
      if (down[i][j] && Chance(rng, braid)) down[i][j] = false;
    }
  const bool thin = loose || Chance(rng, 0.35);
  const double stone = loose ? 0.0 : std::max(0.0, d * 0.55 - 0.05);
  const double pillarStone = loose ? 0.0 : std::min(1.0, d * 1.3);
  const int lastCol = p.symmetric ? 4 : 8;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j <= lastCol; ++j) {
      if (j < 8 && right[i][j]) {
        const Sq m = Material(rng, stone);
        p.Rect(3 * i + 1, 3 * j + 3, 2, 1, m, thin ? (j % 2 ? kRight : kLeft) : kFull);
      }
      if (i < 8 && down[i][j]) {
        const Sq m = Material(rng, stone);
        p.Rect(3 * i + 3, 3 * j + 1, 1, 2, m, thin ? kTop : kFull);
      }
    }
  // Pillars where walls meet.
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      const int r = 3 * i + 3, c = 3 * j + 3;
      const bool any = right[i][j] || right[i + 1][j] || down[i][j] || down[i][j + 1];
      if (any) p.Put(r, c, Material(rng, pillarStone));
    }
  // The maze ends in an open yard before the castle: a corridor leading straight down onto
  // it would be a chute from which every enemy fires on the castle where the player cannot
  // line up with it.
  p.Rect(21, 6, 4, 16, Sq::Empty);
  // Trees fill some dead ends.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j <= lastCol; ++j) {
      const int walls = (j == 0 || right[i][j - 1]) + (j == 8 || right[i][j]) +
                        (i == 0 || down[i - 1][j]) + (i == 8 || down[i][j]);
      if (walls >= 3 && Chance(rng, 0.45))
        for (int r = 0; r < 2; ++r)
          for (int c = 0; c < 2; ++c) p.Tree(3 * i + 1 + r, 3 * j + 1 + c);
    }
}

// A river across the board with a few crossings.
void River(Plan& p, Random& rng, double d, int variant) {
  p.symmetric = variant == 0 || Chance(rng, 0.4);
  const uint8_t look = static_cast<uint8_t>(rng.Range(0, 1));
  const int rivers = variant == 2 ? 2 : 1;
  int lastBridge = -1;
  for (int k = 0; k < rivers; ++k) {
    const int lo = rivers == 1 ? 8 : (k == 0 ? 6 : 16), hi = rivers == 1 ? 16 : (k == 0 ? 9 : 19);
    int y = rng.Range(lo, hi);
    int ys[N];
    for (int c = 0; c < N; ++c) {
      ys[c] = y;
      if (Chance(rng, 0.35)) y = std::clamp(y + (rng.Range(0, 1) ? 1 : -1), lo - 1, hi + 1);
    }
    if (p.symmetric)
      for (int c = N / 2; c < N; ++c) ys[c] = ys[N - 1 - c];
    const int thick = d > 0.55 && Chance(rng, 0.5) ? 3 : 2;
    for (int c = 0; c < N; ++c) p.Rect(ys[c], c, thick, 1, Sq::Water, kFull, look);
    // Crossings: fewer and narrower as the levels go on.
    int bridges = d < 0.3 ? 3 : d < 0.65 ? 2 : rng.Range(1, 2);
    if (variant == 0) bridges = 3;
    const int width = d < 0.45 ? 3 : 2;
    std::vector<int> at;
    if (p.symmetric) {
      if (bridges % 2 == 1) at.push_back(N / 2 - 1);  // the middle crossing, cols 13-14
      if (bridges >= 2) at.push_back(rng.Range(1, 8));
    } else {
      for (int b = 0; b < bridges; ++b) {
        const int lo2 = b * N / bridges, hi2 = (b + 1) * N / bridges - width;
        int c = rng.Range(lo2, std::max(lo2, hi2));
        if (k == 1 && std::abs(c - lastBridge) < 5) c = (c + N / 2) % (N - width);
        at.push_back(c);
      }
      lastBridge = at.empty() ? -1 : at.front();
    }
    for (int c0 : at) {
      const int w = (p.symmetric && c0 == N / 2 - 1) ? 2 : width;
      for (int c = c0; c < c0 + w; ++c)
        for (int r = ys[c] - 1; r <= ys[c] + thick; ++r)
          if (p.Kind(r, c) == Sq::Water) p.Clear(r, c);
      // Brick posts mark the bridge heads.
      for (int side : {c0 - 1, c0 + w}) {
        if (!Plan::In(0, side) || p.Kind(ys[side], side) != Sq::Water) continue;
        p.Brick(ys[side] - 1, side, side < c0 ? kRight : kLeft);
        p.Brick(ys[side] + thick, side, side < c0 ? kRight : kLeft);
      }
    }
  }
  TreesAlongWater(p, rng, 0.25 + 0.1 * variant);
  const double stone = 0.05 + 0.45 * d;
  const int cMax = p.symmetric ? 13 : 27;
  Scatter(p, rng, 3, 24, 0, cMax,
          p.symmetric ? 9 + static_cast<int>(6 * d) : 16 + static_cast<int>(10 * d), stone, 1,
          0.15);
}

// Lakes of the second water look, with islands and shore woods.
void Lakes(Plan& p, Random& rng, double d) {
  p.symmetric = Chance(rng, 0.3);
  const int cMax = p.symmetric ? 13 : 27;
  const int lakes = p.symmetric ? rng.Range(2, 3) : rng.Range(4, 6);
  for (int k = 0; k < lakes; ++k) {
    const double rr = rng.Range(12, 30) / 10.0, rc = rng.Range(15, 38) / 10.0;
    const double cr = rng.Range(6, 20) + 0.5, cc = rng.Range(2, cMax - 1) + 0.5;
    const uint8_t look = Chance(rng, 0.8) ? 1 : 0;
    Lake(p, rng, cr, cc, rr, rc, look);
    if (rr >= 2.2 && rc >= 2.2) {  // an island of trees
      const int r = static_cast<int>(cr), c = static_cast<int>(cc);
      p.Rect(r - 1, c - 1, 2, 2, Sq::Empty);
      for (int i = -1; i <= 0; ++i)
        for (int j = -1; j <= 0; ++j) p.Tree(r + i, c + j);
      if (Chance(rng, d)) p.Stone(r - 1, c - 1);
    }
  }
  TreesAlongWater(p, rng, 0.35);
  Scatter(p, rng, 3, 24, 0, cMax, (p.symmetric ? 7 : 14) + static_cast<int>(8 * d), 0.1 + 0.45 * d,
          1, 0.1);
}

// Walled pillboxes, open on one side, scattered over the field.
void Bunkers(Plan& p, Random& rng, double d) {
  p.symmetric = Chance(rng, 0.75);
  const int cMax = p.symmetric ? 13 : 27;
  const int count =
      (p.symmetric ? 3 : 6) + static_cast<int>(std::lround((p.symmetric ? 3 : 5) * d));
  for (int attempt = 0, placed = 0; attempt < 200 && placed < count; ++attempt) {
    const int s = rng.Range(3, 4);
    const int r = rng.Range(4, 21 - s), c = rng.Range(0, cMax - s + 1);
    if (!p.AreaEmpty(r - 2, c - 2, s + 4, s + 4)) continue;
    const bool stoneWalls = Chance(rng, 0.2 + 0.6 * d);
    const int open = rng.Range(0, 3);  // up, down, left, right
    for (int i = 0; i < s; ++i)
      for (int j = 0; j < s; ++j) {
        const bool edge = i == 0 || j == 0 || i == s - 1 || j == s - 1;
        const bool corner = (i == 0 || i == s - 1) && (j == 0 || j == s - 1);
        const bool mid = s == 3 ? (i == 1 || j == 1) : (i == 1 || i == 2 || j == 1 || j == 2);
        const bool gap = mid && ((open == 0 && i == 0) || (open == 1 && i == s - 1) ||
                                 (open == 2 && j == 0) || (open == 3 && j == s - 1));
        if (edge && !gap) {
          const bool st = stoneWalls || (corner && d > 0.15);
          p.Put(r + i, c + j, st ? Sq::Stone : Sq::Brick);
        } else if (!edge) {
          if (Chance(rng, 0.5)) p.Tree(r + i, c + j);
          if (Chance(rng, 0.4)) p.Brick(r + i, c + j, rng.Range(0, 1) ? kTop : kLeft);
        }
      }
    ++placed;
  }
  Scatter(p, rng, 4, 23, 0, cMax, p.symmetric ? 6 : 10, 0.1 + 0.3 * d, 1, 0.25);
}

// Blocks of buildings on a street grid, the main avenue running from the middle gate down
// to the castle.
void City(Plan& p, Random& rng, double d, bool open) {
  p.symmetric = open || Chance(rng, 0.6);
  const int blockCols[] = {0, 5, 10, 15, 20, 25};
  const int blockRows[] = {4, 9, 14, 19};
  for (int br : blockRows)
    for (int bc : blockCols) {
      if (p.symmetric && bc > 13) continue;
      const int h = 3, w = 3;
      const int roll = rng.Range(0, 99);
      const double stone = 0.1 + 0.7 * d;
      if (!open && roll < 8) continue;  // a square left open
      if (roll < 28) {                  // a park
        for (int i = 0; i < h; ++i)
          for (int j = 0; j < w; ++j)
            if (Chance(rng, 0.7)) p.Tree(br + i, bc + j);
        if (Chance(rng, 0.35)) p.Water(br + 1, bc + 1, Chance(rng, 0.5) ? 1 : 0);
      } else if (roll < 50) {  // a courtyard
        for (int i = 0; i < h; ++i)
          for (int j = 0; j < w; ++j)
            if (i != 1 || j != 1) p.Brick(br + i, bc + j, kFull);
        p.Tree(br + 1, bc + 1);
        const int door = rng.Range(0, 3);
        const Pos doors[4] = {{0, 1}, {2, 1}, {1, 0}, {1, 2}};
        p.Brick(br + doors[door].r, bc + doors[door].c, door < 2 ? kLeft : kTop);
      } else if (roll < 78) {  // a brick house
        p.Rect(br, bc, h, w, Sq::Brick);
        // Chipped corners read as separate houses.
        if (Chance(rng, 0.5)) p.Brick(br, bc, 0x8);
        if (Chance(rng, 0.5)) p.Brick(br, bc + w - 1, 0x4);
        if (Chance(rng, 0.5)) p.Brick(br + h - 1, bc, 0x2);
        if (Chance(rng, 0.5)) p.Brick(br + h - 1, bc + w - 1, 0x1);
        if (!open && Chance(rng, stone)) p.Stone(br + 1, bc + 1);
      } else {  // a keep: stone corners, brick between
        p.Rect(br, bc, h, w, Sq::Brick);
        for (int i : {0, h - 1})
          for (int j : {0, w - 1})
            if (!open) p.Put(br + i, bc + j, Material(rng, 0.3 + stone));
      }
    }
  // Low walls at the street corners near the castle.
  p.Rect(23, 6, 1, 2, Sq::Brick, kBottom);
  p.Rect(23, 11, 1, 2, Sq::Brick, open ? kBottom : kFull);
}

// Woods with hedges and the odd stone hidden under the leaves.
void Forest(Plan& p, Random& rng, double d) {
  p.symmetric = Chance(rng, 0.4);
  const int cMax = p.symmetric ? 13 : 27;
  const int groves = p.symmetric ? rng.Range(5, 7) : rng.Range(9, 13);
  for (int g = 0; g < groves; ++g)
    Grove(p, rng, rng.Range(3, 23), rng.Range(0, cMax), rng.Range(15, 32) / 10.0);
  if (Chance(rng, 0.7)) {
    const double cr = rng.Range(8, 18), cc = rng.Range(3, cMax - 3);
    Lake(p, rng, cr, cc, 1.3, 2.0, 0);
  }
  for (int r = 3; r < 25; ++r)
    for (int c = 0; c <= cMax; ++c) {
      Cell& x = p.At(r, c);
      if (!x.tree || x.kind != Sq::Empty) continue;
      if (Chance(rng, 0.08 + 0.25 * d))
        p.Put(r, c, Chance(rng, 0.15 + 0.4 * d) ? Sq::Stone : Sq::Brick,
              static_cast<uint8_t>(rng.Range(1, 15)));
    }
  Scatter(p, rng, 3, 24, 0, cMax, (p.symmetric ? 4 : 8) + static_cast<int>(6 * d), 0.1 + 0.4 * d,
          1);
}

// Long wall lines across the board, crossed only at a few gaps that shift from line to line.
void Trenches(Plan& p, Random& rng, double d) {
  p.symmetric = Chance(rng, 0.45);
  const int lines = d < 0.5 ? 3 : 4;
  const int first = 6, last = 21;
  const uint8_t thin = Chance(rng, 0.5) ? kBottom : kFull;
  const bool thick = thin == kFull && Chance(rng, 0.6);
  const int width = d < 0.4 ? 3 : 2;
  for (int k = 0; k < lines; ++k) {
    const int r = first + k * (last - first) / (lines - 1);
    std::vector<bool> open(N, false);
    if (p.symmetric) {
      // Centre crossings on odd lines, side crossings on even ones.
      if (k % 2 == 1) open[13] = open[14] = true;
      const int side = k % 2 == 1 ? (d < 0.5 ? 1 : 0) : 1;
      for (int g = 0; g < side; ++g) {
        const int c = rng.Range(1, 11 - width);
        for (int j = c; j < c + width; ++j) open[j] = true;
      }
    } else {
      const int gaps = d < 0.35 ? 3 : d < 0.7 ? 2 : 1 + k % 2;
      // Gaps of successive lines sit on opposite sides, so the way through winds.
      const bool flip = k % 2 == 1;
      for (int g = 0; g < gaps; ++g) {
        const int lo = g * N / gaps, hi = (g + 1) * N / gaps - width;
        int c = rng.Range(lo, std::max(lo, hi));
        if (gaps == 1) c = flip ? rng.Range(18, N - width) : rng.Range(0, 9);
        for (int j = c; j < c + width; ++j) open[j] = true;
      }
    }
    int c = 0;
    while (c < N) {
      const int len = rng.Range(2, 5);
      const Sq m = Material(rng, 0.05 + 0.65 * d);
      for (int j = c; j < std::min(N, c + len); ++j) {
        if (open[j]) continue;
        p.Put(r, j, m, m == Sq::Brick ? thin : kFull);
        // A parapet of sandbags behind brick stretches.
        if (m == Sq::Brick && thick) p.Brick(r + 1, j, kTop);
      }
      c += len;
    }
    // Bunkers behind some stretches of the line.
    for (int j = 1; j < N - 2; ++j)
      if (!open[j] && !open[j + 1] && !open[j - 1] && Chance(rng, 0.04 + 0.06 * d)) {
        p.Rect(r + 1, j, 1, 2, Sq::Brick, kTop);
        j += 3;
      }
  }
  for (int g = 0; g < (p.symmetric ? 3 : 5); ++g)
    Grove(p, rng, rng.Range(3, 23), rng.Range(0, p.symmetric ? 13 : 27), 1.1);
  Scatter(p, rng, 3, 24, 0, p.symmetric ? 13 : 27, p.symmetric ? 5 : 9, 0.2 + 0.4 * d, 1);
}

// A diamond lattice of thin diagonal brick walls, stone where the diagonals cross.
void Lattice(Plan& p, Random& rng, double d) {
  p.symmetric = true;
  const int period = Chance(rng, 0.5) ? 12 : 16;  // in tiles
  const int offset = rng.Range(0, period / 2 - 1) * 2;
  const double gap = 0.3 - 0.18 * d;
  const uint64_t salt = static_cast<uint64_t>(rng.Range(0, 1 << 20));
  auto keep = [&](int line, int along, int dir) {
    Random segment(salt * 1000003u + static_cast<uint64_t>((line * 64 + along) * 2 + dir));
    return !Chance(segment, gap);
  };
  std::vector<Pos> crossings;
  for (int row = 8; row < 48; ++row)
    for (int col = 0; col < 28; ++col) {
      const int a = row + col + offset, b = row - col + 10 * period + offset;
      const bool onA = a % period == 0, onB = b % period == 0;
      if (onA && onB) crossings.push_back({row / 2, col / 2});
      // Each stretch between two crossings is kept or dropped as a whole.
      if (onA && keep(a / period, b / period, 0)) {
        p.BrickTile(row, col);
        p.BrickTile(row + 1, col);
      }
      if (onB && keep(b / period, a / period, 1)) {
        p.BrickTile(row, col);
        p.BrickTile(row + 1, col);
      }
    }
  for (Pos x : crossings)
    if (Chance(rng, 0.15 + 0.75 * d)) p.Stone(x.r, x.c);
  // Gardens inside the diamonds.
  for (int g = 0; g < 3; ++g) Grove(p, rng, rng.Range(6, 22), rng.Range(1, 12), 0.9);
  if (d > 0.3 && Chance(rng, 0.6)) Lake(p, rng, 14.0, 14.0, 1.4, 1.4, 1);
}

// Ridges of brick rock grown by a cellular rule, stone deep inside the rock, and winding
// passes cut down from the spawns.
void Ridges(Plan& p, Random& rng, double d) {
  p.symmetric = Chance(rng, 0.3);
  const int r0 = 4, r1 = 23;
  std::array<std::array<bool, N>, N> rock{}, next{};
  for (int r = r0; r <= r1; ++r)
    for (int c = 0; c < N; ++c) rock[r][c] = Chance(rng, 0.5 + 0.08 * d);
  // The side edges count as rock, so the ridges lean against the border.
  auto around = [&](int r, int c) {
    int n = 0;
    for (int i = -1; i <= 1; ++i)
      for (int j = -1; j <= 1; ++j) {
        if (!i && !j) continue;
        const int rr = r + i, cc = c + j;
        if (cc < 0 || cc >= N)
          ++n;
        else if (rr >= 0 && rr < N)
          n += rock[rr][cc];
      }
    return n;
  };
  for (int it = 0; it < 4; ++it) {
    for (int r = 0; r < N; ++r)
      for (int c = 0; c < N; ++c)
        next[r][c] = r >= r0 && r <= r1 && (rock[r][c] ? around(r, c) >= 4 : around(r, c) >= 5);
    rock = next;
  }
  // Passes wind down from each spawn, so there is always a way between the ridges.
  for (int start : {1, 13, 25}) {
    int c = start;
    for (int r = r0 - 1; r <= r1 + 1; ++r) {
      for (int j = c; j < c + 2; ++j) rock[r][j] = false;
      if (Chance(rng, 0.4)) {
        const int nc = std::clamp(c + (rng.Range(0, 1) ? 1 : -1), 0, N - 2);
        for (int j = std::min(c, nc); j < std::max(c, nc) + 2; ++j) rock[r][j] = false;
        c = nc;
      }
    }
  }
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      if (!rock[r][c]) continue;
      const int n = around(r, c);
      if (n == 8 && Chance(rng, 0.15 + 0.75 * d))
        p.Stone(r, c);
      else if (n <= 4)
        p.Brick(r, c, static_cast<uint8_t>(Chance(rng, 0.5) ? kFull : rng.Range(1, 15)));
      else
        p.Brick(r, c);
    }
  // Pools in the hollows, moss on the rock.
  for (int k = 0; k < 4; ++k) {
    const int r = rng.Range(5, 21), c = rng.Range(2, 24);
    if (p.AreaEmpty(r - 1, c - 1, 4, 4)) p.Rect(r, c, 2, 2, Sq::Water, kFull, 1);
  }
  for (int r = 3; r < 25; ++r)
    for (int c = 0; c < N; ++c)
      if (p.Kind(r, c) == Sq::Brick && Chance(rng, 0.1)) p.Tree(r, c);
}

// Concentric walls around the middle of the board, with gates.
void Arena(Plan& p, Random& rng, double d) {
  p.symmetric = true;
  const int rings[] = {3, 6, 9};
  for (int k = 0; k < 3; ++k) {
    const int h = rings[k];
    const int top = 13 - h, bottom = 14 + h, left = 13 - h;
    const double stone = k == 0 ? 0.2 + 0.7 * d : k == 1 ? 0.1 + 0.5 * d : 0.05 + 0.3 * d;
    const Sq m = Material(rng, stone);
    const uint8_t q = Chance(rng, 0.4) ? (k == 2 ? kBottom : kTop) : kFull;
    for (int c = left; c <= 13; ++c) {
      p.Put(top, c, m, m == Sq::Brick ? q : kFull);
      p.Put(bottom, c, m, m == Sq::Brick ? q : kFull);
    }
    for (int r = top; r <= bottom; ++r) p.Put(r, left, m);
    // Gates: the top gate of each ring alternates between the middle and the sides, so the
    // way in winds.
    const bool middleTop = (k % 2) == 0;
    if (middleTop || d < 0.3)
      for (int c = 12; c <= 13; ++c) p.Clear(top, c);
    if (!middleTop || d < 0.3) {
      const int c = left + 1 + rng.Range(0, std::max(0, 13 - left - 4));
      p.Clear(top, c);
      p.Clear(top, c + 1);
    }
    const int gr = top + 1 + rng.Range(0, std::max(0, bottom - top - 3));
    if (d < 0.6 || k != 1) {
      p.Clear(gr, left);
      p.Clear(gr + 1, left);
    }
    // The outer ring's bottom opens onto the castle's yard: a gate there in the middle
    // would let every enemy inside fire straight down on the castle.
    if (k != 2 && (!middleTop || d < 0.5))
      for (int c = 12; c <= 13; ++c) p.Clear(bottom, c);
    else {
      const int c = left + 1 + rng.Range(0, std::max(0, 13 - left - 4));
      p.Clear(bottom, c);
      p.Clear(bottom, c + 1);
    }
    // Stone bastions at the corners of the outer rings.
    if (k > 0 && Chance(rng, 0.3 + 0.6 * d)) {
      p.Stone(top, left);
      p.Stone(bottom, left);
    }
  }
  // The core: a garden or a pool.
  if (Chance(rng, 0.5)) {
    for (int r = 11; r <= 16; ++r)
      for (int c = 11; c <= 13; ++c) p.Tree(r, c);
  } else {
    p.Rect(13, 12, 2, 2, Sq::Water, kFull, static_cast<uint8_t>(rng.Range(0, 1)));
    p.Tree(11, 12);
    p.Tree(16, 12);
  }
  Scatter(p, rng, 5, 22, 0, 13, 4, 0.3 * d, 1, 0.4);
}

// A field of studs two squares apart: every lane is exactly one tank wide.
void Studs(Plan& p, Random& rng, double d) {
  p.symmetric = Chance(rng, 0.6);
  const int cMax = p.symmetric ? 13 : 27;
  const bool stagger = Chance(rng, 0.5);
  const int cOff = rng.Range(0, 2);
  int row = 0;
  for (int r = 4; r <= 22; r += 3, ++row) {
    for (int c = (cOff + (stagger && row % 2 ? 1 : 0)) % 3; c <= cMax; c += 3) {
      if (Chance(rng, 0.12)) continue;
      p.Put(r, c, Material(rng, 0.15 + 0.6 * d));
      // Brick links between studs make short walls.
      if (Chance(rng, 0.25)) p.Rect(r, c + 1, 1, 2, Sq::Brick, Chance(rng, 0.5) ? kTop : kFull);
      if (Chance(rng, 0.12)) p.Rect(r + 1, c, 2, 1, Sq::Brick, kLeft);
    }
  }
  for (int g = 0; g < 4; ++g) Grove(p, rng, rng.Range(5, 21), rng.Range(0, cMax), 1.3);
  if (Chance(rng, 0.5)) {
    const int r = rng.Range(8, 18), c = rng.Range(2, cMax - 3);
    p.Rect(r, c, 2, 2, Sq::Water, kFull, static_cast<uint8_t>(rng.Range(0, 1)));
  }
}

// Mostly water, crossed by causeways.
void Islands(Plan& p, Random& rng, double d) {
  p.symmetric = Chance(rng, 0.5);
  const int cMax = p.symmetric ? 13 : 27;
  const uint8_t look = Chance(rng, 0.7) ? 1 : 0;
  // Ragged banks: each column's shore moves by at most a square from the last.
  int top = rng.Range(6, 8), bottom = rng.Range(18, 20);
  for (int c = 0; c < N; ++c) {
    p.Rect(top, c, bottom - top + 1, 1, Sq::Water, kFull, look);
    if (Chance(rng, 0.45)) top = std::clamp(top + (rng.Range(0, 1) ? 1 : -1), 5, 9);
    if (Chance(rng, 0.45)) bottom = std::clamp(bottom + (rng.Range(0, 1) ? 1 : -1), 17, 21);
  }
  // Winding causeways from the top bank to the bottom bank.
  // Causeways three squares wide: narrower ones that wind stop the enemies' two-tile steps
  // on the far bank, from where they shoot across the water at a player who cannot reach
  // them.
  const int ways = p.symmetric ? 2 : (d < 0.5 ? 4 : 3);
  const int width = 3;
  for (int w = 0; w < ways; ++w) {
    // A lone causeway on a half runs down the middle of it, not along the border.
    const int lo = ways == 1 ? 4 : w * (cMax + 1) / ways;
    const int hi = ways == 1 ? 8 : (w + 1) * (cMax + 1) / ways - width;
    int c = rng.Range(lo, std::max(lo, hi));
    for (int r = 4; r <= 22; ++r) {
      p.Rect(r, c, 1, width, Sq::Empty);
      if (Chance(rng, 0.45)) {
        const int nc = std::clamp(c + (rng.Range(0, 1) ? 1 : -1), 0, cMax - width + 1);
        p.Rect(r, std::min(c, nc), 1, width + 1, Sq::Empty);
        c = nc;
      }
    }
  }
  // Piers reach out from the banks.
  for (int k = 0; k < 4; ++k) {
    const int c = rng.Range(0, cMax - 1), len = rng.Range(2, 4);
    const bool fromTop = Chance(rng, 0.5);
    for (int i = 0; i < len; ++i) {
      const int r = fromTop ? 5 + i : 21 - i;
      if (p.Kind(r, c) == Sq::Water) p.Rect(r, c, 1, 2, Sq::Empty);
    }
  }
  // Wooded islands.
  for (int k = 0; k < (p.symmetric ? 3 : 5) + static_cast<int>(3 * d); ++k) {
    const double cr = rng.Range(9, 17) + 0.5, cc = rng.Range(2, cMax - 2) + 0.5;
    const double rr = rng.Range(12, 20) / 10.0, rc = rng.Range(12, 26) / 10.0;
    // A stone marker stands on islands only, never on a causeway.
    const bool offshore = p.Kind(static_cast<int>(cr), static_cast<int>(cc)) == Sq::Water;
    for (int r = static_cast<int>(cr - rr); r <= static_cast<int>(cr + rr); ++r)
      for (int c = static_cast<int>(cc - rc); c <= static_cast<int>(cc + rc); ++c) {
        const double dr = (r + 0.5 - cr) / rr, dc = (c + 0.5 - cc) / rc;
        if (dr * dr + dc * dc > 1.0 || p.Kind(r, c) != Sq::Water) continue;
        p.Clear(r, c);
        if (Chance(rng, 0.75)) p.Tree(r, c);
      }
    if (offshore && Chance(rng, d)) p.Stone(static_cast<int>(cr), static_cast<int>(cc));
  }
  // Forts on the banks, wrecks on the causeways.
  Scatter(p, rng, 2, 6, 0, cMax, 3, 0.3 * d, 1);
  Scatter(p, rng, 20, 24, 0, cMax, 3, 0.3 * d, 1);
  for (int r = 5; r <= 21; ++r)
    for (int c = 0; c <= cMax; ++c)
      if (p.Kind(r, c) == Sq::Empty && !p.At(r, c).tree && Chance(rng, 0.03 + 0.06 * d))
        p.Brick(r, c, static_cast<uint8_t>(rng.Range(1, 15)));
}

// The milestone levels, each a set piece. Variant 0: a walled citadel around the castle and
// the player; 1: a star fort of diagonal walls behind a moat; 2: nested baileys; 3: the
// enemy's stronghold along the top. The last level combines the baileys and the stronghold.
void Citadel(Plan& p, Random& rng, double d) {
  const int top = 17 + rng.Range(0, 1), left = 3 + rng.Range(0, 1);
  const double stone = 0.1 + 0.6 * d;
  // A curtain two squares thick: a brick face over a mixed core.
  for (int c = left; c <= 13; ++c) {
    p.Brick(top, c, kBottom);
    p.Put(top + 1, c, Material(rng, stone));
  }
  for (int r = top; r < N; ++r) {
    p.Brick(r, left, kRight);
    p.Put(r, left + 1, Material(rng, stone * 0.7));
  }
  p.Rect(top - 1, left - 1, 3, 3, Sq::Stone);  // the corner tower
  const int gate = left + 4 + rng.Range(0, 2);
  p.Rect(top - 1, gate - 1, 3, 1, Sq::Stone);  // gate towers
  p.Rect(top - 1, gate + 2, 3, 1, Sq::Stone);
  p.Rect(top, gate, 2, 2, Sq::Empty);
  if (d < 0.5) p.Rect(top, 12, 2, 2, Sq::Empty);
  const int sideGate = top + 3 + rng.Range(0, 2);
  p.Rect(sideGate, left, 2, 2, Sq::Empty);
  // Inside: a brick screen before the castle and a yard of trees.
  p.Rect(top + 4, 12, 1, 2, Sq::Brick, kBottom);
  Grove(p, rng, top + 4, left + 4, 1.0);
  if (d > 0.3) {  // a moat before the curtain, crossed in front of the gate
    const uint8_t look = static_cast<uint8_t>(rng.Range(0, 1));
    for (int c = 0; c <= 13; ++c)
      if (std::abs(c - gate - 0.5) > 2 && (d >= 0.5 || c < 11)) p.Water(top - 3, c, look);
  }
  const int front = 9 + rng.Range(0, 2);
  for (int c = 0; c <= 13; ++c)
    if (c % 5 != 2 && c % 5 != 3) p.Put(front, c, Material(rng, stone * 0.6), kBottom);
  for (int g = 0; g < 3; ++g) Grove(p, rng, rng.Range(4, 13), rng.Range(0, 12), 1.2);
}

void StarFort(Plan& p, Random& rng, double d) {
  // Diagonal walls from a vertex above the castle down to the bottom edge.
  const int apex = 30 + 2 * rng.Range(0, 2);  // tile row of the vertex
  const int gateAt = 4 + rng.Range(0, 3);     // along the wall, in squares
  for (int k = 0; apex + k < kMapSize; ++k) {
    const int row = apex + k, col = 27 - k;
    if (col < 0) break;
    if (k / 2 >= gateAt && k / 2 < gateAt + 3) continue;
    p.BrickTile(row, col);
    p.BrickTile(row, col - 1);
  }
  p.Rect(apex / 2 - 1, 13, 2, 1, Sq::Stone);  // the bastion at the vertex
  const int mid = apex / 2 + 6;
  p.Stone(mid, 13 - 6 - 1);
  // An outer moat along a parallel diagonal, crossed before the gate.
  const uint8_t look = static_cast<uint8_t>(rng.Range(0, 1));
  for (int k = 0; k < 14; ++k) {
    const int r = apex / 2 - 4 + k, c = 13 - k;
    if (r >= N || c < 0) break;
    if (k >= gateAt - 1 && k < gateAt + 4) continue;
    if (d < 0.25 && k % 4 == 3) continue;
    p.Water(r, c, look);
    p.Water(r, c - 1, look);
  }
  // The field before the fort.
  Scatter(p, rng, 3, 12, 0, 13, 5 + static_cast<int>(4 * d), 0.1 + 0.5 * d, 1, 0.3);
  for (int g = 0; g < 3; ++g) Grove(p, rng, rng.Range(4, 14), rng.Range(0, 12), 1.3);
}

void Baileys(Plan& p, Random& rng, double d) {
  const int tops[] = {21, 17, 13}, lefts[] = {7, 4, 1};
  for (int k = 0; k < 3; ++k) {
    const double stone = k == 0 ? 0.1 + 0.5 * d : 0.05 + 0.4 * d;
    const uint8_t q = k == 2 ? kBottom : kFull;
    for (int c = lefts[k]; c <= 13; ++c) p.Put(tops[k], c, Material(rng, stone), q);
    for (int r = tops[k]; r < N; ++r) p.Put(r, lefts[k], Material(rng, stone), q);
    p.Stone(tops[k], lefts[k]);
    // Gates alternate between the middle and the flanks.
    if (k % 2 == 0) {
      p.Clear(tops[k], 12);
      p.Clear(tops[k], 13);
    } else {
      const int c = lefts[k] + 2 + rng.Range(0, 2);
      p.Clear(tops[k], c);
      p.Clear(tops[k], c + 1);
    }
    const int gr = tops[k] + 2 + rng.Range(0, 2);
    if (gr + 1 < N) {
      p.Clear(gr, lefts[k]);
      p.Clear(gr + 1, lefts[k]);
    }
  }
  for (int g = 0; g < 3; ++g) Grove(p, rng, rng.Range(4, 11), rng.Range(0, 12), 1.2);
  Scatter(p, rng, 4, 11, 0, 13, 3, 0.3 * d, 1);
}

void Stronghold(Plan& p, Random& rng, double d, bool field) {
  const int wall = 6 + rng.Range(0, 1);
  for (int c = 0; c <= 13; ++c) p.Put(wall, c, Material(rng, 0.3 + 0.5 * d));
  for (int c : {0, 12}) p.Clear(wall, c + 1), p.Clear(wall, c + 2);  // under the spawns
  p.Clear(wall, 13);
  for (int c : {4, 9}) p.Rect(wall - 1, c, 2, 2, Sq::Stone);  // towers
  // Barracks in the enemy yard, a no-man's land of woods and rubble below.
  p.Rect(3, 5, 2, 3, Sq::Brick, kTop | kBottom);
  p.Rect(3, 9, 1, 2, Sq::Brick);
  if (!field) return;
  for (int g = 0; g < 4; ++g) Grove(p, rng, rng.Range(10, 20), rng.Range(0, 12), 1.3);
  Scatter(p, rng, 9, 22, 0, 13, 6 + static_cast<int>(4 * d), 0.1 + 0.4 * d, 1);
}

void Fortress(Plan& p, Random& rng, double d, int milestone) {
  p.symmetric = true;
  if (milestone >= 9) {
    Baileys(p, rng, d);
    Stronghold(p, rng, d, false);
    return;
  }
  switch (milestone % 4) {
    case 0:
      Citadel(p, rng, d);
      break;
    case 1:
      StarFort(p, rng, d);
      break;
    case 2:
      Baileys(p, rng, d);
      break;
    default:
      Stronghold(p, rng, d, true);
  }
}

// --- the castle's defences -------------------------------------------------------------------
// How hard a board is to hold is its grade. At 0 the castle sits deep in brick behind stone
// bastions with cover in the field to fight from. Up to grade 7 those defences thin out; from
// grade 8 the board gains works that turn on the defender instead: a chute walled in brick,
// then stone, that leads the middle of the field straight down onto the castle's roof (a
// player must hold its mouth, since stone lets no shot in from the side); moats on the flanks
// that keep the player from the corners while the enemies above fire across the water;
// channels down both flanks that bring the side gates' tanks to the bottom rows and onto the
// castle's sides; then a chute two tanks wide; and at the top a long chute of brick, one
// tank wide and then two (and then with the channels in stone), from just below the middle
// gate to the castle's roof, down which that gate's tanks come straight at it: a player who
// gets there first can shoot into it through its sides. Nothing is swept away: the castle
// keeps its own brick ring, the family its field but for at most a quarter thinned, and every
// board its walls (KeepWalls).

constexpr int kHardestGrade = 18;

struct Defences {
  bool stoneCap;       // stone across the top of the surround: no shot from above gets in
  int surroundHalves;  // brick rings outside the castle's own, in half squares (0 to 4)
  Sq bastion;          // on the bottom rows beside the castle; Empty when none
  Sq baffle;           // across the middle gate's lane
  int cover;           // short walls scattered before the castle
  Sq chute;            // the walls of the chute onto the castle's roof; Empty when none
  bool wideChute;      // two tanks wide instead of one: every tank in it fires on the castle
  bool sealedChute;    // the chute's walls reach the castle's roof: no shot across its mouth
  bool funnel;         // diagonal walls lead the middle of the field into the chute
  bool moats;          // water across both flanks of the yard
  Sq channels;         // walls of the channels down the flanks; Empty when none
  double thinning;     // share of the field's walls taken away (at most a quarter)
  int chuteTop = 15;   // the chute's first row; just below the middle gate for a long chute
};

Defences DefencesOf(int grade) {
  constexpr Sq E = Sq::Empty, B = Sq::Brick, S = Sq::Stone;
  static const Defences table[kHardestGrade + 1] = {
      {true, 4, S, S, 6, E, false, false, false, false, E, 0.0},      // 0
      {false, 4, S, S, 6, E, false, false, false, false, E, 0.0},     // 1
      {false, 4, S, S, 5, E, false, false, false, false, E, 0.0},     // 2
      {false, 3, S, S, 4, E, false, false, false, false, E, 0.0},     // 3
      {false, 3, B, S, 3, E, false, false, false, false, E, 0.0},     // 4
      {false, 2, B, S, 2, E, false, false, false, false, E, 0.0},     // 5
      {false, 2, B, B, 1, E, false, false, false, false, E, 0.0},     // 6
      {false, 1, B, B, 0, E, false, false, false, false, E, 0.0},     // 7
      {false, 0, E, B, 0, S, false, false, false, true, E, 0.0},      // 8
      {false, 1, E, B, 0, B, false, false, false, false, E, 0.0},     // 9
      {false, 0, E, B, 0, S, false, false, false, false, E, 0.0},     // 10
      {false, 0, E, B, 0, S, false, false, false, false, B, 0.0},     // 11
      {false, 0, E, B, 0, S, false, false, false, true, S, 0.1},      // 12
      {false, 0, E, B, 0, S, false, false, false, false, S, 0.1},     // 13
      {false, 0, E, B, 0, S, true, true, false, false, S, 0.25},      // 14
      {false, 0, E, B, 0, S, true, true, true, false, S, 0.25},       // 15
      {false, 0, E, B, 0, B, false, false, false, false, B, 0.0, 3},  // 16
      {false, 0, E, B, 0, B, true, false, false, false, B, 0.0, 3},   // 17
      {false, 0, E, B, 0, B, true, false, false, false, S, 0.0, 3},   // 18
  };
  return table[std::clamp(grade, 0, kHardestGrade)];
}

// The grade of every level. The plan is a win rate for a new player (the bot's novice
// setting) of about 88 % over the first stage, falling 7 points a stage to about 25 % in the
// last, each stage falling 20 points from its first level to its last and opening easier
// than the one before it closed. Every level's board was played at every grade by both
// bots over seeds 1-32, each level's wins by grade smoothed (a fitted falling curve and the
// neighbouring grades), and the grade nearest the plan taken wherever the full bot is
// expected to win at least 52 % of its battles (85 % on levels 1-20). Levels 51-55 (twenty
// basic tanks each) stay above the plan at the hardest grade, so levels 56-60 fall from
// them gently. Level 1 keeps grade 1, its look from the start. Levels 20 and 51 were set
// afterwards, when seeds 2001-2100 showed the third and the sixth stage opening no easier
// than the one before closed (level 21 is hard at any grade, level 50 at its hardest wins
// 79 %). The last stage was set again on seeds 4001-4300, 5001-5100 and 6001-6100 with
// grades 16-18 added, when it still won the novice a third of its battles: level 93's
// trenches kept every tank off the castle below grade 16. The figures are checked on seeds
// never used to choose them; a change to a family's layout changes how hard its grades play:
// measure again after one (map_generator --grade G writes every level at one grade).
constexpr int kGrades[kLevels] = {
    1,  0,  3,  0,  0,  2,  2,  11, 6,  5,   // 1-10
    0,  0,  1,  0,  4,  3,  4,  0,  8,  13,  // 11-20
    0,  4,  2,  6,  8,  10, 9,  8,  6,  6,   // 21-30
    1,  0,  2,  1,  14, 4,  6,  6,  15, 9,   // 31-40
    0,  13, 15, 9,  11, 5,  7,  13, 10, 15,  // 41-50
    13, 15, 15, 15, 14, 6,  7,  7,  10, 15,  // 51-60
    2,  7,  13, 10, 10, 15, 12, 13, 15, 15,  // 61-70
    9,  13, 9,  10, 15, 11, 10, 13, 15, 11,  // 71-80
    7,  15, 13, 11, 13, 13, 7,  15, 15, 14,  // 81-90
    6,  10, 17, 18, 16, 16, 17, 17, 15,      // 91-99
};

// A square of the plan that the defences may fill: inside the board and not kept clear.
void Defend(Plan& p, int r, int c, Sq kind, uint8_t quarters = kFull) {
  if (!Plan::In(r, c) || Reserved(r, c)) return;
  p.Put(r, c, kind, quarters);
  p.At(r, c).tree = false;
}

// Whether a shot down the middle gate's lane (tile columns 27 and 28) meets brick or stone
// before the castle's yard.
bool GateLaneCovered(const Plan& p) {
  for (int r = 3; r < kCastleYardTop / 2; ++r) {
    for (int c : {13, 14}) {
      const Cell& x = p.At(r, c);
      if (x.kind == Sq::Stone) return true;
      if (x.kind == Sq::Brick && (x.quarters & (c == 13 ? 0xA : 0x5))) return true;
    }
  }
  return false;
}

void CastleWorks(Plan& p, const Defences& d) {
  // The player's start (squares 25-26, columns 9-11) stays open above, so the tank can
  // drive out of it straight up; the start itself covers the castle's left. A half ring
  // keeps the halves nearer the castle.
  auto ring = [&](int top, int right, int left, bool whole) {
    for (int c = 12; c <= right; ++c) Defend(p, top, c, Sq::Brick, whole ? kFull : kBottom);
    for (int r = top + 1; r <= 27; ++r) Defend(p, r, right, Sq::Brick, whole ? kFull : kLeft);
    Defend(p, 27, left, Sq::Brick, whole ? kFull : kRight);
  };
  if (d.surroundHalves >= 1) ring(24, 16, 11, d.surroundHalves >= 2);
  if (d.surroundHalves >= 3) ring(23, 17, 10, d.surroundHalves >= 4);
  if (d.stoneCap)
    for (int c = 12; c <= 15; ++c) Defend(p, 24, c, Sq::Stone);
  // Bastions on the bottom rows keep fire along them from across the board off the castle's
  // sides. On the left the player's start leaves the two rows above the bottom open to the
  // castle's ring; the bastion covers them too.
  if (d.bastion != Sq::Empty)
    for (int r : {26, 27})
      for (int c : {8, 19}) Defend(p, r, c, d.bastion);
  // Nothing fired straight down from the middle gate reaches the castle unopposed.
  if (!GateLaneCovered(p)) {
    int row = -1;
    // Above the chute when there is one: nothing slows the way down it.
    static constexpr int kRows[] = {20, 18, 16, 14, 12, 10, 8};
    for (int r : d.chute != Sq::Empty ? std::vector<int>{12, 10, 8, 6}
                                      : std::vector<int>(std::begin(kRows), std::end(kRows)))
      if (p.Empty(r, 13) && p.Empty(r, 14) && p.Empty(r + 1, 13) && p.Empty(r + 1, 14)) {
        row = r;
        break;
      }
    if (row < 0) row = d.chute != Sq::Empty ? 12 : 20;
    Defend(p, row, 13, d.baffle);
    Defend(p, row, 14, d.baffle);
  }
}

// Cover in the field before the castle: short brick walls the player can fight from (on the
// left half of a mirrored map).
void FieldCover(Plan& p, Random& rng, const Defences& d) {
  if (d.cover > 0) Scatter(p, rng, 15, 22, 2, p.symmetric ? 12 : 25, d.cover, 0.0, 1);
}

// Takes away a share of the field's walls, from a stream of its own so the rest of the
// board is the same at every grade.
void Thin(Plan& p, int level, double share) {
  if (share <= 0.0) return;
  Random rng(0x7468696eull * 131u + static_cast<uint64_t>(level));
  const int cMax = p.symmetric ? N / 2 - 1 : N - 1;
  for (int r = 3; r < 25; ++r)
    for (int c = 0; c <= cMax; ++c) {
      const Sq k = p.Kind(r, c);
      if ((k == Sq::Brick || k == Sq::Stone) && Chance(rng, share)) p.Clear(r, c);
    }
}

// --- finishing ----------------------------------------------------------------------------

bool Blocked(const Plan& p, int r, int c) {
  const Sq k = p.Kind(r, c);
  return k == Sq::Stone || k == Sq::Water || InCastle(r, c);
}

bool AtCastle(Pos at) {
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      if (InRing(at.r + i, at.c + j)) return true;
  return false;
}

// Cheapest way from `from` to a position `goal` accepts, where each stone or water square
// in the tank's way costs as much as a long detour. Returns the squares to open.
template <typename Goal>
std::vector<Pos> Route(const Plan& p, Pos from, Goal goal) {
  constexpr int kInf = std::numeric_limits<int>::max();
  std::vector<int> cost(P * P, kInf), prev(P * P, -1);
  using Item = std::pair<int, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  cost[from.r * P + from.c] = 0;
  open.push({0, from.r * P + from.c});
  int found = -1;
  while (!open.empty()) {
    const auto [k, at] = open.top();
    open.pop();
    if (k != cost[at]) continue;
    const Pos here{at / P, at % P};
    if (goal(here)) {
      found = at;
      break;
    }
    for (Pos dlt : {Pos{-1, 0}, Pos{1, 0}, Pos{0, -1}, Pos{0, 1}}) {
      const Pos to{here.r + dlt.r, here.c + dlt.c};
      if (to.r < 0 || to.c < 0 || to.r >= P || to.c >= P) continue;
      int step = 1;
      bool castle = false;
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
          castle |= InCastle(to.r + i, to.c + j);
          step += Blocked(p, to.r + i, to.c + j) ? 40 : 0;
        }
      if (castle) continue;
      const int id = to.r * P + to.c;
      if (k + step < cost[id]) {
        cost[id] = k + step;
        prev[id] = at;
        open.push({cost[id], id});
      }
    }
  }
  std::vector<Pos> squares;
  for (int at = found; at >= 0; at = prev[at])
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        const Pos q{at / P + i, at % P + j};
        if (Blocked(p, q.r, q.c)) squares.push_back(q);
      }
  return squares;
}

// Opens whatever stone or water stands in the way of a tank that cannot otherwise get
// through: stone becomes brick (still a wall, but one that can be shot away), water becomes
// a ford. Returns the number of squares changed.
template <typename Goal>
int Connect(Plan& p, Pos from, Goal goal) {
  int changed = 0;
  for (Pos q : Route(p, from, goal)) {
    for (int c : {q.c, N - 1 - q.c}) {
      if (c != q.c && !p.symmetric) continue;
      Cell& x = p.At(q.r, c);
      if (x.kind == Sq::Stone) {
        p.Brick(q.r, c);
        ++changed;
      } else if (x.kind == Sq::Water) {
        p.Clear(q.r, c);
        ++changed;
      }
    }
  }
  return changed;
}

// Broken brick on a share of the open squares in rows `r0` to 23 (mirrored on a mirrored
// map), off the middle lanes.
void Rubble(Plan& p, Random& rng, double share, int r0) {
  const int cMax = p.symmetric ? N / 2 - 1 : N - 1;
  for (int r = r0; r <= 23; ++r)
    for (int c = 0; c <= cMax; ++c) {
      const uint8_t quarters = static_cast<uint8_t>(rng.Range(1, 15));
      if (!Chance(rng, share) || (c >= 12 && c <= 15)) continue;
      for (int cc : {c, N - 1 - c}) {
        if (cc != c && !p.symmetric) continue;
        if (!p.Empty(r, cc) || Reserved(r, cc) || p.At(r, cc).tree) continue;
        p.Brick(r, cc, cc == c ? quarters : MirrorQuarters(quarters));
      }
    }
}

// The works of the late grades in the yard (see DefencesOf), from a stream of their own so
// the family's board is the same at every grade. They go in before the castle's own
// defences, which then cover whatever they leave open.
void YardWorks(Plan& p, int level, const Defences& d) {
  Random rng(0x79617264ull * 131u + static_cast<uint64_t>(level));
  if (d.chute != Sq::Empty) {
    // Walls down both sides of the middle lane, open at the top to the field and at the
    // bottom onto the castle's roof; the floor between them is cleared of what would stop a
    // tank. Beside its mouth the player can fire across the lane.
    const int left = d.wideChute ? 11 : 12;
    for (int r = d.chuteTop; r <= (d.sealedChute ? 24 : 23); ++r) {
      Defend(p, r, left, d.chute);
      Defend(p, r, N - 1 - left, d.chute);
      for (int c = left + 1; c < N - 1 - left; ++c) p.Clear(r, c);
    }
  }
  if (d.funnel && d.chute != Sq::Empty) {
    // Stone slopes down to the chute's top, with a way past their upper ends so the
    // players can get out into the field.
    const int left = d.wideChute ? 11 : 12;
    for (int k = 1; k <= 5; ++k) {
      const int r = 14 - 5 + k, c = left - 5 + k;
      Defend(p, r, c, Sq::Stone);
      Defend(p, r, N - 1 - c, Sq::Stone);
    }
  }
  if (d.channels != Sq::Empty) {
    // Walls down the flanks from the side gates' rows to the bottom, so enemies from the side
    // gates come down the board's edges and turn along the bottom rows onto the castle's
    // sides.
    for (int r = 6; r <= 24; ++r)
      for (int c : {4, N - 5}) {
        Defend(p, r, c, d.channels);
        for (int cc : {c < N / 2 ? c - 2 : c + 1, c < N / 2 ? c - 1 : c + 2})
          if (p.Kind(r, cc) == Sq::Stone || p.Kind(r, cc) == Sq::Water) p.Clear(r, cc);
      }
  }
  if (d.moats) {
    // Water across the flanks (inside the channels when there are some): the player cannot
    // drive up a flank, the enemies above fire across the water. The columns above the
    // starts stay open, so each player can still drive straight out.
    const uint8_t look = static_cast<uint8_t>(rng.Range(0, 1));
    for (int c = d.channels != Sq::Empty ? 5 : 0; c <= 8; ++c) {
      Defend(p, 20, c, Sq::Water);
      Defend(p, 20, N - 1 - c, Sq::Water);
      p.At(20, c).look = p.At(20, N - 1 - c).look = look;
    }
  }
}

// Every board keeps walls to fight among: rubble goes into the yard (and the field, for the
// whole board's share) until at least this share of the tiles before the castle (square
// rows 14-24) and of the whole board hold one.
constexpr double kWallFloor = 0.13;

void KeepWalls(Plan& p, int level) {
  Random rng(0x666c6f72ull * 131u + static_cast<uint64_t>(level));
  const int yard = static_cast<int>(std::ceil(kWallFloor * 22 * kMapSize));
  const int board = static_cast<int>(std::ceil(kWallFloor * kMapTiles));
  for (int round = 0; round < 40; ++round) {
    const bool yardShort = p.WallTiles(14, 24) < yard, boardShort = p.WallTiles(0, N - 1) < board;
    if (!yardShort && !boardShort) return;
    Rubble(p, rng, 0.04, yardShort ? 14 : 3);
  }
}

int Finish(Plan& p, const Defences& d, int level) {
  if (p.symmetric) p.MirrorLeftToRight();
  YardWorks(p, level, d);
  CastleWorks(p, d);
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      if (Reserved(r, c)) p.Clear(r, c);
      if (InRing(r, c)) p.Brick(r, c);
      // Trees never stand on water: a tank could not tell a pond from a grove.
      if (p.Kind(r, c) == Sq::Water) p.At(r, c).tree = false;
    }
  int changed = 0;
  for (Pos s : kSpawns) changed += Connect(p, s, [](Pos at) { return AtCastle(at); });
  for (Pos start : kPlayerStarts)
    for (Pos s : kSpawns)
      changed += Connect(p, start, [s](Pos at) { return at.r == s.r && at.c == s.c; });
  // Brick stops no route: the rubble may go in last.
  KeepWalls(p, level);
  return changed;
}

TitleMap ToMap(const Plan& p) {
  std::vector<int32_t> terrain(kMapTiles, 0), tree(kMapTiles, 0), ring(kMapTiles, 0);
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      const Cell& x = p.At(r, c);
      for (int q = 0; q < 4; ++q) {
        const size_t at = static_cast<size_t>((2 * r + q / 2) * kMapSize + 2 * c + q % 2);
        switch (x.kind) {
          case Sq::Brick:
            if (x.quarters & (1u << q)) terrain[at] = kBrickCodes[q];
            break;
          case Sq::Stone:
            terrain[at] = kStoneCodes[q];
            break;
          case Sq::Water:
            terrain[at] = x.look ? kWaterCodesAlt[q] : kWaterCodes[q];
            break;
          case Sq::Empty:
            break;
        }
        if (x.tree) tree[at] = kTreeCodes[q];
        if (InRing(r, c)) ring[at] = kStoneCodes[q];
      }
    }
  return TitleMap(kMapSize, kMapSize,
                  {Layer(kLayerTerrain, std::move(terrain)), Layer(kLayerTree, std::move(tree)),
                   Layer(kLayerRockProtect, std::move(ring))});
}

// --- the campaign -------------------------------------------------------------------------

enum class Family {
  Meadow,
  Labyrinth,
  River,
  Bunkers,
  Forest,
  City,
  Trenches,
  Lakes,
  Lattice,
  Ridges,
  Arena,
  Studs,
  Islands,
  Fortress
};

const char* Name(Family f) {
  static const char* names[] = {"meadow", "labyrinth", "river",   "bunkers", "forest",
                                "city",   "trenches",  "lakes",   "lattice", "ridges",
                                "arena",  "studs",     "islands", "fortress"};
  return names[static_cast<int>(f)];
}

Family FamilyOf(int level) {
  static const Family opening[] = {Family::Meadow, Family::Meadow,    Family::City,
                                   Family::Meadow, Family::Labyrinth, Family::River};
  static const Family cycle[] = {Family::Labyrinth, Family::River,   Family::Bunkers,
                                 Family::Forest,    Family::City,    Family::Trenches,
                                 Family::Lakes,     Family::Lattice, Family::Ridges,
                                 Family::Arena,     Family::Studs,   Family::Islands};
  if (level <= 6) return opening[level - 1];
  if (level % 10 == 0 || level == kLevels) return Family::Fortress;
  const int index = level - 7 - (level - 1) / 10;  // milestones do not use up a slot
  return cycle[index % 12];
}

Plan Generate(int level, int grade, Family& family, int& repairs) {
  Random rng(static_cast<uint64_t>(level));
  const double d = (level - 1) / static_cast<double>(kLevels - 1);
  Plan p;
  family = FamilyOf(level);
  switch (family) {
    case Family::Meadow:
      Meadow(p, rng, d, level == 1 ? 0 : level == 2 ? 1 : 2);
      break;
    case Family::Labyrinth:
      Labyrinth(p, rng, d, level <= 6);
      break;
    case Family::River:
      River(p, rng, d, level <= 6 ? 0 : rng.Range(1, 2));
      break;
    case Family::Bunkers:
      Bunkers(p, rng, d);
      break;
    case Family::Forest:
      Forest(p, rng, d);
      break;
    case Family::City:
      City(p, rng, d, level <= 6);
      break;
    case Family::Trenches:
      Trenches(p, rng, d);
      break;
    case Family::Lakes:
      Lakes(p, rng, d);
      break;
    case Family::Lattice:
      Lattice(p, rng, d);
      break;
    case Family::Ridges:
      Ridges(p, rng, d);
      break;
    case Family::Arena:
      Arena(p, rng, d);
      break;
    case Family::Studs:
      Studs(p, rng, d);
      break;
    case Family::Islands:
      Islands(p, rng, d);
      break;
    case Family::Fortress:
      Fortress(p, rng, d, level == kLevels ? 9 : level / 10 - 1);
      break;
  }
  const Defences defences = DefencesOf(grade);
  Thin(p, level, defences.thinning);
  FieldCover(p, rng, defences);
  repairs = Finish(p, defences, level);
  return p;
}

}  // namespace
}  // namespace tb

int main(int argc, char** argv) {
  std::filesystem::path out = "assets/Maps";
  int grade = -1;  // each level's own
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--grade" && i + 1 < argc) {
      grade = std::atoi(argv[++i]);
      if (grade < 0 || grade > tb::kHardestGrade) {
        std::fprintf(stderr, "map_generator: --grade takes 0 to %d\n", tb::kHardestGrade);
        return 2;
      }
    } else {
      out = arg;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  for (int level = 1; level <= tb::kLevels; ++level) {
    tb::Family family;
    int repairs = 0;
    const int g = grade >= 0 ? grade : tb::kGrades[level - 1];
    const tb::Plan plan = tb::Generate(level, g, family, repairs);
    const std::filesystem::path file = out / ("Map" + std::to_string(level) + ".json");
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << tb::WriteTitleMap(tb::ToMap(plan));
    if (!stream) {
      std::fprintf(stderr, "map_generator: cannot write %s\n", file.string().c_str());
      return 1;
    }
    std::printf("Map%-2d %-9s %s grade %2d brick %3d stone %3d water %3d tree %3d opened %d\n",
                level, tb::Name(family), plan.symmetric ? "sym " : "asym", g,
                plan.Count(tb::Sq::Brick), plan.Count(tb::Sq::Stone), plan.Count(tb::Sq::Water),
                plan.Trees(), repairs);
  }
  return 0;
}

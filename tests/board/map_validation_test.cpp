// Checks every shipped level map against the board content rules: the format the builder
// reads, the areas the scene keeps for the castle, both players and the enemy spawns, that
// tanks can actually get where a battle needs them, and that every board has walls to fight
// among.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/files.h"
#include "game/board/map_load.h"
#include "game/board/tile_code.h"

namespace tb {
namespace {

struct Area {
  int row0, row1, col0, col1;  // tiles, both ends included
  bool Holds(int r, int c) const { return r >= row0 && r <= row1 && c >= col0 && c <= col1; }
};

constexpr Area kCastle = {52, 55, 26, 29};
// Player one's start and its mirror, player two's; each tank's centre is the corner named.
constexpr Area kStarts[2] = {{50, 53, 19, 23}, {50, 53, 32, 36}};
constexpr int kStartCorners[2][2] = {{52, 22}, {52, 34}};
constexpr Area kSpawnAreas[3] = {{2, 5, 2, 5}, {2, 5, 26, 29}, {2, 5, 50, 53}};
constexpr int kRingAnchors[8][2] = {{50, 24}, {50, 26}, {50, 28}, {50, 30},
                                    {52, 24}, {54, 24}, {52, 30}, {54, 30}};

bool IsRingTile(int r, int c) {
  for (const auto& a : kRingAnchors)
    if (r >= a[0] && r <= a[0] + 1 && c >= a[1] && c <= a[1] + 1) return true;
  return false;
}

std::string MapPath(int level) {
  return std::string(TB_SOURCE_DIR) + "/assets/Maps/Map" + std::to_string(level) + ".json";
}

// The code group a square must be filled with, given the code at its anchor.
const int32_t* SquareGroup(int32_t anchorCode) {
  for (const int32_t* group : {kStoneCodes, kWaterCodes, kWaterCodesAlt, kTreeCodes})
    if (anchorCode == group[0]) return group;
  return nullptr;
}

// Which tiles stop a tank: stone, water and the castle itself. Brick can be shot away.
using Walls = std::array<std::array<bool, kMapSize>, kMapSize>;

Walls TankWalls(const Layer& terrain) {
  Walls walls{};
  for (int r = 0; r < kMapSize; ++r)
    for (int c = 0; c < kMapSize; ++c) {
      const TileKind kind = TerrainKind(terrain.At(r, c, kMapSize));
      walls[r][c] = kind == TileKind::Stone || kind == TileKind::Water || kCastle.Holds(r, c);
    }
  return walls;
}

// A tank's centre sits on the corner where tiles (r-1, c-1), (r-1, c), (r, c-1), (r, c) meet;
// it needs the 4 x 4 tiles around that corner free, all inside the board.
bool Fits(const Walls& walls, int r, int c) {
  if (r < 2 || c < 2 || r > kMapSize - 2 || c > kMapSize - 2) return false;
  for (int i = r - 2; i < r + 2; ++i)
    for (int j = c - 2; j < c + 2; ++j)
      if (walls[i][j]) return false;
  return true;
}

// Corners a tank can reach from `from`, moving `step` tiles at a time.
std::vector<std::vector<bool>> Reach(const Walls& walls, int fromR, int fromC, int step) {
  std::vector<std::vector<bool>> seen(kMapSize + 1, std::vector<bool>(kMapSize + 1, false));
  if (!Fits(walls, fromR, fromC)) return seen;
  std::vector<std::pair<int, int>> queue = {{fromR, fromC}};
  seen[fromR][fromC] = true;
  for (size_t i = 0; i < queue.size(); ++i) {
    const auto [r, c] = queue[i];
    for (auto [dr, dc] : {std::pair{-step, 0}, {step, 0}, {0, -step}, {0, step}}) {
      const int nr = r + dr, nc = c + dc;
      if (nr < 0 || nc < 0 || nr > kMapSize || nc > kMapSize || seen[nr][nc]) continue;
      if (!Fits(walls, nr, nc)) continue;
      seen[nr][nc] = true;
      queue.push_back({nr, nc});
    }
  }
  return seen;
}

// The tank stands against the castle's ring, i.e. its tiles overlap the ring's squares.
bool AtCastle(int r, int c) {
  for (int i = r - 2; i < r + 2; ++i)
    for (int j = c - 2; j < c + 2; ++j)
      if (IsRingTile(i, j)) return true;
  return false;
}

// A shot from a gate's centre (down, left or right; a bullet's band is two tiles wide) that
// reaches the castle's tiles with no brick or stone on its way before the castle's yard
// (rows 44 and down): the castle falls to enemies that never leave their gate. Names the
// first such line, or is empty.
constexpr int kYardTop = 44;

std::string OpenLineFromGate(const Layer& terrain) {
  auto wall = [&](int r, int c) {
    const TileKind kind = TerrainKind(terrain.At(r, c, kMapSize));
    return kind == TileKind::Brick || kind == TileKind::Stone;
  };
  for (int gate : {4, 28, 52}) {
    for (auto [dr, dc] : {std::pair{1, 0}, {0, -1}, {0, 1}}) {
      // The two tiles of the band beside the line through the gate's corner (row 4).
      bool covered = false;
      for (int k = 0;; ++k) {
        const int r0 = dr ? 4 + k : 3, r1 = dr ? r0 : 4;
        const int c0 = dr ? gate - 1 : (dc > 0 ? gate + k : gate - 1 - k), c1 = dr ? gate : c0;
        if (r0 >= kMapSize || c0 < 0 || c0 >= kMapSize) break;
        if (kCastle.Holds(r0, c0) || kCastle.Holds(r1, c1)) {
          if (!covered)
            return "a shot from the gate at column " + std::to_string(gate) +
                   " reaches the castle unopposed";
          break;
        }
        if (std::max(r0, r1) < kYardTop && (wall(r0, c0) || wall(r1, c1))) covered = true;
      }
    }
  }
  return {};
}

class ShippedMap : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    text = ReadWholeFile(MapPath(GetParam()));
    MapLoad load = LoadBoardMap(text, "Maps/Map" + std::to_string(GetParam()));
    ASSERT_TRUE(load) << load.error;
    map = std::move(*load.map);
    ASSERT_EQ(map.layers.size(), 3u);
    terrain = map.Find(kLayerTerrain);
    tree = map.Find(kLayerTree);
    ring = map.Find(kLayerRockProtect);
    ASSERT_TRUE(terrain && tree && ring) << "needs the Terrain, Tree and RockProtect layers";
    for (const Layer& layer : map.layers) ASSERT_EQ(layer.data.size(), size_t{kMapTiles});
  }

  std::optional<std::string> text;
  TitleMap map;
  const Layer* terrain = nullptr;
  const Layer* tree = nullptr;
  const Layer* ring = nullptr;
};

TEST_P(ShippedMap, IsWrittenInTheWritersFormat) {
  EXPECT_EQ(WriteTitleMap(map), *text);
}

TEST_P(ShippedMap, HoldsOnlyKnownCodesInWholeSquares) {
  // Each square is either empty, brick quarters (each with its quarter's picture), or one
  // whole square of a single group: stone, either water look, or (in "Tree") trees.
  for (const Layer* layer : {terrain, tree, ring})
    for (int r = 0; r < kMapSize; r += 2)
      for (int c = 0; c < kMapSize; c += 2) {
        int32_t codes[4];
        bool quarters = true;
        for (int q = 0; q < 4; ++q) {
          codes[q] = layer->At(r + q / 2, c + q % 2, kMapSize);
          quarters &= codes[q] == 0 || (layer == terrain && codes[q] == kBrickCodes[q]);
        }
        if (quarters) continue;
        const int32_t* group = SquareGroup(codes[0]);
        if (layer == terrain && group == kTreeCodes) group = nullptr;
        if (layer == tree && group != kTreeCodes) group = nullptr;
        if (layer == ring && group != kStoneCodes) group = nullptr;
        ASSERT_NE(group, nullptr) << layer->name << " code " << codes[0] << " at " << r << "," << c;
        for (int q = 0; q < 4; ++q)
          EXPECT_EQ(codes[q], group[q]) << layer->name << " square at " << r << "," << c;
      }
}

TEST_P(ShippedMap, KeepsTheCastleStartAndSpawnAreasClear) {
  std::vector<Area> clear = {kCastle, kStarts[0], kStarts[1]};
  clear.insert(clear.end(), std::begin(kSpawnAreas), std::end(kSpawnAreas));
  for (const Area& area : clear)
    for (int r = area.row0; r <= area.row1; ++r)
      for (int c = area.col0; c <= area.col1; ++c) {
        EXPECT_EQ(terrain->At(r, c, kMapSize), 0) << "terrain at " << r << "," << c;
        EXPECT_EQ(tree->At(r, c, kMapSize), 0) << "tree at " << r << "," << c;
      }
}

TEST_P(ShippedMap, RingsTheCastleWithStoneOverBrick) {
  for (int r = 0; r < kMapSize; ++r)
    for (int c = 0; c < kMapSize; ++c) {
      const int32_t code = ring->At(r, c, kMapSize);
      if (IsRingTile(r, c)) {
        EXPECT_EQ(code, kStoneCodes[QuarterOf(r, c)]) << "ring at " << r << "," << c;
        EXPECT_EQ(terrain->At(r, c, kMapSize), kBrickCodes[QuarterOf(r, c)])
            << "brick under the ring at " << r << "," << c;
      } else {
        EXPECT_EQ(code, 0) << "ring layer at " << r << "," << c;
      }
    }
}

TEST_P(ShippedMap, BothPlayersCanLeaveTheirStartsAndReachEverySpawn) {
  const Walls walls = TankWalls(*terrain);
  // A player's tank moves a tile a step.
  for (const auto& [r, c] : kStartCorners) {
    const auto seen = Reach(walls, r, c, 1);
    ASSERT_TRUE(seen[r][c]) << "the start at column " << c << " is blocked";
    for (int gate : {4, 28, 52})
      EXPECT_TRUE(seen[4][gate]) << "from the start at column " << c
                                 << ", cannot reach the spawn at column " << gate;
  }
}

// The share of tiles in rows [row0, row1] holding brick, stone or water.
double WallShare(const Layer& terrain, int row0, int row1) {
  int walls = 0;
  for (int r = row0; r <= row1; ++r)
    for (int c = 0; c < kMapSize; ++c)
      walls += TerrainKind(terrain.At(r, c, kMapSize)) != TileKind::None;
  return walls / static_cast<double>((row1 - row0 + 1) * kMapSize);
}

// An empty yard before the castle is a board with nothing to fight from or around.
TEST_P(ShippedMap, HoldsWallsBeforeTheCastleAndAcrossTheBoard) {
  EXPECT_GE(WallShare(*terrain, 28, 49), 0.12) << "rows 28-49";
  EXPECT_GE(WallShare(*terrain, 0, kMapSize - 1), 0.12) << "the whole board";
}

TEST_P(ShippedMap, EnemiesFromEverySpawnCanReachTheCastle) {
  const Walls walls = TankWalls(*terrain);
  for (int c : {4, 28, 52}) {
    const auto seen = Reach(walls, 4, c, 2);
    ASSERT_TRUE(seen[4][c]) << "spawn at column " << c << " is blocked";
    bool reached = false;
    for (int r = 0; r <= kMapSize && !reached; r += 2)
      for (int j = 0; j <= kMapSize && !reached; j += 2) reached = seen[r][j] && AtCastle(r, j);
    EXPECT_TRUE(reached) << "enemies from the spawn at column " << c << " cannot reach the castle";
  }
}

TEST_P(ShippedMap, NoGateFiresStraightOnTheCastle) {
  EXPECT_EQ(OpenLineFromGate(*terrain), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedMap, testing::Range(1, 100),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Map" + std::to_string(info.param);
                         });

// The validator must catch what it claims to catch; a broken copy of a real map shows it.
TEST(MapValidator, SeesASealedSpawnAndABlockedStart) {
  MapLoad load = LoadBoardMap(ReadWholeFile(MapPath(1)), "Maps/Map1");
  ASSERT_TRUE(load) << load.error;
  Layer& terrain = load.map->layers[0];
  ASSERT_EQ(terrain.name, kLayerTerrain);
  // A stone row across the board under the spawns, and stone around the start.
  for (int c = 0; c < kMapSize; c += 2)
    for (int q = 0; q < 4; ++q)
      terrain.data[static_cast<size_t>((8 + q / 2) * kMapSize + c + q % 2)] = kStoneCodes[q];
  Walls walls = TankWalls(terrain);
  bool reached = false;
  const auto seen = Reach(walls, 4, 28, 2);
  for (int r = 0; r <= kMapSize; r += 2)
    for (int j = 0; j <= kMapSize; j += 2) reached |= seen[r][j] && AtCastle(r, j);
  EXPECT_FALSE(reached);
  for (int j = 18; j <= 24; ++j) walls[49][j] = walls[54][j] = true;
  for (int i = 49; i <= 54; ++i) walls[i][18] = walls[i][24] = true;
  const auto player = Reach(walls, 52, 22, 1);
  EXPECT_FALSE(player[52][20] || player[50][22]);
  EXPECT_TRUE(player[52][22]);
  // Player two's start walled in is seen too.
  for (int j = 31; j <= 37; ++j) walls[49][j] = true;
  for (int i = 49; i <= 54; ++i) walls[i][31] = walls[i][37] = true;
  const auto partner = Reach(walls, 52, 34, 1);
  EXPECT_FALSE(partner[4][28]);
  EXPECT_TRUE(partner[52][34]);
}

TEST(MapValidator, SeesAnOpenLineFromTheMiddleGateToTheCastle) {
  MapLoad load = LoadBoardMap(ReadWholeFile(MapPath(1)), "Maps/Map1");
  ASSERT_TRUE(load) << load.error;
  Layer& terrain = load.map->layers[0];
  ASSERT_EQ(OpenLineFromGate(terrain), "");
  // Clear the middle gate's lane above the yard; water and a brick inside the yard do not
  // cover it, one brick quarter on the band above the yard does.
  for (int r = 4; r < kYardTop; ++r)
    for (int c = 27; c <= 28; ++c) terrain.data[static_cast<size_t>(r * kMapSize + c)] = 0;
  terrain.data[static_cast<size_t>(20 * kMapSize + 27)] = kWaterCodes[0];
  terrain.data[static_cast<size_t>(46 * kMapSize + 28)] = kBrickCodes[QuarterOf(46, 28)];
  EXPECT_NE(OpenLineFromGate(terrain), "");
  terrain.data[static_cast<size_t>(30 * kMapSize + 28)] = kBrickCodes[QuarterOf(30, 28)];
  EXPECT_EQ(OpenLineFromGate(terrain), "");
}

}  // namespace
}  // namespace tb

/*
 * Checks that a board survives being packed into a short text code and read back. EncodeMapCode
 * takes a map and an optional name, and DecodeMapCode returns the map and name or an error text.
 * CanonicalMap gives the form in which a board comes back, so maps holding codes that build
 * nothing, or that build the same as another code, are compared in that form. The tests go from
 * shipped levels and random boards to damaged, foreign and pasted text, and end with names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/files.h"
#include "game/board/map_load.h"
#include "game/editor/editor_grid.h"
#include "game/editor/map_code.h"

namespace tb {
namespace {

// Reads a level from the source tree, so level 16 is assets/Maps/Map16.json. A failed load is
// recorded as a test failure and a default map is returned.
TitleMap ShippedMap(int level) {
  const std::string source = "Maps/Map" + std::to_string(level);
  const MapLoad load = LoadBoardMap(
      ReadWholeFile(std::string(TB_SOURCE_DIR) + "/assets/" + source + ".json"), source);
  EXPECT_TRUE(load) << load.error;
  return load ? *load.map : TitleMap{};
}

// An ASSERT in a helper leaves the helper, not the calling test, so a loop over levels goes on
// after a mismatch. The data is compared with == inside EXPECT_TRUE so that a failure names the
// layer instead of printing the tile numbers.
void ExpectSameMap(const TitleMap& got, const TitleMap& want, const std::string& what) {
  ASSERT_EQ(got.height, want.height) << what;
  ASSERT_EQ(got.width, want.width) << what;
  ASSERT_EQ(got.layers.size(), want.layers.size()) << what;
  for (size_t i = 0; i < want.layers.size(); ++i) {
    EXPECT_EQ(got.layers[i].name, want.layers[i].name) << what;
    EXPECT_TRUE(got.layers[i].data == want.layers[i].data)
        << what << " layer " << want.layers[i].name;
  }
}

TitleMap EmptyMap() {
  // The map is built with no layers and gets them from CanonicalMap; tests below write to
  // layers[0] and layers[1] of the result.
  return CanonicalMap(TitleMap(kMapSize, kMapSize, {}));
}

// Every shipped level comes back tile for tile, within the length a chat or address takes.
TEST(MapCode, EveryShippedMapRoundTripsWithinTheCap) {
  size_t longest = 0;
  int longestLevel = 0;
  for (int level = 1; level <= 99; ++level) {
    const TitleMap map = ShippedMap(level);
    const std::string code = EncodeMapCode(map, "Level " + std::to_string(level));
    ASSERT_FALSE(code.empty()) << level;
    EXPECT_LE(code.size(), 700u) << level;
    if (code.size() > longest) longest = code.size(), longestLevel = level;
    const MapCodeResult back = DecodeMapCode(code);
    ASSERT_TRUE(back) << level << ": " << back.error;
    EXPECT_EQ(back.name, "Level " + std::to_string(level));
    // Compared with the map as loaded, not with its canonical form, so a shipped level must
    // already be in the form the code gives back.
    ExpectSameMap(*back.map, map, "level " + std::to_string(level));
  }
  const size_t busy = EncodeMapCode(ShippedMap(16)).size();
  std::printf("map codes: Map16 %zu characters, longest %zu (Map%d)\n", busy, longest,
              longestLevel);
}

// Boards of noise, every tile drawn from every code a layer may hold: what the board
// builds comes back, and even noise stays well under the reader's cap.
TEST(MapCode, BoardsOfNoiseComeBackAsTheBoardBuildsThem) {
  // A fixed seed and plain remainders give the same boards on every run and platform; the standard
  // fixes the output of mt19937 but not that of its distributions.
  std::mt19937 draw(29);
  const int32_t terrainCodes[] = {0, 9, 10, 23, 24, 11, 12, 25, 26, 13, 14, 27, 28, 41, 55, -3, 99};
  size_t longest = 0;
  for (int board = 0; board < 20; ++board) {
    std::vector<int32_t> terrain(kMapTiles), tree(kMapTiles), ring(kMapTiles);
    for (int t = 0; t < kMapTiles; ++t) {
      terrain[static_cast<size_t>(t)] = terrainCodes[draw() % std::size(terrainCodes)];
      tree[static_cast<size_t>(t)] = static_cast<int32_t>(draw() % 3) * 37;
      ring[static_cast<size_t>(t)] = draw() % 5 == 0 ? 11 : 0;
    }
    const TitleMap map(
        kMapSize, kMapSize,
        {Layer(kLayerTerrain, terrain), Layer(kLayerTree, tree), Layer(kLayerRockProtect, ring)});
    const std::string code = EncodeMapCode(map, "noise");
    ASSERT_FALSE(code.empty()) << board;
    longest = std::max(longest, code.size());
    const MapCodeResult back = DecodeMapCode(code);
    ASSERT_TRUE(back) << back.error;
    // Noise holds tiles that build nothing, so the result is compared with the canonical form of
    // the map, not with the map itself.
    ExpectSameMap(*back.map, CanonicalMap(map), "noise " + std::to_string(board));
  }
  EXPECT_LT(longest, kMapCodeMaxLength);
  std::printf("map codes: longest board of noise %zu characters\n", longest);
}

TEST(MapCode, AnEmptyBoardIsAShortCode) {
  const std::string code = EncodeMapCode(EmptyMap());
  EXPECT_LE(code.size(), 20u) << code;
  const MapCodeResult back = DecodeMapCode(code);
  ASSERT_TRUE(back) << back.error;
  ExpectSameMap(*back.map, EmptyMap(), "empty");
}

// Every single character of a sample changed to every other character the alphabet has,
// and a few it has not: refused, or the very same map and name.
TEST(MapCode, EveryChangedCharacterIsRefusedOrChangesNothing) {
  const TitleMap map = ShippedMap(16);
  const std::string code = EncodeMapCode(map, "Sample");
  const std::string others =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_+/=.%";
  int accepted = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    for (char c : others) {
      if (c == code[i]) continue;
      std::string damaged = code;
      damaged[i] = c;
      const MapCodeResult back = DecodeMapCode(damaged);
      // A refusal must come with a reason. A change that gets through is compared in full, so the
      // log shows what it altered, and then fails the count at the end.
      if (!back) {
        EXPECT_FALSE(back.error.empty());
        continue;
      }
      ++accepted;
      EXPECT_EQ(back.name, "Sample") << i << " " << c;
      ExpectSameMap(*back.map, map, "changed at " + std::to_string(i));
    }
  }
  EXPECT_EQ(accepted, 0) << "the checksum lets single changes through";
}

TEST(MapCode, RefusesWhatIsNotAWholeMapCodeWithAReason) {
  const std::string code = EncodeMapCode(ShippedMap(5), "Five");
  struct Case {
    std::string text;
    std::string says;
  };
  // The first character tells versions apart: C or Z in its place is reported as a newer version,
  // while a code that is cut short or has extra characters is damaged.
  const std::vector<Case> cases = {
      {"", "no map code"},
      {"   \n", "no map code"},
      {code.substr(0, code.size() - 1), "damaged"},
      {code.substr(0, code.size() / 2), "damaged"},
      {code + "AA", "damaged"},
      {"C" + code.substr(1), "newer version"},
      {"Z" + code.substr(1), "newer version"},
      {"{\"height\":56}", "not a map"},
      {"hello there", "not a map"},
      {code.substr(0, 9) + "!" + code.substr(10), "damaged"},
      {std::string(kMapCodeMaxLength + 1, 'B'), "too long"},
      {std::string(100000, 'B'), "too long"},
      {"B", "damaged"},
  };
  for (const Case& c : cases) {
    const MapCodeResult back = DecodeMapCode(c.text);
    EXPECT_FALSE(back) << c.text.substr(0, 40);
    // Part of the message is enough, so the wording around it can change.
    EXPECT_NE(back.error.find(c.says), std::string::npos)
        << c.text.substr(0, 40) << " -> " << back.error;
  }
}

TEST(MapCode, ReadsACodeOutOfAPastedAddressOrSpacedText) {
  const TitleMap map = ShippedMap(9);
  const std::string code = EncodeMapCode(map, "Nine");
  // Covers spaces around the code, a further address parameter that must end it, words before the
  // address, and a line break after the thirtieth character.
  for (const std::string& pasted :
       {"  " + code + "\n", "https://example.org/play/?map=" + code + "&x=1",
        "see http://127.0.0.1:8000/index.html?map=" + code,
        code.substr(0, 30) + "\n" + code.substr(30)}) {
    const MapCodeResult back = DecodeMapCode(pasted);
    ASSERT_TRUE(back) << pasted << ": " << back.error;
    ExpectSameMap(*back.map, map, pasted);
  }
}

// What a code cannot say it gives back in the builder's own terms, and the kept-clear
// squares cost nothing: painting over them changes no character.
TEST(MapCode, KeepsWhatTheBoardBuildsAndNothingOnKeptClearSquares) {
  TitleMap odd = EmptyMap();
  std::vector<int32_t>& terrain = odd.layers[0].data;
  terrain[10 * kMapSize + 11] = 12;          // a stone code off its anchor builds nothing
  terrain[20 * kMapSize + 20] = 10;          // a brick code of another quarter: still one quarter
  terrain[30 * kMapSize + 30] = 25;          // a stone anchor with a lower-row code
  terrain[30 * kMapSize + 31] = 9;           //   and a brick beside it, covered by the stone
  terrain[40 * kMapSize + 40] = 55;          // the second water look, from a lower-row code
  odd.layers[1].data[8 * kMapSize + 8] = 7;  // any tree code at an anchor
  const TitleMap back = *DecodeMapCode(EncodeMapCode(odd)).map;
  const std::vector<int32_t>& t = back.layers[0].data;
  EXPECT_EQ(t[10 * kMapSize + 11], 0);
  EXPECT_EQ(t[20 * kMapSize + 20], 9);
  // The stone at (30, 30) owns its whole two by two square: 25 is read as a stone and comes back
  // as 11, and the brick's 9 beside it gives way to 12.
  EXPECT_EQ(t[30 * kMapSize + 30], 11);
  EXPECT_EQ(t[30 * kMapSize + 31], 12);
  EXPECT_EQ(t[31 * kMapSize + 31], 26);
  EXPECT_EQ(t[40 * kMapSize + 40], 41);
  EXPECT_EQ(t[41 * kMapSize + 41], 56);
  EXPECT_EQ(back.layers[1].data[9 * kMapSize + 9], 52);
  ExpectSameMap(CanonicalMap(back), back, "canonical");

  TitleMap painted = EmptyMap();
  for (int r = 0; r < kEditorCells; ++r)
    for (int k = 0; k < kEditorCells; ++k)
      if (IsFixedEditorCell(r, k)) {
        // An editor cell anchors the tile at twice its row and column, so reserved cell (1, 1) is
        // painted at tile (2, 2).
        painted.layers[0].data[static_cast<size_t>(2 * r * kMapSize + 2 * k)] = 11;
        painted.layers[1].data[static_cast<size_t>(2 * r * kMapSize + 2 * k)] = 37;
      }
  EXPECT_EQ(EncodeMapCode(painted), EncodeMapCode(EmptyMap()));
}

TEST(MapCode, NamesArePrintableAndShort) {
  EXPECT_EQ(CleanMapName("  My\tfort\x01 "), "Myfort");
  EXPECT_EQ(CleanMapName(std::string(40, 'x')), std::string(kMapNameMaxLength, 'x'));
  // The name is cleaned on its way through the code too: the two bytes of the accented letter are
  // dropped and the rest is kept.
  const MapCodeResult back = DecodeMapCode(EncodeMapCode(EmptyMap(), "caf\xc3\xa9 & co"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back.name, "caf & co");
}

}  // namespace
}  // namespace tb

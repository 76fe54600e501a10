/*
 * Pins down how map text turns into a TitleMap and back, at two levels of strictness. The TitleMap
 * tests parse small documents and show the lenient reader turning odd values into zeros, empty
 * names or skipped layers. The LoadBoardMap tests hand over raw optional text and expect either a
 * usable map or an error naming the map and the reason. The strict half matters because a damaged
 * code that reads leniently becomes 0, which is itself an accepted code. The tests share no state
 * and can run in any order.
 */
#include "game/board/title_map.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/board/map_load.h"

namespace tb {
namespace {

// Skips LoadBoardMap's size and code checks, so tests can use tiny or odd maps; text that is not
// JSON throws from parse instead of returning a map.
TitleMap Read(const std::string& text) {
  return ReadTitleMap(nlohmann::json::parse(text));
}

TEST(TitleMap, WritesOneCompactLineInFieldOrder) {
  const TitleMap map(2, 1, {Layer("Terrain", {9, 0}), Layer("Tree", {})});
  // The order height, width, layers is not alphabetical, so dumping a default nlohmann object,
  // which sorts its keys, would not match.
  EXPECT_EQ(WriteTitleMap(map),
            R"({"height":2,"width":1,"layers":[{"data":[9,0],"name":"Terrain"},)"
            R"({"data":[],"name":"Tree"}]})");
  const TitleMap back = Read(WriteTitleMap(map));
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.width, 1);
  ASSERT_EQ(back.layers.size(), 2u);
  EXPECT_EQ(back.layers[0].data, (std::vector<int32_t>{9, 0}));
  EXPECT_EQ(back.layers[1].name, "Tree");
}

TEST(TitleMap, KeysInAnyOrderAndExtraKeysChangeNothing) {
  const TitleMap map =
      Read(R"({"version":3,"layers":[{"name":"Tree","opacity":1,"data":[37,38]}],"width":56,)"
           R"("tilesets":[],"height":56})");
  // Comparing written text covers all fields at once and shows that version, opacity and tilesets
  // are dropped on reading.
  EXPECT_EQ(WriteTitleMap(map), WriteTitleMap(TitleMap(56, 56, {Layer("Tree", {37, 38})})));
}

TEST(TitleMap, ElementsThatAreNotIntegerNumbersReadAsZero) {
  const TitleMap map = Read(
      R"({"layers":[{"name":"Terrain","data":[1,2.5,"3",null,true,4.0,-7,1e12,3000000000,[9],{}]}]})");
  ASSERT_EQ(map.layers.size(), 1u);
  // Bad elements keep their place, so eleven in give eleven out and later tiles do not shift. 4.0
  // is whole and reads as 4, while 3000000000 exceeds the int32 limit of 2147483647 and reads as
  // 0.
  EXPECT_EQ(map.layers[0].data, (std::vector<int32_t>{1, 0, 0, 0, 0, 4, -7, 0, 0, 0, 0}));
}

TEST(TitleMap, ShortArraysReadAsZeroPastTheirEnd) {
  const Layer layer("Terrain", {9, 10, 23});
  // Column 2 lies outside a width of 2. Plain row * width + column would give index 2 and return
  // 23, the tile of row 1, column 0.
  EXPECT_EQ(layer.At(0, 2, 2), 0);
  EXPECT_EQ(layer.At(1, 0, 2), 23);
  EXPECT_EQ(layer.At(1, 1, 2), 0);
  EXPECT_EQ(layer.At(55, 55, 56), 0);
}

TEST(TitleMap, KeepsEveryLayerInFileOrderWithItsExactName) {
  const TitleMap map =
      Read(R"({"layers":[{"name":"terrain","data":[9]},{"name":"Tree","data":[37]},)"
           R"({"name":"Terrain","data":[11]},{"name":"Terrain","data":[13]},{"data":[1]}]})");
  ASSERT_EQ(map.layers.size(), 5u);
  EXPECT_EQ(map.layers[0].name, "terrain");  // kept, but it is not the "Terrain" layer
  ASSERT_NE(map.Find("Terrain"), nullptr);
  EXPECT_EQ(map.Find("Terrain")->data[0], 11);  // the first of the two, as in the file
  EXPECT_EQ(map.layers[3].data[0], 13);
  EXPECT_EQ(map.layers[4].name, "");
}

TEST(TitleMap, ValuesOfTheWrongTypeReadAsZeroOrAreSkipped) {
  struct Case {
    const char* text;
    int32_t height, width;
    size_t layers;
  };
  // A whole float such as 56.0 counts as a number, a quoted "56" does not. Entries of the layers
  // array that are not objects are dropped, but an object with a bad name and data still counts as
  // one empty layer.
  const Case cases[] = {
      {R"({"height":"56","width":56.0})", 0, 56, 0},
      {R"({"height":56,"width":true,"layers":{"name":"Terrain"}})", 56, 0, 0},
      {R"({"layers":[3,"x",null,{"name":7,"data":{"0":9}}]})", 0, 0, 1},
      {R"([56,56])", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const TitleMap map = Read(c.text);
    EXPECT_EQ(map.height, c.height) << c.text;
    EXPECT_EQ(map.width, c.width) << c.text;
    ASSERT_EQ(map.layers.size(), c.layers) << c.text;
    for (const Layer& layer : map.layers) {
      EXPECT_EQ(layer.name, "");
      EXPECT_TRUE(layer.data.empty());
    }
  }
}

TEST(LoadBoardMap, RefusesAnythingButA56By56JsonMap) {
  struct Case {
    std::optional<std::string> text;
    const char* reason;
  };
  // A missing size key and an unreadable one are reported differently: "{}" lacks height, while
  // "56" in quotes or 56.5 is present, reads as 0 and fails as a size.
  const Case cases[] = {
      {std::nullopt, "is missing"},
      {"", "is not JSON"},
      {"{\"height\":56,\"width\":56", "is not JSON"},
      {"not a map", "is not JSON"},
      {"[1,2]", "is not a JSON object"},
      {"{}", "has no \"height\""},
      {R"({"height":56,"layers":[]})", "has no \"width\""},
      {R"({"height":55,"width":56})", "is 55 x 56"},
      {R"({"height":56,"width":57})", "is 56 x 57"},
      {R"({"height":0,"width":0})", "is 0 x 0"},
      {R"({"height":"56","width":56})", "is 0 x 56"},
      {R"({"height":56.5,"width":56})", "is 0 x 56"},
      {R"({"height":112,"width":112,"layers":[]})", "is 112 x 112"},
  };
  for (const Case& c : cases) {
    const MapLoad load = LoadBoardMap(c.text, "Maps/Map7");
    EXPECT_FALSE(load) << c.text.value_or("(none)");
    EXPECT_FALSE(load.map.has_value());
    EXPECT_NE(load.error.find("map Maps/Map7 "), std::string::npos) << load.error;
    EXPECT_NE(load.error.find(c.reason), std::string::npos) << load.error;
  }
}

TEST(LoadBoardMap, AcceptsA56By56MapWhateverItsLayers) {
  for (const char* text : {R"({"height":56,"width":56})", R"({"width":56.0,"height":56,"x":1})",
                           R"({"height":56,"width":56,"layers":[{"name":"Other","data":[]}]})"}) {
    const MapLoad load = LoadBoardMap(std::string(text), "MapCreate.json");
    ASSERT_TRUE(load) << text << ": " << load.error;
    EXPECT_EQ(load.map->height, 56);
    EXPECT_EQ(load.map->width, 56);
    EXPECT_TRUE(load.error.empty());
  }
}

// A damaged map names itself and what is wrong with it, rather than building an empty or
// half board: every tile of a layer the board reads holds one code that has a picture.
TEST(LoadBoardMap, RefusesALayerThatIsNotOneCodePerTile) {
  // A 56 x 56 map with one "Tree" layer of zeros, its tile at row 3, column 5 replaced.
  auto withTree = [](const std::string& code, size_t cells = kMapTiles) {
    std::string data;
    // The replaced tile is index 3 * 56 + 5 = 173, so with 2 cells the code is never placed and
    // just the count is wrong.
    for (size_t i = 0; i < cells; ++i) data += (i ? "," : "") + (i == 3 * 56 + 5 ? code : "0");
    return R"({"height":56,"width":56,"layers":[{"name":"Tree","data":[)" + data + "]}]}";
  };
  struct Case {
    std::string text;
    const char* reason;  // nullptr: accepted
  };
  // The errors quote the value as written, such as 2147483648 or 5.5, so it has to be judged
  // before conversion to int32 makes it 0. 56 is the highest accepted code and 57 the first
  // refused.
  const Case cases[] = {
      {withTree("0", 2), "layer \"Tree\" holds 2 codes; a 56 x 56 map holds 3136"},
      {withTree("0", 3137), "holds 3137 codes"},
      {withTree("2147483648"), "holds 2147483648 at row 3, column 5; codes run from 0 to 56"},
      {withTree("-2147483648"), "holds -2147483648 at row 3, column 5"},
      {withTree("-1"), "holds -1 at"},
      {withTree("57"), "holds 57 at"},
      {withTree("5.5"), "holds 5.5 at"},
      {withTree("\"9\""), "holds \"9\" at"},
      {withTree("null"), "holds null at"},
      {R"({"height":56,"width":56,"layers":[{"name":"Terrain"}]})",
       "layer \"Terrain\" has no \"data\""},
      {withTree("56"), nullptr},
      {withTree("37.0"), nullptr},
      // Only the layers the board reads are its business.
      {R"({"height":56,"width":56,"layers":[{"name":"Notes","data":[-5, "x"]}]})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason ? c.reason : "accepted");
    const MapLoad load = LoadBoardMap(c.text, "Maps/Map7");
    if (!c.reason) {
      EXPECT_TRUE(load) << load.error;
      continue;
    }
    EXPECT_FALSE(load);
    // rfind with position 0 matches at the very start, so the message must begin with the map's
    // name.
    EXPECT_EQ(load.error.rfind("map Maps/Map7 ", 0), 0u) << load.error;
    EXPECT_NE(load.error.find(c.reason), std::string::npos) << load.error;
  }
}

}  // namespace
}  // namespace tb

// Inputs the map reader's fuzz target found, kept so they stay fixed.

#include <gtest/gtest.h>

#include <string>

#include "game/board/map_load.h"

namespace tb {
namespace {

// A number too large for a double is refused by the JSON reader with an out-of-range error,
// not a parse error; a map holding one must be refused like any other broken map.
TEST(MapReaderRegression, NumberBeyondDoubleRangeIsRefusedNotThrown) {
  for (const std::string text : {
           R"({"height":56,"wDdth":1e400"layers":[{"data":[9,10],"name":"Terrain"}]})",
           R"({"height":56,"width":-1e400,"layers":[]})",
           R"({"height":56,"width":56,"layers":[{"data":[9,1e999],"name":"Terrain"}]})",
           "1e400",
       }) {
    MapLoad load;
    ASSERT_NO_THROW(load = LoadBoardMap(text, "Maps/Fuzz")) << text;
    EXPECT_FALSE(load) << text;
    EXPECT_NE(load.error.find("map Maps/Fuzz is not JSON"), std::string::npos) << load.error;
  }
}

}  // namespace
}  // namespace tb

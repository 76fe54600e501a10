// The map reader on arbitrary text: the gate in front of the board builder, then the
// walk the builder makes over an accepted map, then the writer's round trip.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_reset.h"
#include "game/board/map_load.h"
#include "game/board/tile_code.h"
#include "game/board/title_map.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_map_reader: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::ResetClassWideState();
  const std::optional<std::string> text(std::in_place, reinterpret_cast<const char*>(data), size);

  const tb::MapLoad load = tb::LoadBoardMap(text, "Maps/Fuzz");
  if (!load) {
    if (load.error.empty()) Fail("a refused map came without a reason");
    return 0;
  }
  const tb::TitleMap& map = *load.map;
  if (map.height != tb::kMapSize || map.width != tb::kMapSize)
    Fail("accepted a map of another size");

  // What the board builder reads of an accepted map: every tile of the three layers it knows.
  int built = 0;
  for (const char* name : {tb::kLayerTerrain, tb::kLayerTree, tb::kLayerRockProtect}) {
    const tb::Layer* layer = map.Find(name);
    if (layer == nullptr) continue;
    if (layer->data.size() != static_cast<size_t>(tb::kMapTiles)) Fail("accepted a cut-off layer");
    for (const int32_t code : layer->data)
      if (code < 0 || code > tb::kMaxTileCode) Fail("accepted a code with no picture");
    for (int32_t row = 0; row < map.height; ++row) {
      for (int32_t column = 0; column < map.width; ++column) {
        const int32_t code = layer->At(row, column, map.width);
        built += tb::TerrainKind(code) != tb::TileKind::None ? 1 : 0;
        built += tb::QuarterOf(row, column);
      }
    }
  }
  (void)built;

  // The player's own map is written by WriteTitleMap and read back by this same gate.
  const tb::MapLoad again = tb::LoadBoardMap(tb::WriteTitleMap(map), "MapCreate");
  if (!again) Fail("a written map was refused on reading");
  if (again.map->layers.size() != map.layers.size()) Fail("the round trip changed the layers");
  for (size_t i = 0; i < map.layers.size(); ++i) {
    if (again.map->layers[i].name != map.layers[i].name ||
        again.map->layers[i].data != map.layers[i].data)
      Fail("the round trip changed a layer");
  }
  return 0;
}

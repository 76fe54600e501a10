#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/board/layer.h"

namespace tb {

// A map as stored in a level resource or the player's own map file. The reader is lenient
// (anything it cannot use reads as 0 or is skipped); whether a map may be built is decided
// by LoadBoardMap in map_load.h.
struct TitleMap {
  int32_t height = 0;
  int32_t width = 0;
  std::vector<Layer> layers;

  TitleMap() = default;
  TitleMap(int32_t height, int32_t width, std::vector<Layer> layers)
      : height(height), width(width), layers(std::move(layers)) {}

  // The first layer with exactly this name, or null.
  const Layer* Find(const std::string& name) const {
    for (const Layer& layer : layers)
      if (layer.name == name) return &layer;
    return nullptr;
  }
};

// The only board size the game builds.
inline constexpr int32_t kMapSize = 56;
inline constexpr int32_t kMapTiles = kMapSize * kMapSize;

inline constexpr const char* kLayerTerrain = "Terrain";
inline constexpr const char* kLayerTree = "Tree";
inline constexpr const char* kLayerRockProtect = "RockProtect";

// Reads a parsed map. Keys are looked up by name and other keys are ignored; a missing or
// unusable "height"/"width" reads as 0; "layers" keeps file order, unknown names included;
// a layer entry that is not an object is skipped; a "data" element that is not an integer
// number fitting 32 bits reads as 0 (56.0 is an integer number, 5.5 and "5" are not).
TitleMap ReadTitleMap(const nlohmann::json& root);

// One compact line, fields in declaration order:
// {"height":56,"width":56,"layers":[{"data":[...],"name":"Terrain"},...]}
std::string WriteTitleMap(const TitleMap& map);

}  // namespace tb

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/board/title_map.h"

namespace tb {

// The outcome of reading a map for the board: either a map that may be built, or the reason
// it may not. A refused map must leave the board and its size untouched.
struct MapLoad {
  std::optional<TitleMap> map;
  std::string error;

  explicit operator bool() const { return map.has_value(); }
};

// The gate in front of the board builder. `text` is the map resource's whole text, or
// nullopt when the resource does not exist; `source` names it in the error ("Maps/Map7").
// Refuses a missing resource, text that is not a JSON object, every size but 56 x 56 (a
// missing or unusable "height" or "width" included), and a "Terrain", "Tree" or
// "RockProtect" layer that does not hold exactly one code from 0 to kMaxTileCode for each
// of the 3136 tiles. Never throws.
MapLoad LoadBoardMap(const std::optional<std::string>& text, std::string_view source);

}  // namespace tb

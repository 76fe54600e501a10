#include "game/board/map_load.h"

#include <nlohmann/json.hpp>

namespace tb {
namespace {

MapLoad Refuse(std::string_view source, std::string_view why) {
  MapLoad result;
  result.error = "map " + std::string(source) + " " + std::string(why);
  return result;
}

}  // namespace

MapLoad LoadBoardMap(const std::optional<std::string>& text, std::string_view source) {
  if (!text) return Refuse(source, "is missing");
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    // Not only parse errors: a number beyond a double's range ("1e400") is an out_of_range.
    return Refuse(source, std::string("is not JSON (") + e.what() + ")");
  }
  if (!root.is_object()) return Refuse(source, "is not a JSON object");
  for (const char* key : {"height", "width"})
    if (!root.contains(key))
      return Refuse(source, std::string("has no \"") + key + "\"; only 56 x 56 maps are built");
  // A size that is not an integer number reads as 0 and is refused here with the others.
  TitleMap map = ReadTitleMap(root);
  if (map.height != kMapSize || map.width != kMapSize) {
    return Refuse(source, "is " + std::to_string(map.height) + " x " + std::to_string(map.width) +
                              " (height x width); only 56 x 56 maps are built");
  }
  MapLoad result;
  result.map = std::move(map);
  return result;
}

}  // namespace tb

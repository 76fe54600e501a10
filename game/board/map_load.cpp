#include "game/board/map_load.h"

#include <nlohmann/json.hpp>

#include "engine/text/utf8.h"
#include "game/board/tile_code.h"

namespace tb {
namespace {

MapLoad Refuse(std::string_view source, std::string_view why) {
  MapLoad result;
  result.error = "map " + std::string(source) + " " + std::string(why);
  return result;
}

// A tile code as a map must hold it: an integer number (56.0 counts) from 0 to kMaxTileCode.
bool IsTileCode(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= kMaxTileCode;
    const int64_t v = value.get<int64_t>();
    return v >= 0 && v <= kMaxTileCode;
  }
  if (!value.is_number_float()) return false;
  const double v = value.get<double>();
  return v >= 0 && v <= kMaxTileCode && static_cast<double>(static_cast<int>(v)) == v;
}

// Why a layer the builder reads cannot be built as it stands, or empty. Every tile of the
// board has one code: a short layer is a cut-off file, a long one someone else's format.
std::string LayerFault(const nlohmann::json& layer) {
  const auto name = layer.find("name");
  if (name == layer.end() || !name->is_string()) return {};
  const std::string& n = name->get_ref<const std::string&>();
  if (n != kLayerTerrain && n != kLayerTree && n != kLayerRockProtect) return {};
  const auto data = layer.find("data");
  if (data == layer.end() || !data->is_array())
    return "layer \"" + n + "\" has no \"data\" list of codes";
  if (data->size() != static_cast<size_t>(kMapTiles)) {
    return "layer \"" + n + "\" holds " + std::to_string(data->size()) +
           " codes; a 56 x 56 map holds " + std::to_string(kMapTiles);
  }
  for (size_t i = 0; i < data->size(); ++i) {
    const nlohmann::json& code = (*data)[i];
    if (IsTileCode(code)) continue;
    return "layer \"" + n + "\" holds " +
           Abridged(code.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) +
           " at row " + std::to_string(i / kMapSize) + ", column " + std::to_string(i % kMapSize) +
           "; codes run from 0 to " + std::to_string(kMaxTileCode);
  }
  return {};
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
  if (const auto layers = root.find("layers"); layers != root.end() && layers->is_array()) {
    for (const nlohmann::json& layer : *layers) {
      if (!layer.is_object()) continue;
      if (std::string fault = LayerFault(layer); !fault.empty()) return Refuse(source, fault);
    }
  }
  MapLoad result;
  result.map = std::move(map);
  return result;
}

}  // namespace tb

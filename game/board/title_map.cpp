/*
 * Turns parsed JSON into a TitleMap and a TitleMap back into JSON text. Reading goes from the root
 * down to layers and single numbers, and a value of the wrong type leaves a default in place
 * instead of failing. The length of a layer's data is not compared with height times width.
 */
#include "game/board/title_map.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace tb {
namespace {

using nlohmann::json;

// An integer number that fits 32 bits, or 0. A float counts when it is a whole number, since
// JSON itself does not tell 56 from 56.0.
int32_t ReadInt(const json& value) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // Tested first because is_number_integer is also true for unsigned values: 18446744073709551615
  // read as int64_t would become -1 and pass the range check below.
  if (value.is_number_unsigned()) {
    const uint64_t v = value.get<uint64_t>();
    return v <= static_cast<uint64_t>(kMax) ? static_cast<int32_t>(v) : 0;
  }
  if (value.is_number_integer()) {
    const int64_t v = value.get<int64_t>();
    return v >= kMin && v <= kMax ? static_cast<int32_t>(v) : 0;
  }
  if (value.is_number_float()) {
    const double v = value.get<double>();
    // The range is checked before the cast, since converting an out-of-range double to int32_t is
    // undefined.
    if (std::isfinite(v) && std::trunc(v) == v && v >= static_cast<double>(kMin) &&
        v <= static_cast<double>(kMax))
      return static_cast<int32_t>(v);
  }
  return 0;
}

int32_t ReadIntKey(const json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? 0 : ReadInt(*it);
}

Layer ReadLayer(const json& object) {
  Layer layer;
  if (const auto name = object.find("name"); name != object.end() && name->is_string())
    layer.name = name->get<std::string>();
  if (const auto data = object.find("data"); data != object.end() && data->is_array()) {
    layer.data.reserve(data->size());
    // An unusable element still takes its place as 0, so the elements after it keep their index.
    for (const json& element : *data) layer.data.push_back(ReadInt(element));
  }
  return layer;
}

}  // namespace

TitleMap ReadTitleMap(const json& root) {
  TitleMap map;
  if (!root.is_object()) return map;
  map.height = ReadIntKey(root, "height");
  map.width = ReadIntKey(root, "width");
  if (const auto layers = root.find("layers"); layers != root.end() && layers->is_array()) {
    for (const json& entry : *layers)
      if (entry.is_object()) map.layers.push_back(ReadLayer(entry));
  }
  return map;
}

std::string WriteTitleMap(const TitleMap& map) {
  // Made an array explicitly, so a map without layers writes [] and not null.
  nlohmann::ordered_json layers = nlohmann::ordered_json::array();
  for (const Layer& layer : map.layers) {
    nlohmann::ordered_json entry;
    entry["data"] = layer.data;
    entry["name"] = layer.name;
    layers.push_back(std::move(entry));
  }
  nlohmann::ordered_json root;
  root["height"] = map.height;
  root["width"] = map.width;
  root["layers"] = std::move(layers);
  return root.dump();
}

}  // namespace tb

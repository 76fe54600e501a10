#include "game/progress/data_level.h"
#include "game/progress/data_list_map.h"
#include "game/progress/data_map.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

// The records' JSON: every field, by name, in declaration order. Reading demands every
// field with its type, so a file that holds some other JSON is refused, not half-read.
namespace tb {
namespace {

// An int field: a whole number that fits. The library's own conversion casts whatever
// number it finds, which for a double beyond int's range (a hand-edited 1e20) is undefined
// and for a larger integer a silent wrap.
void ReadInt(const nlohmann::ordered_json& j, const char* key, int& out) {
  const nlohmann::ordered_json& value = j.at(key);
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  bool fits = false;
  if (value.is_number_unsigned()) {
    fits = value.get<uint64_t>() <= static_cast<uint64_t>(kMax);
  } else if (value.is_number_integer()) {
    const int64_t v = value.get<int64_t>();
    fits = v >= kMin && v <= kMax;
  } else if (value.is_number_float()) {
    const double v = value.get<double>();
    fits = std::trunc(v) == v && v >= kMin && v <= kMax;
  } else {
    value.get_to(out);  // throws the library's type error
    return;
  }
  if (!fits) {
    throw nlohmann::ordered_json::out_of_range::create(
        406,
        std::string("\"") + key + "\" is " + value.dump() + ", not a whole number an int holds",
        &value);
  }
  out = value.is_number_float() ? static_cast<int>(value.get<double>())
                                : static_cast<int>(value.get<int64_t>());
}

}  // namespace

void to_json(nlohmann::ordered_json& j, const DataLevel& level) {
  j = nlohmann::ordered_json{{"id", level.id},
                             {"status", level.status},
                             {"coin", level.coin},
                             {"isReward", level.isReward},
                             {"typeItem", level.typeItem}};
}

void from_json(const nlohmann::ordered_json& j, DataLevel& level) {
  ReadInt(j, "id", level.id);
  ReadInt(j, "status", level.status);
  ReadInt(j, "coin", level.coin);
  j.at("isReward").get_to(level.isReward);
  j.at("typeItem").get_to(level.typeItem);
}

void to_json(nlohmann::ordered_json& j, const DataMap& stage) {
  j = nlohmann::ordered_json{
      {"nameMap", stage.nameMap}, {"status", stage.status}, {"listLevel", stage.listLevel}};
}

void from_json(const nlohmann::ordered_json& j, DataMap& stage) {
  j.at("nameMap").get_to(stage.nameMap);
  ReadInt(j, "status", stage.status);
  j.at("listLevel").get_to(stage.listLevel);
}

void to_json(nlohmann::ordered_json& j, const DataListMap& catalogue) {
  j = nlohmann::ordered_json{{"currentMapPlaying", catalogue.currentMapPlaying},
                             {"currentStage", catalogue.currentStage},
                             {"listStage", catalogue.listStage}};
}

void from_json(const nlohmann::ordered_json& j, DataListMap& catalogue) {
  ReadInt(j, "currentMapPlaying", catalogue.currentMapPlaying);
  ReadInt(j, "currentStage", catalogue.currentStage);
  j.at("listStage").get_to(catalogue.listStage);
}

}  // namespace tb

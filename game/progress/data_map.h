/*
 * Holds one stage's name, lock status and ordered levels as a plain value that DataListMap keeps
 * in its list and nlohmann::ordered_json can convert.
 */
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/progress/data_level.h"

namespace tb {

// One stage of the catalogue.
class DataMap {
 public:
  DataMap() = default;
  DataMap(std::string nameMap, int status, std::vector<DataLevel> listLevel)
      : nameMap(std::move(nameMap)), status(status), listLevel(std::move(listLevel)) {}

  std::string nameMap;
  int status = 0;  // 0 locked, 1 open
  std::vector<DataLevel> listLevel;

  // Compares member by member, so the same levels in another order make a different stage.
  bool operator==(const DataMap&) const = default;
};

void to_json(nlohmann::ordered_json& j, const DataMap& stage);
void from_json(const nlohmann::ordered_json& j, DataMap& stage);

}  // namespace tb

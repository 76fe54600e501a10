#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tb {

// One level of the catalogue. The JSON keys are the field names, in this order.
class DataLevel {
 public:
  DataLevel() = default;
  DataLevel(int id, int status) : id(id), status(status) {}

  int id = 0;
  int status = 0;  // 0 locked, 1 open, 2 won
  int coin = 0;    // carried in the file; nothing reads or changes it
  bool isReward = false;
  std::vector<std::string> typeItem;  // carried in the file; nothing reads or changes it

  bool operator==(const DataLevel&) const = default;
};

void to_json(nlohmann::ordered_json& j, const DataLevel& level);
void from_json(const nlohmann::ordered_json& j, DataLevel& level);

}  // namespace tb

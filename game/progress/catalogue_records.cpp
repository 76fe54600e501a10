#include "game/progress/data_level.h"
#include "game/progress/data_list_map.h"
#include "game/progress/data_map.h"

// The records' JSON: every field, by name, in declaration order. Reading demands every
// field with its type, so a file that holds some other JSON is refused, not half-read.
namespace tb {

void to_json(nlohmann::ordered_json& j, const DataLevel& level) {
  j = nlohmann::ordered_json{{"id", level.id},
                             {"status", level.status},
                             {"coin", level.coin},
                             {"isReward", level.isReward},
                             {"typeItem", level.typeItem}};
}

void from_json(const nlohmann::ordered_json& j, DataLevel& level) {
  j.at("id").get_to(level.id);
  j.at("status").get_to(level.status);
  j.at("coin").get_to(level.coin);
  j.at("isReward").get_to(level.isReward);
  j.at("typeItem").get_to(level.typeItem);
}

void to_json(nlohmann::ordered_json& j, const DataMap& stage) {
  j = nlohmann::ordered_json{
      {"nameMap", stage.nameMap}, {"status", stage.status}, {"listLevel", stage.listLevel}};
}

void from_json(const nlohmann::ordered_json& j, DataMap& stage) {
  j.at("nameMap").get_to(stage.nameMap);
  j.at("status").get_to(stage.status);
  j.at("listLevel").get_to(stage.listLevel);
}

void to_json(nlohmann::ordered_json& j, const DataListMap& catalogue) {
  j = nlohmann::ordered_json{{"currentMapPlaying", catalogue.currentMapPlaying},
                             {"currentStage", catalogue.currentStage},
                             {"listStage", catalogue.listStage}};
}

void from_json(const nlohmann::ordered_json& j, DataListMap& catalogue) {
  j.at("currentMapPlaying").get_to(catalogue.currentMapPlaying);
  j.at("currentStage").get_to(catalogue.currentStage);
  j.at("listStage").get_to(catalogue.listStage);
}

}  // namespace tb

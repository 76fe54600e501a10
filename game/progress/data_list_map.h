#pragma once

#include <array>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/progress/data_map.h"

namespace tb {

class MapControl;

// The level catalogue: stages of levels, each locked, open or won, and the level last
// chosen. It works on any catalogue whose stages hold at least one level.
class DataListMap {
 public:
  DataListMap() = default;
  DataListMap(std::vector<DataMap> listStage, int currentMapPlaying)
      : currentMapPlaying(currentMapPlaying), listStage(std::move(listStage)) {}

  int currentMapPlaying = 0;  // position of the level last chosen, within its stage
  int currentStage = 0;
  std::vector<DataMap> listStage;

  // The level-won step in memory: opens the next level (or the next stage) and moves
  // `MapControl::Ins`'s level and stage along. Does not save.
  void OpenNextMap(int stage, int level, bool isHack);
  // The same, moving `holder` along (none when null).
  void OpenNextMap(int stage, int level, bool isHack, MapControl* holder);

  // How many levels of the stage are open or won; 0 for a stage outside the list.
  int FindPassMissionInStage(int stage) const;
  // 10 · stage + position − 1 of the first locked level (−1 when the very first is);
  // with none locked, the flat index of the last level as if every stage held 10.
  int FindMissionLast() const;
  // [stage, position] of the first locked level; [0, 0] when none is locked.
  std::array<int, 2> FindMissionLast2() const;

  bool operator==(const DataListMap&) const = default;
};

void to_json(nlohmann::ordered_json& j, const DataListMap& catalogue);
void from_json(const nlohmann::ordered_json& j, DataListMap& catalogue);

}  // namespace tb

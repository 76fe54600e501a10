/*
 * Keeps the catalogue in memory and in its plain-text JSON file in step. The methods that change
 * it load first, edit dataMap and then save, so edits held only in memory give way to the file's
 * record. GetMapCurrent does not load, so its answer is as fresh as the last load or change.
 */
#include "game/progress/map_control.h"

#include "engine/log/log.h"
#include "game/progress/config.h"
#include "game/progress/utils.h"

namespace tb {

// When no record can be had, dataMap keeps what it held before.
void MapControl::LoadDataMap() {
  extension::Utils::LoadGameData(Config::DATA_MAP, dataMap, AES::Settings().plainPassword);
}

void MapControl::GetMapCurrent(int& stage, int& level) const {
  stage = dataMap.currentStage;
  level = dataMap.currentMapPlaying;
}

void MapControl::SetMapCurrent(int stage, int level) {
  LoadDataMap();
  dataMap.currentMapPlaying = level;
  dataMap.currentStage = stage;
  Save();
}

int MapControl::SaveDataMap(int stage, int level) {
  LoadDataMap();
  auto& stages = dataMap.listStage;
  // Checked after loading, since the sizes come from the file; the stage tests come first because
  // the last test indexes with it.
  if (stage < 0 || stage >= static_cast<int>(stages.size()) || level < 0 ||
      level >= static_cast<int>(stages[stage].listLevel.size())) {
    Log::Error("SaveDataMap: the catalogue has no level " + std::to_string(level) + " in stage " +
               std::to_string(stage));
    return 0;
  }
  auto& levels = stages[stage].listLevel;
  levels[level].isReward = true;
  if (stage > static_cast<int>(stages.size()) - 2) return 0;
  // With ten levels, position 8 still opens 9 here, while 9 goes on to the next stage.
  if (level <= static_cast<int>(levels.size()) - 2) {
    levels[level + 1].status = 1;
    levels[level].status = 2;
    Save();
    return 1;
  }
  // The last level of a stage is marked won like any other, and the next stage opens
  // at its first level.
  levels[level].status = 2;
  auto& next = stages[stage + 1];
  next.status = 1;
  if (!next.listLevel.empty()) next.listLevel[0].status = 1;
  Save();
  return 2;
}

void MapControl::Save() {
  extension::Utils::SaveData(Config::DATA_MAP, dataMap, true, AES::Settings().plainPassword);
}

}  // namespace tb

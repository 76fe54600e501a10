/*
 * Changes and scans the stage and level lists purely in memory; MapControl does the loading and
 * saving. OpenNextMap opens what follows a won level and can move a MapControl's own counters
 * along. The Find methods walk stages in list order and judge by level status alone, so a stage's
 * own status, though written here, does not affect their results.
 */
#include "game/progress/data_list_map.h"

#include "engine/log/log.h"
#include "game/progress/map_control.h"

namespace tb {
namespace {

// The flat numbering counts ten levels to a stage, whatever a stage holds.
constexpr int kLevelsPerStage = 10;

}  // namespace

void DataListMap::OpenNextMap(int stage, int level, bool isHack) {
  // An index outside the list gets its own message from the four-argument form, so this one speaks
  // up only for a stage that exists.
  if (MapControl::Ins == nullptr && stage >= 0 && stage < static_cast<int>(listStage.size())) {
    Log::Error("OpenNextMap: no MapControl registered to move along");
  }
  OpenNextMap(stage, level, isHack, MapControl::Ins);
}

void DataListMap::OpenNextMap(int stage, int level, bool isHack, MapControl* holder) {
  const int stageCount = static_cast<int>(listStage.size());
  if (stage >= stageCount) {
    Log::Info("full map");
    return;
  }
  if (stage < 0 || level < 0) {
    Log::Error("OpenNextMap: no level " + std::to_string(level) + " in stage " +
               std::to_string(stage));
    return;
  }
  auto& levels = listStage[stage].listLevel;
  // In a stage of ten, winning position 3 opens 4 and marks 3 won; position 9 falls through to the
  // next stage.
  if (level < static_cast<int>(levels.size()) - 1) {
    levels[level + 1].status = 1;
    levels[level].status = 2;
    if (!isHack) levels[level].isReward = true;
    // Steps on from the holder's own position; it is not set from the `level` argument.
    if (holder) holder->level += 1;
    return;
  }
  if (stage + 1 >= stageCount) return;
  auto& next = listStage[stage + 1];
  next.status = 1;
  if (!next.listLevel.empty()) next.listLevel[0].status = 1;
  if (holder) {
    holder->stage += 1;
    holder->level = 0;
  }
}

int DataListMap::FindPassMissionInStage(int stage) const {
  if (stage < 0 || stage >= static_cast<int>(listStage.size())) return 0;
  int count = 0;
  for (const auto& level : listStage[stage].listLevel) count += level.status != 0 ? 1 : 0;
  return count;
}

int DataListMap::FindMissionLast() const {
  for (size_t s = 0; s < listStage.size(); ++s) {
    const auto& levels = listStage[s].listLevel;
    for (size_t p = 0; p < levels.size(); ++p) {
      // First locked level at stage 2, position 3: 10 * 2 + 3 - 1 = 22.
      if (levels[p].status == 0)
        return kLevelsPerStage * static_cast<int>(s) + static_cast<int>(p) - 1;
    }
  }
  if (listStage.empty()) return -1;
  // Three stages, the first holding ten: 10 + 10 * 2 - 1 = 29. Only the first stage's real size
  // enters the sum.
  return static_cast<int>(listStage[0].listLevel.size()) +
         kLevelsPerStage * (static_cast<int>(listStage.size()) - 1) - 1;
}

std::array<int, 2> DataListMap::FindMissionLast2() const {
  for (size_t s = 0; s < listStage.size(); ++s) {
    const auto& levels = listStage[s].listLevel;
    for (size_t p = 0; p < levels.size(); ++p) {
      if (levels[p].status == 0) return {static_cast<int>(s), static_cast<int>(p)};
    }
  }
  return {0, 0};
}

}  // namespace tb

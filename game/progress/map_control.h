#pragma once

#include "game/progress/data_list_map.h"

namespace tb {

// Holds the level catalogue for the whole run and records won levels in its file.
// A plain object: the scene component that owns the live one, registers it as Ins and
// keeps it across scene loads is a thin wrapper around it.
class MapControl {
 public:
  // The one live holder, moved along by DataListMap::OpenNextMap; empty until the
  // owner registers one.
  static inline MapControl* Ins = nullptr;

  int level = 0;  // the level position the catalogue operations advance
  int stage = 0;  // the stage index the catalogue operations advance
  bool isTest = false;
  DataListMap dataMap;

  // dataMap = the catalogue file, or the starting copy on first use.
  void LoadDataMap();
  // The level last chosen, from memory.
  void GetMapCurrent(int& stage, int& level) const;
  // Loads the catalogue, records the level last chosen and saves.
  void SetMapCurrent(int stage, int level);
  // Records that level `level` of stage `stage` was won and opens the next one, then
  // saves. 1: the next level of the stage opened; 2: the next stage opened; 0: the last
  // stage (nothing opened or saved) or a level outside the catalogue.
  int SaveDataMap(int stage, int level);

 private:
  void Save();
};

}  // namespace tb

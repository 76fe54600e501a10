#pragma once

#include <functional>

#include "engine/core/behaviour.h"

namespace tb {

class ItemLevel;

// The level pages. Its first child holds the pages, each page holds level items; the
// scene decides how many of each. Which items can be pressed is decided by the
// "UnlockLevel" + n flags, and by whether the level's map could be built this run.
class SettingLevel : public Behaviour {
 public:
  // Opens level 1, numbers the items 1, 2, ... across all pages in child order and sets
  // each one's state. Once, at creation.
  void InitStart();
  // Sets every item's state from its stored number. Each time the pages are shown.
  void LoadDataMap();
  // After the store was wiped or every level unlocked: level 1 open again, every item
  // showing its flag now rather than at the next showing.
  void ReloadFlags();

 protected:
  void Awake() override { InitStart(); }
  void OnEnable() override { LoadDataMap(); }

 private:
  void ForEachItem(const std::function<void(ItemLevel&)>& fn) const;
};

}  // namespace tb

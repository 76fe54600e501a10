/*
 * Numbers the level items and sets each one's state, walking them through ForEachItem; InitStart
 * has to come before LoadDataMap, which looks flags up by the numbers given there.
 */
#include "game/menus/setting_level.h"

#include "engine/core/game_object.h"
#include "game/menus/item_level.h"
#include "game/progress/prefs.h"
#include "game/run/run_control.h"

namespace tb {

void SettingLevel::ForEachItem(const std::function<void(ItemLevel&)>& fn) const {
  GameObject* pages = Owner().FirstChild();
  if (!pages) return;
  for (GameObject& page : pages->Children()) {
    for (GameObject& item : page.Children()) {
      if (ItemLevel* level = item.GetComponent<ItemLevel>()) fn(*level);
    }
  }
}

void SettingLevel::InitStart() {
  Prefs prefs = Prefs::Current();
  prefs.SetUnlockLevel(1, 1);
  // Runs on across pages: with 10 items on the first, the second starts at 11.
  int n = 1;
  ForEachItem([&](ItemLevel& item) {
    item.SetLevel(n);
    item.SetOpen(prefs.IsLevelUnlocked(n), !RunControl::IsLevelUnplayable(n));
    ++n;
  });
}

void SettingLevel::LoadDataMap() {
  Prefs prefs = Prefs::Current();
  ForEachItem([&](ItemLevel& item) {
    item.SetOpen(prefs.IsLevelUnlocked(item.Level), !RunControl::IsLevelUnplayable(item.Level));
  });
}

void SettingLevel::ReloadFlags() {
  // Written before the items are read again, or level 1 would show locked after a wipe.
  Prefs::Current().SetUnlockLevel(1, 1);
  LoadDataMap();
}

}  // namespace tb

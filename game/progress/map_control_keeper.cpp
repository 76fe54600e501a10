/*
 * Ties MapControl::Ins to the lifetime of the one scene object that registers its own control on
 * waking.
 */
#include "game/progress/map_control_keeper.h"

#include "engine/core/game_object.h"

namespace tb {

ClassWideReset MapControlKeeper::_reset{[] { MapControl::Ins = nullptr; }};

void MapControlKeeper::Awake() {
  if (MapControl::Ins != nullptr) {
    Destroy(Owner());
    return;
  }
  MapControl::Ins = &_control;
  DontDestroyOnLoad(Owner());
  _control.LoadDataMap();
}

void MapControlKeeper::OnDestroy() {
  // A duplicate destroyed in Awake also ends here and must not clear the survivor's registration.
  if (MapControl::Ins == &_control) MapControl::Ins = nullptr;
}

}  // namespace tb

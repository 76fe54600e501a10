#include "game/controls/dpad_control.h"

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"

namespace tb {

Handle<DPadControl> DPadControl::Instance;
ClassWideReset DPadControl::_reset{[] { DPadControl::Instance = {}; }};

void DPadControl::Awake() {
  Instance = this;
}

void DPadControl::Set(int index) {
  bool known = index >= 0 && index < static_cast<int>(Directs.size());
  GameObject* next = known ? Directs[index].Get() : nullptr;
  // The steering asks every frame; the shown highlight is left on rather than blinked.
  if (GameObject* shown = Current.Get(); shown && shown != next) shown->SetActive(false);
  Current = next;
  if (next) next->SetActive(true);
}

void DPadControl::Reset() {
  if (GameObject* shown = Current.Get()) shown->SetActive(false);
}

}  // namespace tb

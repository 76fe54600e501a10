#include "game/battle/battle_key_focus.h"

#include "engine/time/time.h"
#include "engine/ui/ui_system.h"
#include "game/battle/manager_controller.h"
#include "game/menus/ui_main.h"

namespace tb {

void BattleKeyFocus::Update() {
  const ManagerController* c = ManagerController::Instance.Get();
  bool running = false;
  if (c && Time::TimeScale() > 0) {
    // Before its Play the map editor's own screen is up, with the battle not yet begun.
    const bool editing =
        UIMain::gameMode == GameMode::contruct && c->GameState == ManagerController::kWaiting;
    running = c->GameState == ManagerController::kRunning ||
              (c->GameState == ManagerController::kWaiting && !editing);
  }
  UiSystem::Current().Navigation().SetEnabled(!running);
}

void BattleKeyFocus::OnDisable() {
  UiSystem::Current().Navigation().SetEnabled(true);
}

}  // namespace tb

/*
 * Moves the flash under the current game map when it starts and, on every enable, schedules its
 * own return to the object pool.
 */
#include "game/board/init_tank.h"

#include "engine/core/game_object.h"
#include "game/battle/manager_controller.h"
#include "game/board/object_pool.h"

namespace tb {

void InitTank::Hide() {
  ObjectPool::Recycle(&Owner());
}

void InitTank::Start() {
  if (ManagerController* controller = ManagerController::Instance.Get()) {
    if (GameObject* map = controller->GameMap.Get()) Owner().SetParent(map, true);
  }
}

void InitTank::OnEnable() {
  Invoke("Hide", kLifetime, [this] { Hide(); });
}

}  // namespace tb

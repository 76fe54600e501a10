/*
 * Polls the held direction once a frame and, when its guards pass, turns it into a Move request on
 * the Player beside it.
 */
#include "game/combat/key_drive.h"

#include "engine/core/game_object.h"
#include "game/battle/manager_controller.h"
#include "game/combat/player.h"
#include "game/combat/player_keys.h"

namespace tb {

void KeyDrive::Update() {
  ManagerController* c = ManagerController::Instance.Get();
  Player* player = Owner().GetComponent<Player>();
  // A disabled Player component also stops the keys, even while this one still updates.
  if (!c || !player || !player->IsEnabled() || c->GameState != ManagerController::kRunning) return;
  if (player->Index == 0 && c->ButtonJoytickObj) return;
  if (c->PopupShowing()) return;
  const MoveDirection way = PlayerKeys::HeldWay(c->TwoPlayers(), player->Index);
  if (way != MoveDirection::Stand) player->Move(way);
}

}  // namespace tb

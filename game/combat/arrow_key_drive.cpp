/*
 * Polls the arrow keys once a frame and passes a held one to the first player's tank as a move
 * request.
 */
#include "game/combat/arrow_key_drive.h"

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "game/battle/manager_controller.h"
#include "game/combat/player.h"

namespace tb {

void ArrowKeyDrive::Update() {
  ManagerController* c = ManagerController::Instance.Get();
  Player* player = c ? c->Player1.Get() : nullptr;
  if (!player || c->GameState != 0 || c->ButtonJoytickObj) return;
  if (c->PopupShowing()) return;
  constexpr struct {
    Key key;
    MoveDirection direction;
  } kOrder[] = {{Key::Up, MoveDirection::Up},
                {Key::Down, MoveDirection::Down},
                {Key::Left, MoveDirection::Left},
                {Key::Right, MoveDirection::Right}};
  for (const auto& k : kOrder) {
    if (Input::GetKey(k.key)) {
      player->Move(k.direction);
      // Stops at the first held key in table order, so Up and Left held together ask for Up alone.
      return;
    }
  }
}

}  // namespace tb

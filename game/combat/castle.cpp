/*
 * Swaps the castle's picture for the ruin and reports the loss with its reason to the battle
 * controller.
 */
#include "game/combat/castle.h"

#include "engine/core/game_object.h"
#include "engine/render/scene/sprite_renderer.h"
#include "game/battle/manager_controller.h"

namespace tb {

void Castle::Gameover(bool byPlayersShot) {
  if (SpriteRenderer* sprite = Owner().GetComponent<SpriteRenderer>()) sprite->SetPicture(ImgDie);
  // Without a controller the picture still changes, but no loss is reported.
  if (ManagerController* controller = ManagerController::Instance.Get()) {
    controller->GameOver(byPlayersShot ? ManagerController::LossReason::OwnShotHitCastle
                                       : ManagerController::LossReason::CastleFell);
  }
}

}  // namespace tb

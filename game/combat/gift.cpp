/*
 * Gives the power-up its kind and picture, and runs the timer that switches it off after an
 * activation.
 */
#include "game/combat/gift.h"

#include "engine/core/game_object.h"
#include "engine/render/scene/sprite_renderer.h"
#include "game/battle/manager_controller.h"

namespace tb {

void Gift::SetType(int id) {
  IdGift = id;
  SpriteRenderer* sprite = Owner().GetComponent<SpriteRenderer>();
  ManagerController* controller = ManagerController::Instance.Get();
  if (!sprite || !controller) return;
  const auto& pictures = controller->ImgsGift;
  // An id outside the list keeps the old picture, though IdGift has already changed.
  if (id >= 0 && static_cast<size_t>(id) < pictures.size()) sprite->SetPicture(pictures[id]);
}

void Gift::UnActive() {
  Owner().SetActive(false);
}

void Gift::OnEnable() {
  // A timer left from an earlier activation would cut this one short.
  CancelInvoke("UnActive");
  Invoke("UnActive", ManagerController::kGiftLifetime, [this] { UnActive(); });
}

}  // namespace tb

/*
 * Looks up the needed controller, template or component on each call and forwards the request, or
 * does nothing when it is absent. Effects and score labels both come from the pool through
 * SpawnAt.
 */
#include "game/combat/combat_support.h"

#include "engine/core/game_object.h"
#include "engine/render/scene/animator.h"
#include "game/battle/manager_controller.h"
#include "game/board/object_pool.h"
#include "game/combat/score_view.h"
#include "game/run/sound_controller.h"

namespace tb::combat {

void PlaySound(int slot) {
  if (SoundController* s = SoundController::Intance.Get()) s->PlayerSoundEffect(slot);
}

void PlayCollectSound() {
  if (SoundController* s = SoundController::Intance.Get()) s->PlayerSoundEffect(s->SoundTangMang);
}

GameObject* SpawnAt(const Handle<GameObject>& template_, Vector3 position) {
  GameObject* t = template_.Get();
  if (!t) return nullptr;
  return ObjectPool::Spawn(t, position);
}

void ShowPoints(Vector3 position, int points) {
  ManagerController* c = ManagerController::Instance.Get();
  if (!c) return;
  GameObject* label = SpawnAt(c->ScoreTemplate, position);
  if (ScoreView* view = label ? label->GetComponent<ScoreView>() : nullptr) {
    view->SetInfor(position.XY(), points);
  }
}

void PlayState(GameObject* animated, const std::string& state) {
  Animator* animator = animated ? animated->GetComponent<Animator>() : nullptr;
  // A state the animator lacks is not requested, so a missing look leaves the current animation as
  // it is.
  if (animator && animator->HasState(state)) animator->Play(state);
}

}  // namespace tb::combat

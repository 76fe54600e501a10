/*
 * Sends a finished effect back to the pool, prompted by its animator or, without one, by a timer.
 */
#include "game/combat/buzz_animation.h"

#include "engine/core/game_object.h"
#include "engine/core/while_alive.h"
#include "engine/render/scene/animator.h"
#include "game/board/object_pool.h"

namespace tb {

void BuzzAnimation::Awake() {
  if (Animator* animator = Owner().GetComponent<Animator>()) {
    animator->AddCompletionListener(
        WhileAlive(*this, [](BuzzAnimation& b, Animator&) { b.End(); }));
  }
}

void BuzzAnimation::OnEnable() {
  if (Owner().GetComponent<Animator>()) return;
  // Clears a timer left from an earlier use of the pooled object, which could cut this showing
  // short.
  CancelInvoke("End");
  Invoke("End", Duration, [this] { End(); });
}

void BuzzAnimation::End() {
  CancelInvoke("End");
  ObjectPool::Recycle(&Owner());
}

}  // namespace tb

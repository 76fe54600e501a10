#include "game/combat/buzz_animation.h"

#include "game/board/object_pool.h"

namespace tb {

void BuzzAnimation::OnEnable() {
  CancelInvoke("End");
  Invoke("End", Duration, [this] { End(); });
}

void BuzzAnimation::End() {
  CancelInvoke("End");
  ObjectPool::Recycle(&Owner());
}

}  // namespace tb

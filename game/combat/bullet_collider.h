#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace tb {

class Bullet;

// The blast area of a bullet that has ended: it breaks the bricks it touches, and stone
// too when a top-level player bullet made it. It carries its bullet's tag.
class BulletCollider : public Behaviour {
 public:
  Handle<tb::Bullet> Bullet;

  void VisitRefs(RefVisitor& v) override { v(Bullet); }

 protected:
  void OnTriggerEnter(BoxCollider& other) override;
};

}  // namespace tb

#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/physics/physics_world.h"

namespace tb {

// A body moved by a set velocity (world units per second), swept each physics step.
// Colliders on its object and on descendants without a body of their own belong to it:
// they move with it and never contact each other. No forces, no gravity.
class Rigidbody final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Rigidbody;
  Rigidbody() : Component(kKind) {}
  Rigidbody(const Rigidbody& other) : Component(other), _velocity(other._velocity) {}

  Vector2 Velocity() const { return _velocity; }
  void SetVelocity(Vector2 velocity) { _velocity = velocity; }

 protected:
  void Refresh() override;
  void Release() override;

 private:
  friend class PhysicsScene;
  Vector2 _velocity;
  BodyId _body = kNoBody;
};

}  // namespace tb

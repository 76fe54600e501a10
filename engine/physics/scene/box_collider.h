#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/physics/aabb.h"
#include "engine/physics/physics_world.h"

namespace tb {

// An axis-aligned box collider: size and offset in the owner's local units. It follows
// the owner's world transform: scaled, and turned by whole multiples of 90° (the offset
// rotates, width and height swap at 90° and 270°). It takes part in physics while it is
// enabled and its object is live. Switching the object off or disabling the collider removes it
// from every contact without an end event.
class BoxCollider final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::BoxCollider;
  BoxCollider() : Component(kKind) {}
  BoxCollider(const BoxCollider& other)
      : Component(other), _size(other._size), _offset(other._offset), _trigger(other._trigger) {}

  Vector2 Size() const { return _size; }
  void SetSize(Vector2 size);
  Vector2 Offset() const { return _offset; }
  void SetOffset(Vector2 offset);
  bool IsTrigger() const { return _trigger; }
  void SetTrigger(bool trigger);
  // The box in world units, from the current transform.
  Aabb WorldBox() const;
  // Taking part in physics now.
  bool InWorld() const;

 protected:
  void Refresh() override;
  void Release() override;

 private:
  friend class PhysicsScene;
  Vector2 _size{1, 1};
  Vector2 _offset;
  bool _trigger = false;
  ProxyId _proxy = kNoProxy;
  BodyId _body = kNoBody;
  bool _proxyEnabled = false;
  Aabb _syncedBox;  // the box last derived from the transform
};

}  // namespace tb

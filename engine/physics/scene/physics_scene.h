#pragma once

#include <vector>

#include "engine/core/engine_object.h"
#include "engine/core/flat_id_map.h"
#include "engine/physics/physics_world.h"

namespace tb {

class BoxCollider;
class Rigidbody;
class GameObject;

// Binds the scene objects to the physics world: colliders become proxies, rigidbodies
// bodies, and contacts become OnTriggerEnter/OnTriggerExit calls.
//
// Rules:
// - Before each step and after every handler, the boxes of colliders whose transform
//   changed (direct write, tween, rotation, parent) are brought up to date; moves the
//   world makes by velocity are applied to the transforms before any handler runs.
// - A contact is delivered to every behaviour of each collider's own object, the first
//   collider's object first. Within a step, an event is dropped when either object was
//   switched off or destroyed by an earlier handler; a collider merely disabled by an
//   earlier handler still receives the events decided in that step.
class PhysicsScene : public PhysicsListener {
 public:
  PhysicsScene();
  ~PhysicsScene() override;
  // The current engine's.
  static PhysicsScene& Current();

  PhysicsWorld& World() { return _world; }
  void Step();
  // Brings every changed collider box up to date now.
  void SyncTransforms();

  // Colliders and bodies.
  void UpdateCollider(BoxCollider& collider);
  void RemoveCollider(BoxCollider& collider);
  void UpdateBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  BoxCollider* ColliderOf(ProxyId proxy) const;

  // PhysicsListener.
  Vector2 BodyVelocity(BodyId body) override;
  void BodyMoved(BodyId body, Vector2 delta) override;
  void ContactBegin(ProxyId a, ProxyId b) override;
  void ContactEnd(ProxyId a, ProxyId b) override;

 private:
  BodyId BodyFor(BoxCollider& collider);
  void SyncTree(GameObject& object);
  void SyncCollider(BoxCollider& collider);
  void Deliver(ProxyId a, ProxyId b, bool begin);
  void RebindTree(GameObject& object);

  PhysicsWorld _world;
  FlatIdMap<ObjectId> _bodies;  // body id + 1 -> rigidbody id
  std::vector<ObjectId> _dirty;
  std::vector<BoxCollider*> _scratch;
};

}  // namespace tb

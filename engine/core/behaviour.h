#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace tb {

class BoxCollider;

// A component with game logic. Lifecycle rules (the engine calls these; never call them
// from outside except a derived class calling its base's):
// - Awake: once, synchronously, when the owner first becomes active in the hierarchy of
//   a loaded scene, or when the behaviour is added to such an object — even if the
//   behaviour itself is disabled. During a scene load every Awake of the scene's objects
//   runs before any Start.
// - OnEnable / OnDisable: synchronously, each time the behaviour becomes live (enabled
//   and its object active in hierarchy) or stops being live. Destroy calls OnDisable and
//   then OnDestroy at the end of the frame (OnDestroy only if Awake ran).
// - Start: once, in the start phase of the next frame, before the first Update, and only
//   once the behaviour is enabled; never inside the call that activated it.
// - Update every frame, FixedUpdate every physics step, both only while live and started.
// - OnTriggerEnter / OnTriggerExit: contacts of colliders on the owner itself, delivered
//   to every behaviour of the object (disabled ones too) while the object is active.
// - A behaviour may be disabled on its own (SetEnabled(false)); its object stays active.
// Named timers and timed sequences are TimedBehaviour's (engine/time).
class Behaviour : public Component {
 public:
  bool IsActiveAndEnabled() const;

 protected:
  Behaviour() : Component(ComponentKind::Behaviour) {}
  Behaviour(const Behaviour& other) : Component(other) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(BoxCollider& /*other*/) {}
  virtual void OnTriggerExit(BoxCollider& /*other*/) {}
  // A message sent with GameObject::SendMessageUpwards.
  virtual void OnMessage(std::string_view /*name*/, Component* /*arg*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  void Refresh() override;
  void Release() override;

 private:
  friend class EngineCore;
  friend class PhysicsScene;
  friend class GameObject;

  bool _awoken = false;
  bool _live = false;  // OnEnable ran and OnDisable has not
  bool _started = false;
  bool _startQueued = false;
  int32_t _updateIndex = -1;
  int32_t _fixedIndex = -1;
};

inline Behaviour* AsBehaviour(Component* c) {
  return c && c->Kind() == ComponentKind::Behaviour ? static_cast<Behaviour*>(c) : nullptr;
}

}  // namespace tb

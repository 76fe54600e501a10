#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/engine_object.h"
#include "engine/core/ref_visitor.h"

namespace tb {

class GameObject;

// Kinds the engine itself dispatches on, so its hot loops need no dynamic_cast (which
// compares type names, and showed up as the largest cost of a battle frame's interface
// layout). A class with a `kKind` is found by GetComponent on the kind alone, so it must
// have no subclasses; Graphic's kind covers its subclasses and so it has no `kKind`.
enum class ComponentKind : uint8_t {
  Other,
  Behaviour,
  BoxCollider,
  Rigidbody,
  RectTransform,
  Canvas,
  CanvasScaler,
  RectMask,
  Graphic,
};

// Something attached to a game object. Components are created by
// GameObject::AddComponent<T>() and copied, with their copy constructor, when their object
// is copied; the copy then gets VisitRefs called so references into the copied tree are
// remapped. Engine-side state (lifecycle flags, physics proxies, timers, ...) is never
// copied: the base copy constructors reset it.
class Component : public EngineObject {
 public:
  ~Component() override = default;

  GameObject& Owner() const { return *_owner; }
  ComponentKind Kind() const { return _kind; }
  const std::string& Tag() const;
  bool CompareTag(std::string_view tag) const;

  // Components without an enabled state of their own (plain data) ignore the flag.
  bool IsEnabled() const { return _enabled; }
  // Destroy has been called on it (not on its object: see GameObject::Marked).
  bool Marked() const { return _marked; }
  void SetEnabled(bool enabled);

  // List every Handle field that may point at objects or components, so copies of a tree
  // point at their own parts: `void VisitRefs(RefVisitor& v) override { v(Child); v(Actor); }`
  virtual void VisitRefs(RefVisitor& /*visitor*/) {}

 protected:
  Component() = default;
  explicit Component(ComponentKind kind) : _kind(kind) {}
  Component(const Component& other);

  // The owner's place in the live world may have changed: activation, deactivation,
  // (en/dis)abling, a move between scenes, destruction. Called in hierarchy order;
  // must be idempotent, since re-entrant changes may call it more than once.
  virtual void Refresh() {}
  // Last call before deletion, at the end of the frame the component was destroyed in
  // (or at engine teardown); the owner is still attached.
  virtual void Release() {}

  // Live: the owner is active in the hierarchy of a loaded scene and not destroyed.
  bool OwnerLive() const;

 private:
  friend class GameObject;
  friend class EngineCore;
  using CloneFn = Component* (*)(const Component&);

  GameObject* _owner = nullptr;
  CloneFn _clone = nullptr;
  ComponentKind _kind = ComponentKind::Other;
  bool _enabled = true;
  bool _marked = false;
  bool _released = false;
};

}  // namespace tb

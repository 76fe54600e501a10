#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector2.h"

namespace tb {

class Scene;

// A scene object: name, tag, active flag, place in a tree, a 2D transform and components.
//
// Rules:
// - Active in hierarchy = own active flag, every ancestor's, and the scene is live. A
//   template (an object created by Engine::CreateTemplate, or any object under one) is in
//   no live scene: it is never active in hierarchy, gets no lifecycle calls, no physics
//   and no drawing; its own active flag is only the flag its copies start with.
// - Children are kept in order in an intrusive list: reparenting is O(1) plus the work
//   of moving the subtree between scenes, when it does.
// - Transform: local position, local rotation (degrees about Z, counter-clockwise) and
//   local scale. world = parent.world ∘ local; whole multiples of 90° rotate exactly.
// - Objects are never freed inside a frame: Destroy marks them (handles read empty at
//   once) and the engine deletes them at the end of the frame.
class GameObject : public EngineObject {
 public:
  ~GameObject() override;
  GameObject(const GameObject&) = delete;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string_view tag) { _tag.assign(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  // Destroy has been called on it or an ancestor.
  bool Marked() const { return _marked; }
  bool IsTemplate() const;
  Scene* GetScene() const { return _scene; }

  // Tree.
  GameObject* Parent() const { return _parent; }
  // keepWorldPosition: the world position, rotation and scale stay; otherwise the local
  // values stay. nullptr makes it a root object of its scene.
  void SetParent(GameObject* parent, bool keepWorldPosition = true);
  // Detaches it from its parent, if any, and makes it a root object of `scene`.
  void MakeRoot(Scene& scene, bool keepWorldPosition = true);
  int ChildCount() const { return _childCount; }
  GameObject* FirstChild() const { return _firstChild; }
  GameObject* NextSibling() const { return _next; }
  GameObject* GetChild(int index) const;  // O(index)
  // A direct child by name ("a/b" descends), skipping destroyed objects; nullptr if none.
  GameObject* FindChild(std::string_view name) const;
  bool IsChildOf(const GameObject& ancestor) const;  // true for itself too

  class ChildIterator {
   public:
    explicit ChildIterator(GameObject* at) : _at(at) {}
    GameObject& operator*() const { return *_at; }
    ChildIterator& operator++() {
      _at = _at->_next;
      return *this;
    }
    bool operator==(const ChildIterator& o) const { return _at == o._at; }

   private:
    GameObject* _at;
  };
  struct ChildRange {
    GameObject* first;
    ChildIterator begin() const { return ChildIterator(first); }
    ChildIterator end() const { return ChildIterator(nullptr); }
  };
  // Do not reparent the child being visited while iterating.
  ChildRange Children() const { return {_firstChild}; }

  // Transform.
  Vector3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 position);
  float LocalRotation() const { return _localRotation; }
  void SetLocalRotation(float degrees);
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 scale);
  Vector3 Position() const;
  void SetPosition(Vector3 position);
  float Rotation() const;
  void SetRotation(float degrees);
  Vector3 LossyScale() const;
  void Translate(Vector3 delta) { SetPosition(Position() + delta); }
  // Local point to world and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    T* component = new T(std::forward<Args>(args)...);
    Component::CloneFn clone = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
      clone = [](const Component& c) -> Component* { return new T(static_cast<const T&>(c)); };
    }
    Attach(component, clone);
    return *component;
  }
  template <class T>
  T* GetComponent() const {
    if constexpr (requires { T::kKind; }) {
      for (Component* c : _components) {
        if (!c->Marked() && c->Kind() == T::kKind) return static_cast<T*>(c);
      }
      return nullptr;
    }
    for (Component* c : _components) {
      if (c->Marked()) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (Component* c : _components) {
      if (c->Marked()) continue;
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
  }
  // Depth first, this object first; objects not active in hierarchy are skipped unless
  // includeInactive (templates count as inactive).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* c = _firstChild; c; c = c->_next) {
      if (c->_marked) continue;
      if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (GameObject* c = _firstChild; c; c = c->_next) {
      if (!c->_marked) c->GetComponentsInChildren<T>(out, includeInactive);
    }
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // In the order they were added, destroyed ones included until the end of the frame.
  const std::vector<Component*>& Components() const { return _components; }
  int ComponentIndex(const Component& component) const;

  // Calls Behaviour::OnMessage(name, arg) on every behaviour of this object and of each
  // ancestor, nearest first. Objects not active in hierarchy receive nothing.
  void SendMessageUpwards(std::string_view name, Component* arg = nullptr);

 private:
  friend class EngineCore;
  friend class Scene;
  friend class Component;
  GameObject() = default;
  void Attach(Component* component, Component::CloneFn clone);
  void Reparent(GameObject* parent, Scene* scene, bool keepWorldPosition);
  void TransformChanged();

  std::string _name;
  std::string _tag = "Untagged";
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _marked = false;
  bool _transformDirty = false;
  bool _hasRect = false;  // has (or had) a RectTransform: its changes can move the interface
  Scene* _scene = nullptr;
  GameObject* _parent = nullptr;
  GameObject* _firstChild = nullptr;
  GameObject* _lastChild = nullptr;
  GameObject* _prev = nullptr;
  GameObject* _next = nullptr;
  int _childCount = 0;
  Vector3 _localPosition;
  float _localRotation = 0;
  Vector3 _localScale{1, 1, 1};
  std::vector<Component*> _components;
};

}  // namespace tb

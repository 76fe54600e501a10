/*
 * Keeps a scene object's place in the tree, its local transform and its component list, and hands
 * linking, activation, registration and destruction to the current EngineCore. World values are
 * not stored: reads combine local values up the parent chain, so moving a parent rewrites nothing
 * in its descendants. Transform setters write local values first, then report through
 * TransformChanged. SetParent and MakeRoot both end in Reparent, which must sample world values
 * before the links change.
 */
#include "engine/core/game_object.h"

#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/engine_core.h"
#include "engine/core/rotation.h"
#include "engine/log/log.h"

namespace tb {

namespace {

// Counter-clockwise about Z, with z untouched: (1, 0) at 90° has s = 1 and c = 0, giving exactly
// (0, 1).
Vector3 Rotate(Vector3 v, float degrees) {
  float s, c;
  SinCosDegrees(degrees, s, c);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

GameObject::~GameObject() = default;

bool GameObject::IsTemplate() const {
  return _scene && _scene == &EngineCore::Current().TemplateStore();
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  EngineCore::Current().SyncActive(*this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
  if (parent == _parent) return;
  // IsChildOf is true for the object itself, so this also refuses self-parenting. A cycle would
  // make every walk along _parent endless.
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("SetParent: " + _name + " cannot become a child of its own descendant");
    return;
  }
  Reparent(parent, parent ? parent->_scene : _scene, keepWorldPosition);
}

void GameObject::MakeRoot(Scene& scene, bool keepWorldPosition) {
  if (!_parent && _scene == &scene) return;
  Reparent(nullptr, &scene, keepWorldPosition);
}

void GameObject::Reparent(GameObject* parent, Scene* scene, bool keepWorldPosition) {
  Vector3 worldPosition, worldScale;
  float worldRotation = 0;
  // These getters read the old parent chain, so they must run before Unlink.
  if (keepWorldPosition) {
    worldPosition = Position();
    worldRotation = Rotation();
    worldScale = LossyScale();
  }
  EngineCore& engine = EngineCore::Current();
  engine.Unlink(*this);
  engine.Link(*this, parent, scene);
  if (keepWorldPosition) {
    if (parent) {
      Vector3 parentScale = parent->LossyScale();
      // An axis with zero parent scale gets 0 instead of infinity or NaN; its world value cannot
      // be kept.
      auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
      _localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                     divide(worldScale.z, parentScale.z)};
      _localRotation = worldRotation - parent->Rotation();
      // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local (14 - 10) / 2 =
      // 2.
      _localPosition = parent->InverseTransformPoint(worldPosition);
    } else {
      _localScale = worldScale;
      _localRotation = worldRotation;
      _localPosition = worldPosition;
    }
  }
  // Joining a marked parent marks this object too, so no live object hangs under one about to be
  // deleted.
  if (parent && parent->_marked && !_marked) engine.Destroy(*this);
  TransformChanged();
  // An object switched off itself stays off wherever it goes.
  if (_activeSelf || _activeInHierarchy) engine.SyncActive(*this);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0) return nullptr;
  GameObject* c = _firstChild;
  while (c && index-- > 0) c = c->_next;
  return c;
}

GameObject* GameObject::FindChild(std::string_view name) const {
  const GameObject* at = this;
  while (at) {
    size_t slash = name.find('/');
    std::string_view part = name.substr(0, slash);
    GameObject* found = nullptr;
    for (GameObject* c = at->_firstChild; c; c = c->_next) {
      if (!c->_marked && c->_name == part) {
        found = c;
        break;
      }
    }
    // Only the first live match is followed: if two children are named "a" and just the second
    // holds "b", "a/b" gives nullptr.
    if (slash == std::string_view::npos || !found) return found;
    name.remove_prefix(slash + 1);
    at = found;
  }
  return nullptr;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = this; o; o = o->_parent) {
    if (o == &ancestor) return true;
  }
  return false;
}

void GameObject::SetLocalPosition(Vector3 position) {
  _localPosition = position;
  TransformChanged();
}

void GameObject::SetLocalRotation(float degrees) {
  _localRotation = degrees;
  TransformChanged();
}

void GameObject::SetLocalScale(Vector3 scale) {
  _localScale = scale;
  TransformChanged();
}

// Scale, then rotate, then translate, then the parent's turn. With scale 2, rotation 90° and
// position (5, 0), the point (1, 0) goes to (2, 0), (0, 2) and (5, 2).
Vector3 GameObject::TransformPoint(Vector3 local) const {
  Vector3 scaled{local.x * _localScale.x, local.y * _localScale.y, local.z * _localScale.z};
  Vector3 inParent =
      (_localRotation == 0 ? scaled : Rotate(scaled, _localRotation)) + _localPosition;
  return _parent ? _parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, outermost ancestor first. A zero scale axis yields 0, as its
// original coordinate is lost.
Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
  Vector3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
  Vector3 v = inParent - _localPosition;
  if (_localRotation != 0) v = Rotate(v, -_localRotation);
  auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {divide(v.x, _localScale.x), divide(v.y, _localScale.y), divide(v.z, _localScale.z)};
}

Vector3 GameObject::Position() const {
  return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void GameObject::SetPosition(Vector3 position) {
  _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
  TransformChanged();
}

// The sum is not wrapped: 270° under 180° reads 450°.
float GameObject::Rotation() const {
  float r = _localRotation;
  for (const GameObject* p = _parent; p; p = p->_parent) r += p->_localRotation;
  return r;
}

void GameObject::SetRotation(float degrees) {
  _localRotation = _parent ? degrees - _parent->Rotation() : degrees;
  TransformChanged();
}

// Multiplies axis by axis and ignores rotations between the levels.
Vector3 GameObject::LossyScale() const {
  Vector3 s = _localScale;
  for (const GameObject* p = _parent; p; p = p->_parent) {
    s = {s.x * p->_localScale.x, s.y * p->_localScale.y, s.z * p->_localScale.z};
  }
  return s;
}

void GameObject::TransformChanged() {
  // Stands outside the active test, so inactive objects with a rect report layout changes too.
  if (_hasRect) EngineCore::Current().NoteLayoutChanged();
  // The dirty flag limits this to one note until it is cleared.
  if (_activeInHierarchy && !_transformDirty) {
    _transformDirty = true;
    EngineCore::Current().NoteTransformChanged(*this);
  }
}

int GameObject::ComponentIndex(const Component& component) const {
  for (size_t i = 0; i < _components.size(); ++i) {
    if (_components[i] == &component) return static_cast<int>(i);
  }
  return -1;
}

void GameObject::Attach(Component* component, Component::CloneFn clone) {
  component->_owner = this;
  component->_clone = clone;
  EngineCore& engine = EngineCore::Current();
  if (component->Kind() == ComponentKind::RectTransform) _hasRect = true;
  if (_hasRect) engine.NoteLayoutChanged();
  engine.Register(*component);
  _components.push_back(component);
  // The component is already registered and listed, so it is destroyed the usual way and never
  // refreshed.
  if (_marked) {
    engine.Destroy(*component);
    return;
  }
  engine.RefreshComponent(*component);
}

void GameObject::SendMessageUpwards(std::string_view name, Component* arg) {
  for (GameObject* o = this; o; o = o->_parent) {
    if (!o->_activeInHierarchy || o->_marked) continue;
    // Indexing with a fresh size check survives a handler adding components, which could
    // invalidate iterators.
    for (size_t i = 0; i < o->_components.size(); ++i) {
      Component* c = o->_components[i];
      if (c->Marked()) continue;
      if (auto* b = AsBehaviour(c)) EngineCore::Current().CallMessage(*b, name, arg);
    }
  }
}

}  // namespace tb

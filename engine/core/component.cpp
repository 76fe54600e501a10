/*
 * Forwards tag queries to the owner and turns a changed enabled flag into a lifecycle refresh and,
 * for owners with a rectangle, a layout change.
 */
#include "engine/core/component.h"

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"

namespace tb {

// Owner, marked and released keep their defaults; CopyTree attaches the new owner.
Component::Component(const Component& other)
    : EngineObject(other), _clone(other._clone), _kind(other._kind), _enabled(other._enabled) {}

const std::string& Component::Tag() const {
  return _owner->Tag();
}

bool Component::CompareTag(std::string_view tag) const {
  return _owner->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (_owner && _owner->_hasRect) EngineCore::Current().NoteLayoutChanged();
  if (_owner && !_marked) EngineCore::Current().RefreshComponent(*this);
}

bool Component::OwnerLive() const {
  return _owner && !_marked && !_owner->Marked() && _owner->ActiveInHierarchy();
}

}  // namespace tb

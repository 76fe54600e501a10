#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/engine_object.h"

namespace tb {

class RefVisitor;

// Weak reference to a game object or component. It reads as empty from the moment its
// object is destroyed, and never aliases a newer object that reuses the slot. Copying a
// tree of objects remaps handles that point inside the tree (see RefVisitor).
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Handle(T* object) : _id(object ? object->Id() : kNoObject) {}  // NOLINT
  Handle(T& object) : _id(object.Id()) {}                        // NOLINT
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
      : _id(other.Id()) {}  // NOLINT

  T* Get() const { return static_cast<T*>(ResolveObject(_id)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  ObjectId Id() const { return _id; }
  void Reset() { _id = kNoObject; }

  // Identity comparison: a handle to a destroyed object still equals another handle to it.
  bool operator==(const Handle& other) const { return _id == other._id; }
  bool operator==(const T* object) const { return _id == (object ? object->Id() : kNoObject); }

 private:
  friend class RefVisitor;
  ObjectId _id = kNoObject;
};

}  // namespace tb

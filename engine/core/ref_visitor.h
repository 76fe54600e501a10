#pragma once

#include <vector>

#include "engine/core/handle.h"

namespace tb {

// Walks the object and component references held by a component. Copying a tree calls
// Component::VisitRefs on every copied component with a visitor that points references
// into the original tree at the copy's own parts and leaves other references alone.
class RefVisitor {
 public:
  virtual ~RefVisitor() = default;
  virtual void Visit(ObjectId& id) = 0;

  template <class T>
  void operator()(Handle<T>& handle) {
    Visit(handle._id);
  }
  template <class T>
  void operator()(std::vector<Handle<T>>& handles) {
    for (auto& handle : handles) Visit(handle._id);
  }
};

}  // namespace tb

#pragma once

#include <vector>

#include "engine/core/handle.h"

namespace tb {

class BoxCollider;

class ExtentionClass {
 public:
  // Whether the way ahead is free: drops inactive (or destroyed) entries from the front
  // of the list and answers true once it is empty, false at the first active one. Entries
  // behind the first active one are left alone; a true answer leaves the list empty.
  static bool CheckCount(std::vector<Handle<BoxCollider>>& list);
};

}  // namespace tb

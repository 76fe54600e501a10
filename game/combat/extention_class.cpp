/*
 * Trims gone or inactive colliders off the front of a list.
 */
#include "game/combat/extention_class.h"

#include "engine/core/game_object.h"
#include "engine/physics/scene/box_collider.h"

namespace tb {

bool ExtentionClass::CheckCount(std::vector<Handle<BoxCollider>>& list) {
  size_t inactive = 0;
  while (inactive < list.size()) {
    BoxCollider* c = list[inactive].Get();
    if (c && c->Owner().ActiveInHierarchy()) break;
    ++inactive;
  }
  // With inactive, active, inactive the count stops at 1, two entries stay and the answer is
  // false.
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(inactive));
  return list.empty();
}

}  // namespace tb

#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/math/vector2.h"

namespace tb {

class BoxCollider;

struct BoxCastHit {
  Handle<BoxCollider> collider;
  float distance = 0;  // along the cast to the first touch; 0 when overlapping at the start
};

// Queries of the current engine's physics world, for game code. Transforms changed since
// the last physics step are taken into account.
class Physics {
 public:
  // Every enabled collider met by a box of `size` centred at `center` moving along
  // `direction` over `distance` (0 allowed), triggers included, ordered by distance and
  // then by the order the colliders entered the world.
  static void BoxCastAll(Vector2 center, Vector2 size, Vector2 direction, float distance,
                         std::vector<BoxCastHit>& out);
  static std::vector<BoxCastHit> BoxCastAll(Vector2 center, Vector2 size, Vector2 direction,
                                            float distance);
  // Every enabled collider overlapping the box with positive area.
  static void OverlapBoxAll(Vector2 center, Vector2 size, std::vector<BoxCollider*>& out);
};

}  // namespace tb

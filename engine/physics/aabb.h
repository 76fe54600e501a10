#pragma once

#include "engine/math/vector2.h"

namespace tb {

// Axis-aligned box in world units. Every shape of the game is one of these.
struct Aabb {
  Vector2 min;
  Vector2 max;

  static constexpr Aabb FromCenter(Vector2 center, Vector2 size) {
    return {center - size * 0.5f, center + size * 0.5f};
  }
  constexpr Vector2 Center() const { return (min + max) * 0.5f; }
  constexpr Vector2 Size() const { return max - min; }
  constexpr Aabb Moved(Vector2 d) const { return {min + d, max + d}; }
  // Touching means overlapping with positive area: boxes that only share an edge do not touch.
  constexpr bool Overlaps(const Aabb& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  // Overlapping by more than `depth` on both axes (so neither box may be thinner than that).
  constexpr bool OverlapsBy(const Aabb& o, float depth) const {
    return max.x - o.min.x > depth && o.max.x - min.x > depth && max.y - o.min.y > depth &&
           o.max.y - min.y > depth && max.x - min.x > depth && o.max.x - o.min.x > depth &&
           max.y - min.y > depth && o.max.y - o.min.y > depth;
  }
  constexpr bool operator==(const Aabb&) const = default;
};

}  // namespace tb

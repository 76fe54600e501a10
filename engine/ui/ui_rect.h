#pragma once

#include "engine/math/vector2.h"

namespace tb {

// An axis-aligned rectangle by its lower-left corner and size. Contains() is half-open
// ([min, max) on both axes) so two controls that share an edge never both take a point.
struct UiRect {
  Vector2 min;
  Vector2 size;

  constexpr Vector2 Max() const { return min + size; }
  constexpr Vector2 Center() const { return min + size * 0.5f; }
  constexpr bool Contains(Vector2 p) const {
    Vector2 max = Max();
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
  }
  // The overlap of two rectangles; an empty overlap has a zero size.
  constexpr UiRect Intersect(const UiRect& o) const {
    Vector2 lo{min.x > o.min.x ? min.x : o.min.x, min.y > o.min.y ? min.y : o.min.y};
    Vector2 a = Max(), b = o.Max();
    Vector2 hi{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    Vector2 s{hi.x > lo.x ? hi.x - lo.x : 0, hi.y > lo.y ? hi.y - lo.y : 0};
    return {lo, s};
  }
  constexpr bool operator==(const UiRect&) const = default;
};

}  // namespace tb

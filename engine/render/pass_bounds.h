#pragma once

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"

namespace tb {

// The pixel rectangle [x0, x1) × [y0, y1) that everything in `pass` may touch; false when
// nothing would be drawn. A rotated quad counts as the square its pivot can sweep.
// `textSize(text, width, height)` gives a text's rendered size in pixels, or false when
// the text draws nothing. The sums are made in `Real`, so each backend keeps the
// precision its own rasteriser works in.
template <typename Real, typename TextSize>
bool PassBounds(const DrawPass& pass, TextSize&& textSize, int& x0, int& y0, int& x1, int& y1) {
  Real minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  auto add = [&](Real ax, Real ay, Real bx, Real by) {
    if (!any) {
      minX = ax, minY = ay, maxX = bx, maxY = by;
      any = true;
      return;
    }
    minX = std::min(minX, ax), minY = std::min(minY, ay);
    maxX = std::max(maxX, bx), maxY = std::max(maxY, by);
  };
  for (const DrawQuad& q : pass.Quads()) {
    if (q.w <= 0 || q.h <= 0) continue;
    if (q.rotation == 0) {
      add(q.x, q.y, q.x + q.w, q.y + q.h);
    } else {
      const Real reach =
          std::hypot(std::max(q.pivotX, q.w - q.pivotX), std::max(q.pivotY, q.h - q.pivotY));
      add(q.x + q.pivotX - reach, q.y + q.pivotY - reach, q.x + q.pivotX + reach,
          q.y + q.pivotY + reach);
    }
  }
  for (const DrawText& t : pass.Texts()) {
    int width = 0, height = 0;
    if (textSize(t, width, height)) {
      const Real left = std::round(t.x - t.alignX * width);
      const Real top = std::round(t.y - t.alignY * height);
      add(left, top, left + width, top + height);
    }
  }
  if (!any) return false;
  x0 = static_cast<int>(std::floor(minX));
  y0 = static_cast<int>(std::floor(minY));
  x1 = static_cast<int>(std::ceil(maxX));
  y1 = static_cast<int>(std::ceil(maxY));
  return x1 > x0 && y1 > y0;
}

}  // namespace tb

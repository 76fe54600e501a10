/*
 * Compares the object's own size with that of the canvas on its direct parent and sets one uniform
 * scale from the two.
 */
#include "game/screen/cover_canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace tb {

void CoverCanvas::Fit() {
  const RectTransform* rect = Owner().GetComponent<RectTransform>();
  const Canvas* canvas = Owner().Parent() ? Owner().Parent()->GetComponent<Canvas>() : nullptr;
  if (!rect || !canvas) return;
  const Vector2 own = rect->Size();
  const Vector2 screen = canvas->Size();
  if (own.x <= 0 || own.y <= 0) return;
  // The larger ratio covers both axes: 1280 × 720 on a 1280 × 960 canvas takes max(1, 1.33), so
  // the width overhangs.
  const float scale = std::max(screen.x / own.x, screen.y / own.y);
  if (Owner().LocalScale().x != scale) Owner().SetLocalScale({scale, scale, 1});
}

}  // namespace tb

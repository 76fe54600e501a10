#include "game/screen/board_view_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/render/scene/camera.h"

namespace tb {

float BoardViewFit::HalfHeightFor(Vector2 canvasSize) const {
  const float byHeight = BoardHalf / MaxFill;
  if (canvasSize.y <= 0) return byHeight;
  // The board is centred, so each half of its playfield must end before the strip on its
  // side. Seen with half-height h, its half-width on the canvas is TileHalf · H / (2h), so
  // a strip of width s needs h = TileHalf · H / (W − 2s).
  auto leaving = [&](float strip) {
    const float room = canvasSize.x - 2 * strip;
    return room > 0 ? TileHalf * canvasSize.y / room : std::numeric_limits<float>::max();
  };
  const float largest = std::max(BoardHalf / MinFill, leaving(SideMinimum));
  const float halfHeight = std::min(std::max(byHeight, leaving(SideReserve)), largest);
  // Rounded to a thousandth, so the reference screen gets exactly the layout's own 4.8 and
  // its pixel-exact world view (a tile 9 pixels at 720), not that plus float noise.
  return std::round(halfHeight * 1000) / 1000;
}

float BoardViewFit::StripWidth(Vector2 canvasSize, float halfHeight) const {
  return canvasSize.x / 2 - TileHalf * canvasSize.y / (2 * halfHeight);
}

float BoardViewFit::OuterStripWidth(Vector2 canvasSize, float halfHeight) const {
  return canvasSize.x / 2 - BoardHalf * canvasSize.y / (2 * halfHeight);
}

void BoardViewFit::Fit() {
  Camera* camera = Owner().GetComponent<Camera>();
  const Canvas* canvas = ScreenCanvas.Get();
  if (!camera || !canvas) return;
  const Vector2 size = canvas->Size();
  const float halfHeight = HalfHeightFor(size);
  if (camera->OrthographicSize() != halfHeight) camera->SetOrthographicSize(halfHeight);
  const float strip = std::max(0.f, StripWidth(size, halfHeight));
  const float scale = std::min(1.f, strip / SideReserve);
  const float outerStrip = std::max(0.f, OuterStripWidth(size, halfHeight));
  for (const Handle<RectTransform>& part : ScaledWithStrips) {
    if (GameObject* o = part ? &part->Owner() : nullptr) {
      if (o->LocalScale().x != scale) o->SetLocalScale({scale, scale, 1});
    }
  }
  for (const auto& [part, width] : NarrowedWithStrips) {
    RectTransform* rect = part.Get();
    if (!rect) continue;
    const float narrowed = std::min(width, outerStrip);
    if (rect->SizeDelta().x != narrowed) rect->SetSizeDelta({narrowed, rect->SizeDelta().y});
  }
}

}  // namespace tb

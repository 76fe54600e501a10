#include "game/screen/board_view_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace tb {

float BoardViewFit::HalfHeightFor(Vector2 canvasSize) const {
  const float byHeight = BoardHalf / MaxFill;
  const float smallest = BoardHalf / MinFill;
  // The board is centred, so each half of its playfield must end before the strip on its
  // side. Seen with half-height h, its half-width on the canvas is TileHalf · H / (2h).
  const float room = canvasSize.x / 2 - SideReserve;
  if (canvasSize.y <= 0) return byHeight;
  float halfHeight =
      room <= 0 ? smallest : std::max(byHeight, TileHalf * canvasSize.y / (2 * room));
  halfHeight = std::min(halfHeight, smallest);
  // Rounded to a thousandth, so the reference screen gets exactly the layout's own 5 and
  // its pixel-exact world view, not 5 plus float noise.
  return std::round(halfHeight * 1000) / 1000;
}

float BoardViewFit::StripWidth(Vector2 canvasSize, float halfHeight) const {
  return canvasSize.x / 2 - TileHalf * canvasSize.y / (2 * halfHeight);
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
  for (const Handle<RectTransform>& part : ScaledWithStrips) {
    if (GameObject* o = part ? &part->Owner() : nullptr) {
      if (o->LocalScale().x != scale) o->SetLocalScale({scale, scale, 1});
    }
  }
  for (const auto& [part, width] : NarrowedWithStrips) {
    RectTransform* rect = part.Get();
    if (!rect) continue;
    const float narrowed = std::min(width, strip);
    if (rect->SizeDelta().x != narrowed) rect->SetSizeDelta({narrowed, rect->SizeDelta().y});
  }
}

}  // namespace tb

#include "game/screen/board_view_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace tb {

float BoardViewFit::HalfHeightFor(Vector2 canvasSize) const {
  const float byHeight = BoardHalf / MaxFill;
  // The board is centred, so each half of it must end before the strip on its side. Seen
  // with half-height h, its half-width on the canvas is BoardHalf · H / (2h).
  const float room = canvasSize.x / 2 - SideReserve;
  if (room <= 0 || canvasSize.y <= 0) return byHeight;
  const float halfHeight = std::max(byHeight, BoardHalf * canvasSize.y / (2 * room));
  // Rounded to a thousandth, so the reference screen gets exactly the layout's own 5 and
  // its pixel-exact world view, not 5 plus float noise.
  return std::round(halfHeight * 1000) / 1000;
}

void BoardViewFit::Fit() {
  Camera* camera = Owner().GetComponent<Camera>();
  const Canvas* canvas = ScreenCanvas.Get();
  if (!camera || !canvas) return;
  const float halfHeight = HalfHeightFor(canvas->Size());
  if (camera->OrthographicSize() != halfHeight) camera->SetOrthographicSize(halfHeight);
}

}  // namespace tb

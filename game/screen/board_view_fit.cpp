#include "game/screen/board_view_fit.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace tb {

float BoardViewFit::HalfHeightFor(Vector2 canvasSize) const {
  // The board is centred, so each half of it must end before the wider reserved strip.
  const float room = canvasSize.x / 2 - SideReserve;
  if (room <= 0 || canvasSize.y <= 0) return MinHalfHeight;
  // Seen with half-height h, the board's half-width on the canvas is BoardHalf · H / (2h).
  return std::max(MinHalfHeight, BoardHalf * canvasSize.y / (2 * room));
}

void BoardViewFit::Fit() {
  Camera* camera = Owner().GetComponent<Camera>();
  const Canvas* canvas = ScreenCanvas.Get();
  if (!camera || !canvas) return;
  const float halfHeight = HalfHeightFor(canvas->Size());
  if (camera->OrthographicSize() != halfHeight) camera->SetOrthographicSize(halfHeight);
}

}  // namespace tb

/*
 * Ties a canvas's scaler, and optionally an orthographic camera, to the screen's aspect ratio.
 * Awake looks up both targets, fits them once and then subscribes to screen resizes, so a later
 * resize runs the same fit; OnDestroy ends the subscription. The fit turns the aspect into a match
 * with MatchFor, gives it to the scaler and, with IsUseCame set, derives the camera size from it.
 */
#include "game/screen/canvas_follow_device.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/while_alive.h"
#include "engine/input/screen.h"
#include "engine/log/log.h"
#include "engine/ui/ui_factory.h"

namespace tb {

// The listener id is left at 0: with the other object's id, the copy's OnDestroy would remove a
// listener it does not own.
CanvasFollowDevice::CanvasFollowDevice(const CanvasFollowDevice& other)
    : Behaviour(other),
      IsUseCame(other.IsUseCame),
      MaxAspect(other.MaxAspect),
      MinAspect(other.MinAspect),
      MaxCamSize(other.MaxCamSize),
      MinCamSize(other.MinCamSize),
      _canvasScaler(other._canvasScaler),
      _cam(other._cam) {}

void CanvasFollowDevice::Awake() {
  _canvasScaler = Owner().GetComponent<CanvasScaler>();
  _cam = Camera::Main();
  FixCamSizeFollowScreen();
  _resizeListener =
      Screen::AddResizeListener(WhileAlive(*this, &CanvasFollowDevice::FixCamSizeFollowScreen));
}

void CanvasFollowDevice::OnDestroy() {
  if (_resizeListener) Screen::RemoveResizeListener(_resizeListener);
  _resizeListener = 0;
}

float CanvasFollowDevice::MatchFor(int screenWidth, int screenHeight) const {
  float longSide = static_cast<float>(std::max(screenWidth, screenHeight));
  // The floor of 1 keeps a zero-sized side from dividing by zero.
  float shortSide = static_cast<float>(std::max(std::min(screenWidth, screenHeight), 1));
  // With the default limits 1 and 2, 1280 × 720 gives (1.778 − 1) / 1 = 0.778.
  return (longSide / shortSide - MinAspect) / (MaxAspect - MinAspect);
}

float CanvasFollowDevice::CamSizeFor(float match) const {
  // At MinAspect the size is MinCamSize and it moves away from MaxCamSize as the match
  // grows; with both sizes equal (the defaults) it never changes.
  return MinCamSize + match * (MinCamSize - MaxCamSize);
}

void CanvasFollowDevice::FixCamSizeFollowScreen() {
  // Equal limits would make MatchFor divide by zero.
  if (MaxAspect == MinAspect) {
    Log::Error("CanvasFollowDevice: MaxAspect equals MinAspect; the canvas keeps its match");
    return;
  }
  const PixelRect area = Screen::Area();
  float match = MatchFor(area.width, area.height);
  if (CanvasScaler* scaler = _canvasScaler.Get()) scaler->matchWidthOrHeight = match;
  if (IsUseCame) {
    if (Camera* cam = _cam.Get()) cam->SetOrthographicSize(CamSizeFor(match));
  }
}

Canvas& CreateFittedCanvas(std::string name, int sortingOrder) {
  Canvas& canvas = CreateCanvas(std::move(name), sortingOrder, 0.5f);
  canvas.Owner().AddComponent<CanvasFollowDevice>();
  return canvas;
}

}  // namespace tb

#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/render/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace tb {

// Fits a canvas (and, with IsUseCame, the camera) to the screen's shape.
//
// A phone's screen never changes, so the fit is made once, at creation. A desktop window
// can be resized at any moment, so here the fit is made again on every change of the
// screen's size, at the moment the change arrives: before that frame's pointer events
// are routed, in a replay exactly as in the recorded run.
class CanvasFollowDevice : public Behaviour {
 public:
  CanvasFollowDevice() = default;
  CanvasFollowDevice(const CanvasFollowDevice& other);

  bool IsUseCame = false;
  float MaxAspect = 2.0f;
  float MinAspect = 1.0f;
  float MaxCamSize = 5.0f;
  float MinCamSize = 5.0f;

  // Recomputes the fit from the current screen size.
  void FixCamSizeFollowScreen();

  // The match the fit gives for a screen: (aspect − MinAspect) / (MaxAspect − MinAspect)
  // with aspect = long side / short side, not clamped.
  float MatchFor(int screenWidth, int screenHeight) const;
  // The camera half-height the fit gives for a match.
  float CamSizeFor(float match) const;

  void VisitRefs(RefVisitor& visitor) override {
    visitor(_canvasScaler);
    visitor(_cam);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Handle<CanvasScaler> _canvasScaler;
  Handle<Camera> _cam;  // the scene's main camera when the fit was created
  int _resizeListener = 0;
};

// A canvas on the 1280 × 720 reference that fits itself to the screen's shape: on a screen
// wider than 16:9 it matches the height more, so what is laid out for 720 units of height
// still fits on a phone-shaped screen.
Canvas& CreateFittedCanvas(std::string name, int sortingOrder = 0);

}  // namespace tb

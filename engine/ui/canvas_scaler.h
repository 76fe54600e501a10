#pragma once

#include "engine/core/component.h"
#include "engine/ui/canvas_space.h"

namespace tb {

// Scales a canvas with the screen: the canvas keeps the reference size along the width
// (match 0), the height (match 1) or a log-space blend of both (see CanvasScaleFactor).
// Without a scaler a canvas unit is one screen pixel.
class CanvasScaler final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::CanvasScaler;
  CanvasScaler() : Component(kKind) {}

  Vector2 referenceResolution = kReferenceResolution;
  float matchWidthOrHeight = 0;

  float ScaleFactor(Vector2 screenSize) const {
    return CanvasScaleFactor(screenSize, referenceResolution, matchWidthOrHeight);
  }
};

}  // namespace tb

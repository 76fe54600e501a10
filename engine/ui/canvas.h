#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/canvas_space.h"

namespace tb {

class GameObject;

// The root of a UI tree drawn over the world, covering the whole screen. Its object
// carries a RectTransform too (the canvas rectangle, screen size over the scale factor)
// and, usually, a CanvasScaler.
//
// Canvases are drawn in ascending sortingOrder, canvases of equal order in the order
// they came live; within a canvas parents are drawn before their children and children
// in order, so later ones are in front.
class Canvas final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Canvas;
  Canvas() : Component(kKind) {}
  Canvas(const Canvas& other) : Component(other), sortingOrder(other.sortingOrder) {}

  int sortingOrder = 0;

  float ScaleFactor() const;
  Vector2 Size() const { return Space().CanvasSize(); }
  CanvasSpace Space() const;
  Vector2 ScreenToCanvas(Vector2 screenPoint) const { return Space().ScreenToCanvas(screenPoint); }
  Vector2 CanvasToScreen(Vector2 canvasPoint) const { return Space().CanvasToScreen(canvasPoint); }
  UiRect CanvasToScreen(const UiRect& canvasRect) const {
    return Space().CanvasToScreen(canvasRect);
  }

  // Every object of this canvas under a screen point that takes pointer hits, front first.
  std::vector<GameObject*> Raycast(Vector2 screenPoint) const;

  // Live canvases, back to front.
  static std::vector<Canvas*> LiveCanvases();

 protected:
  void Refresh() override;

 private:
  uint64_t _liveSerial = 0;  // when it came live, 0 while not live
};

}  // namespace tb

#pragma once

#include "engine/math/vector2.h"
#include "engine/ui/ui_rect.h"

namespace tb {

// Where a UI rectangle sits inside its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle (0,0 lower-left, 1,1 upper-right).
// When both anchors coincide the rectangle has size `sizeDelta` and its pivot stands
// `anchoredPosition` away from the anchor point; when they differ on an axis the rectangle
// stretches with the parent on that axis, `sizeDelta` is added to the stretched length
// and `anchoredPosition` is measured from the point of the anchor span that the pivot
// names. The pivot is a fraction of the rectangle's own size; scaling happens about it.
struct RectLayout {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 scale{1, 1};

  // This rectangle's size inside a parent of the given size.
  Vector2 Size(Vector2 parentSize) const;
  // The point of the anchor span that the pivot names, in the parent's local frame
  // (origin at the parent's pivot): where the pivot stands at anchored position zero.
  Vector2 AnchorReference(const UiRect& parentLocalRect) const;
  // Where the pivot stands, in the parent's local frame.
  Vector2 PivotIn(const UiRect& parentLocalRect) const {
    return AnchorReference(parentLocalRect) + anchoredPosition;
  }
  // The rectangle in its own local frame: origin at the pivot, unscaled.
  UiRect LocalRect(Vector2 parentSize) const;
};

// A rectangle placed in canvas space (origin at the canvas's lower-left corner, y up,
// canvas units): its unscaled local rectangle and the map from local to canvas points,
// canvas = origin + local * scale, where scale is the product of every scale above.
struct UiFrame {
  UiRect local;
  Vector2 origin;
  Vector2 scale{1, 1};

  // The frame of a canvas's root rectangle of the given size (pivot at the centre).
  static UiFrame Root(Vector2 canvasSize);
  // The frame of a child laid out inside this one.
  UiFrame Child(const RectLayout& layout) const;

  Vector2 ToCanvas(Vector2 localPoint) const;
  Vector2 ToLocal(Vector2 canvasPoint) const;
  UiRect CanvasRect() const;
};

}  // namespace tb

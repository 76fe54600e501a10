/*
 * Turns anchors, pivot and size into rectangles, then chains frames downward: Root starts at the
 * canvas, and Child places a layout in its parent's frame by mapping the pivot to canvas space and
 * multiplying the scales.
 */
#include "engine/ui/rect_layout.h"

namespace tb {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

}  // namespace

Vector2 RectLayout::Size(Vector2 parentSize) const {
  // Anchors 0 and 1 in a parent 400 wide with sizeDelta -20 give 380.
  return Mul(anchorMax - anchorMin, parentSize) + sizeDelta;
}

Vector2 RectLayout::AnchorReference(const UiRect& parentLocalRect) const {
  Vector2 lo = parentLocalRect.min + Mul(anchorMin, parentLocalRect.size);
  Vector2 hi = parentLocalRect.min + Mul(anchorMax, parentLocalRect.size);
  return lo + Mul(hi - lo, pivot);
}

UiRect RectLayout::LocalRect(Vector2 parentSize) const {
  Vector2 size = Size(parentSize);
  // Size 100 with pivot 0.25 spans -25 to 75.
  return {-Mul(size, pivot), size};
}

UiFrame UiFrame::Root(Vector2 canvasSize) {
  return {{canvasSize * -0.5f, canvasSize}, canvasSize * 0.5f, {1, 1}};
}

UiFrame UiFrame::Child(const RectLayout& layout) const {
  UiFrame child;
  child.local = layout.LocalRect(local.size);
  // Only the parent's scale enters here, so a child's own scale does not move its pivot.
  child.origin = ToCanvas(layout.PivotIn(local));
  child.scale = Mul(scale, layout.scale);
  return child;
}

Vector2 UiFrame::ToCanvas(Vector2 localPoint) const {
  return origin + Mul(localPoint, scale);
}

Vector2 UiFrame::ToLocal(Vector2 canvasPoint) const {
  Vector2 d = canvasPoint - origin;
  // A zero scale collapses the rectangle to its pivot; map everything there.
  return {scale.x != 0 ? d.x / scale.x : 0, scale.y != 0 ? d.y / scale.y : 0};
}

UiRect UiFrame::CanvasRect() const {
  Vector2 a = ToCanvas(local.min);
  Vector2 b = ToCanvas(local.Max());
  // A negative scale mirrors the rectangle; keep min below max.
  Vector2 lo{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  Vector2 hi{a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y};
  return {lo, hi - lo};
}

}  // namespace tb

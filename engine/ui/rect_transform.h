#pragma once

#include "engine/core/component.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/rect_layout.h"

namespace tb {

class Canvas;

// The rectangle of a UI object inside its parent's rectangle (see RectLayout for the
// anchor rules).
//
// The owner's transform is kept in step: its local position is the pivot's place in the
// parent's local frame, so the world position of any UI object is its pivot in canvas
// units (origin at the canvas's lower-left corner) and tweens or scripts may move UI
// objects like any other. The anchored position is what holds still when the parent
// resizes; a move made to the owner's transform from outside is read back into it the
// next time the rectangle is used. The owner's local scale scales the rectangle and its
// children about the pivot; rotation is not supported.
class RectTransform final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::RectTransform;
  RectTransform() : Component(kKind) {}

  Vector2 AnchorMin() const { return _layout.anchorMin; }
  Vector2 AnchorMax() const { return _layout.anchorMax; }
  Vector2 Pivot() const { return _layout.pivot; }
  Vector2 SizeDelta() const { return _layout.sizeDelta; }
  Vector2 AnchoredPosition() const;
  void SetAnchors(Vector2 min, Vector2 max);
  void SetAnchorMin(Vector2 min) { SetAnchors(min, _layout.anchorMax); }
  void SetAnchorMax(Vector2 max) { SetAnchors(_layout.anchorMin, max); }
  void SetPivot(Vector2 pivot);
  void SetSizeDelta(Vector2 sizeDelta);
  void SetAnchoredPosition(Vector2 position);
  // Sets every layout value at once (the scale stays the owner's).
  void SetLayout(const RectLayout& layout);
  RectLayout Layout() const;

  // Own size, and the rectangle in the local frame (origin at the pivot, unscaled).
  Vector2 Size() const { return Rect().size; }
  UiRect Rect() const;
  // Placement in canvas space, and the rectangle there.
  UiFrame Frame() const;
  // The same for an object that is not a canvas, given its parent's frame (a tree walk
  // that already knows it: O(1) whatever the depth).
  UiFrame FrameUnder(const UiFrame& parentFrame) const;
  UiRect CanvasRect() const { return Frame().CanvasRect(); }

  // The canvas this rectangle belongs to (the nearest one above it or on it), or nullptr.
  Canvas* GetCanvas() const;
  // The parent object's rectangle, or nullptr.
  RectTransform* ParentRect() const;

  // Screen pixels (origin top-left) to this rectangle's local frame and back.
  Vector2 ScreenToLocal(Vector2 screenPoint) const;
  Vector2 LocalToScreen(Vector2 localPoint) const;
  // Screen pixels to the canvas's frame (origin lower-left, canvas units).
  Vector2 ScreenToCanvas(Vector2 screenPoint) const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;

  // Brings the owner's transform and the anchored position into step (see above).
  void Sync() const;

 private:
  void SyncIn(const UiRect& parentLocalRect) const;  // not a canvas
  void SyncCanvas(const Canvas& canvas) const;
  Vector2 ParentSize() const;
  UiRect ParentLocalRect() const;
  CanvasSpace Space() const;

  // Its anchored position is the one Sync keeps; its scale is unused (the owner's counts).
  mutable RectLayout _layout;
  // What Sync last wrote to the owner's local position, and the anchor reference it used.
  mutable Vector2 _written;
  mutable Vector2 _reference;
  mutable bool _placed = false;
};

}  // namespace tb

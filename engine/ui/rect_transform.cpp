/*
 * Keeps a rectangle's anchored position and its owner's local position in agreement, and answers
 * queries from the result. Rect climbs the parents for sizes, up to a canvas if there is one,
 * while Frame climbs for placement and syncs each rectangle on the way back down. SyncIn does the
 * reconciling: it compares the owner's position with _written, the last one it stored, to tell an
 * outside move from a change of parent or layout.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace tb {

// Looks at the direct parent only: a plain object in between breaks the chain, even if a rectangle
// stands above it.
RectTransform* RectTransform::ParentRect() const {
  GameObject* parent = Owner().Parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
  return Owner().GetComponentInParent<Canvas>();
}

CanvasSpace RectTransform::Space() const {
  Canvas* canvas = GetCanvas();
  return canvas ? canvas->Space() : CanvasSpace{};
}

UiRect RectTransform::ParentLocalRect() const {
  if (RectTransform* parent = ParentRect()) return parent->Rect();
  return {};
}

Vector2 RectTransform::ParentSize() const {
  return ParentLocalRect().size;
}

UiRect RectTransform::Rect() const {
  if (Canvas* canvas = Owner().GetComponent<Canvas>()) {
    Vector2 size = canvas->Size();
    return {size * -0.5f, size};
  }
  return _layout.LocalRect(ParentSize());
}

void RectTransform::Sync() const {
  if (const Canvas* canvas = Owner().GetComponent<Canvas>()) {
    SyncCanvas(*canvas);
  } else {
    SyncIn(ParentLocalRect());
  }
}

void RectTransform::SyncCanvas(const Canvas& canvas) const {
  // A canvas stands where its centre is, so world positions below it are canvas points.
  GameObject& owner = Owner();
  Vector3 local = owner.LocalPosition();
  Vector2 centre = canvas.Size() * 0.5f;
  if (local.XY() != centre) owner.SetLocalPosition({centre.x, centre.y, local.z});
  _written = centre;
  _placed = true;
}

void RectTransform::SyncIn(const UiRect& parentLocalRect) const {
  GameObject& owner = Owner();
  Vector3 local = owner.LocalPosition();
  Vector2 now = local.XY();
  Vector2 reference = _layout.AnchorReference(parentLocalRect);
  // On first use the owner's position decides the anchored position, whatever _layout held.
  if (!_placed) {
    _layout.anchoredPosition = now - reference;
    _placed = true;
  } else if (now != _written) {
    // Moved from outside (a tween, a script, a copy placed somewhere): keep the move.
    _layout.anchoredPosition = now - _reference;
  }
  // An outside move is measured from the old reference, which keeps a resize of the parent out of
  // it. Say the reference was 100 and the anchored position -30, so 70 was written, and the
  // parent's growth puts the reference at 150. An untouched owner goes to 120; one tweened to 60
  // meanwhile gets anchored position -40 and goes to 110.
  Vector2 wanted = reference + _layout.anchoredPosition;
  if (wanted != now) owner.SetLocalPosition({wanted.x, wanted.y, local.z});
  _written = wanted;
  _reference = reference;
}

Vector2 RectTransform::AnchoredPosition() const {
  Sync();
  return _layout.anchoredPosition;
}

// Each setter first reads back any move made from outside; a value set to what it already
// is changes nothing, so the interface is not laid out again for it (the stick sets its
// knob every frame).
void RectTransform::SetAnchoredPosition(Vector2 position) {
  Sync();
  if (_layout.anchoredPosition == position) return;
  EngineCore::Current().NoteLayoutChanged();
  _layout.anchoredPosition = position;
  Sync();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Sync();
  if (_layout.anchorMin == min && _layout.anchorMax == max) return;
  EngineCore::Current().NoteLayoutChanged();
  _layout.anchorMin = min;
  _layout.anchorMax = max;
  Sync();
}

void RectTransform::SetPivot(Vector2 pivot) {
  Sync();
  if (_layout.pivot == pivot) return;
  EngineCore::Current().NoteLayoutChanged();
  // The pivot keeps its anchored position and the rectangle shifts around it: with coinciding
  // anchors and width 100, going from 0.5 to 0 changes its span about the pivot from -50..50 to
  // 0..100.
  _layout.pivot = pivot;
  Sync();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
  Sync();
  if (_layout.sizeDelta == sizeDelta) return;
  EngineCore::Current().NoteLayoutChanged();
  _layout.sizeDelta = sizeDelta;
  Sync();
}

void RectTransform::SetLayout(const RectLayout& layout) {
  // Needed on a rectangle not yet placed: otherwise the closing Sync would be the first one and
  // overwrite the new anchored position with one taken from the owner.
  Sync();
  EngineCore::Current().NoteLayoutChanged();
  _layout.anchorMin = layout.anchorMin;
  _layout.anchorMax = layout.anchorMax;
  _layout.pivot = layout.pivot;
  _layout.sizeDelta = layout.sizeDelta;
  _layout.anchoredPosition = layout.anchoredPosition;
  Sync();
}

RectLayout RectTransform::Layout() const {
  Sync();
  RectLayout layout = _layout;
  Vector3 scale = Owner().LocalScale();
  layout.scale = {scale.x, scale.y};
  return layout;
}

UiFrame RectTransform::Frame() const {
  if (const Canvas* canvas = Owner().GetComponent<Canvas>()) {
    SyncCanvas(*canvas);
    return UiFrame::Root(canvas->Size());
  }
  RectTransform* parent = ParentRect();
  return FrameUnder(parent ? parent->Frame() : UiFrame{});
}

UiFrame RectTransform::FrameUnder(const UiFrame& parentFrame) const {
  GameObject& owner = Owner();
  // Must come before _layout is copied, as it may read an outside move into the anchored position.
  SyncIn(parentFrame.local);
  RectLayout layout = _layout;
  Vector3 scale = owner.LocalScale();
  layout.scale = {scale.x, scale.y};
  return parentFrame.Child(layout);
}

Vector2 RectTransform::ScreenToCanvas(Vector2 screenPoint) const {
  return Space().ScreenToCanvas(screenPoint);
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
  return Frame().ToLocal(ScreenToCanvas(screenPoint));
}

Vector2 RectTransform::LocalToScreen(Vector2 localPoint) const {
  return Space().CanvasToScreen(Frame().ToCanvas(localPoint));
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  return CanvasRect().Contains(ScreenToCanvas(screenPoint));
}

}  // namespace tb

/*
 * A drag records the pointer and content positions at its start, and each OnDrag sets the content
 * to that start plus the pointer's total movement. Because the total is used, movement swallowed
 * by the clamp is not lost track of: the content holds still until the pointer has come back the
 * same way.
 */
#include "engine/ui/scroll_view.h"

#include "engine/core/game_object.h"

namespace tb {
namespace {

// How far to move [lo, hi] along one axis so it obeys the clamped rule against [vlo, vhi].
float ClampOffset(float lo, float hi, float vlo, float vhi) {
  // Against a view of 0 to 100, wider content at 20 to 320 moves by -20 and at -250 to 50 by 50;
  // narrower content at -5 to 25 moves by 5.
  if (hi - lo > vhi - vlo) {
    if (lo > vlo) return vlo - lo;
    if (hi < vhi) return vhi - hi;
  } else {
    if (lo < vlo) return vlo - lo;
    if (hi > vhi) return vhi - hi;
  }
  return 0;
}

}  // namespace

ScrollView::ScrollView(const ScrollView& other)
    : Behaviour(other),
      content(other.content),
      viewport(other.viewport),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movement(other.movement) {}

RectTransform* ScrollView::Viewport() const {
  if (RectTransform* v = viewport.Get()) return v;
  return Owner().GetComponent<RectTransform>();
}

Vector2 ScrollView::ContentPosition() const {
  RectTransform* c = content.Get();
  return c ? c->AnchoredPosition() : Vector2{};
}

void ScrollView::SetContentPosition(Vector2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  // Placed first so that CanvasRect below measures the content where it was asked to go.
  c->SetAnchoredPosition(position);
  RectTransform* view = Viewport();
  if (movement != Movement::Clamped || !view) return;
  UiRect r = c->CanvasRect();
  UiRect v = view->CanvasRect();
  Vector2 offset{ClampOffset(r.min.x, r.Max().x, v.min.x, v.Max().x),
                 ClampOffset(r.min.y, r.Max().y, v.min.y, v.Max().y)};
  if (offset == Vector2{}) return;
  // Canvas units to the units of the content's parent.
  RectTransform* parent = c->ParentRect();
  Vector2 scale = parent ? parent->Frame().scale : Vector2{1, 1};
  if (scale.x != 0) offset.x /= scale.x;
  if (scale.y != 0) offset.y /= scale.y;
  c->SetAnchoredPosition(position + offset);
}

Vector2 ScrollView::PointerInContentParent(Vector2 screenPoint) const {
  RectTransform* c = content.Get();
  RectTransform* parent = c ? c->ParentRect() : nullptr;
  // The parent's frame does not move with the content, so the drag does not feed back into its own
  // measurement.
  if (parent) return parent->ScreenToLocal(screenPoint);
  return c ? c->ScreenToCanvas(screenPoint) : screenPoint;
}

void ScrollView::OnBeginDrag(const PointerEventData& data) {
  if (_dragging || !content) return;
  _dragging = true;
  _pointerId = data.pointerId;
  _pointerStart = PointerInContentParent(data.position);
  _contentStart = ContentPosition();
}

void ScrollView::OnDrag(const PointerEventData& data) {
  if (!_dragging || data.pointerId != _pointerId) return;
  Vector2 delta = PointerInContentParent(data.position) - _pointerStart;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  SetContentPosition(_contentStart + delta);
}

void ScrollView::OnEndDrag(const PointerEventData& data) {
  if (!_dragging || data.pointerId != _pointerId) return;
  // Cleared before listeners run, so IsDragging is already false for them.
  _dragging = false;
  onEndDrag.Invoke();
}

}  // namespace tb

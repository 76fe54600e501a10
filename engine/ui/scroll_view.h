#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace tb {

// Drags its content with a pointer. From the moment the drag begins (past the drag
// threshold) the content's anchored position follows the pointer one for one along the
// allowed axes, and it stays exactly where the drag left it: there is no inertia and no
// spring back. One pointer drags at a time;
// others are ignored until it lifts. onEndDrag is raised when that drag ends.
class ScrollView : public Behaviour,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  enum class Movement : uint8_t {
    Unrestricted,  // the content goes wherever it is dragged
    Clamped,       // content larger than the viewport always covers it; smaller stays inside
  };

  ScrollView() = default;
  ScrollView(const ScrollView& other);

  Handle<RectTransform> content;
  // The visible area; when empty, this object's rectangle.
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  Movement movement = Movement::Unrestricted;
  UiEvent<> onEndDrag;

  bool IsDragging() const { return _dragging; }
  // The content's anchored position; setting it applies the movement rule.
  Vector2 ContentPosition() const;
  void SetContentPosition(Vector2 position);

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

  void VisitRefs(RefVisitor& visitor) override {
    visitor(content);
    visitor(viewport);
  }

 protected:
  void OnDisable() override { _dragging = false; }

 private:
  Vector2 PointerInContentParent(Vector2 screenPoint) const;
  RectTransform* Viewport() const;

  bool _dragging = false;
  int _pointerId = 0;
  Vector2 _pointerStart;
  Vector2 _contentStart;
};

}  // namespace tb

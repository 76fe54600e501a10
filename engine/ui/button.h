#pragma once

#include <set>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_event.h"

namespace tb {

// A pressable control. It looks pressed while a pointer that went down on it is down and
// over it (tinting its target graphic, and showing pressedPicture on an image target
// when one is set), looks disabled while not interactable, and raises onClick on a click
// while interactable. A button that is not interactable still stops the pointer events
// that reach it, as a dimmed control covers what is behind it.
class Button : public Behaviour,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerEnterHandler,
               public PointerExitHandler,
               public PointerClickHandler {
 public:
  Button() = default;
  Button(const Button& other);

  UiEvent<> onClick;
  // The graphic that shows the look; when empty, the first Graphic on the same object.
  Handle<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::string pressedPicture;

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable);
  bool IsPressed() const;
  // Raises onClick as a tap would (the keyboard's and the pad's press of a focused button).
  void Press();

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerEnter(const PointerEventData& data) override;
  void OnPointerExit(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;

  void VisitRefs(RefVisitor& visitor) override { visitor(targetGraphic); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Graphic* Target() const;
  void UpdateLook();

  bool _interactable = true;
  std::set<int> _down;    // pointers that pressed it and are still down
  std::set<int> _inside;  // pointers over it
  std::string _normalPicture;
  bool _swapped = false;
};

}  // namespace tb

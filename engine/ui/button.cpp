/*
 * Turns pointer events into a button's look and its click. The handlers keep two sets of pointer
 * ids, those pressed and those over the button, and call UpdateLook, which derives the tint and
 * picture from them. Clicks and direct presses both go through Press.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_image.h"

namespace tb {

// Held pointers, the swapped picture state and the onClick listeners are not copied.
Button::Button(const Button& other)
    : Behaviour(other),
      targetGraphic(other.targetGraphic),
      normalColor(other.normalColor),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor),
      pressedPicture(other.pressedPicture),
      _interactable(other._interactable) {}

Graphic* Button::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return Owner().GetComponent<Graphic>();
}

bool Button::IsPressed() const {
  if (!_interactable) return false;
  for (int id : _down) {
    // The same pointer must be in both sets; one held elsewhere and another hovering do not count.
    if (_inside.count(id)) return true;
  }
  return false;
}

void Button::SetInteractable(bool interactable) {
  if (_interactable == interactable) return;
  _interactable = interactable;
  // A press held now will not count after switching back on; _inside stays, as the pointers are
  // still over the button.
  if (!interactable) _down.clear();
  UpdateLook();
}

void Button::UpdateLook() {
  Graphic* target = Target();
  if (!target) return;
  bool pressed = IsPressed() && IsActiveAndEnabled();
  target->SetTint(!_interactable ? disabledColor : pressed ? pressedColor : normalColor);
  auto* image = dynamic_cast<UiImage*>(target);
  if (!image || pressedPicture.empty()) return;
  // The flag lets the normal picture be saved once per press; a second update while pressed would
  // otherwise save the pressed picture over it.
  if (pressed && !_swapped) {
    _normalPicture = image->picture;
    image->picture = pressedPicture;
    _swapped = true;
  } else if (!pressed && _swapped) {
    image->picture = _normalPicture;
    _swapped = false;
  }
}

void Button::OnEnable() {
  UpdateLook();
}

void Button::OnDisable() {
  _down.clear();
  _inside.clear();
  UpdateLook();
}

void Button::OnPointerDown(const PointerEventData& data) {
  if (!_interactable) return;
  _down.insert(data.pointerId);
  UpdateLook();
}

void Button::OnPointerUp(const PointerEventData& data) {
  _down.erase(data.pointerId);
  UpdateLook();
}

void Button::OnPointerEnter(const PointerEventData& data) {
  _inside.insert(data.pointerId);
  UpdateLook();
}

void Button::OnPointerExit(const PointerEventData& data) {
  _inside.erase(data.pointerId);
  UpdateLook();
}

void Button::OnPointerClick(const PointerEventData&) {
  Press();
}

void Button::Press() {
  if (_interactable && IsActiveAndEnabled()) onClick.Invoke();
}

}  // namespace tb

/*
 * Switches a button between its normal and pressed look and raises the matching event. The look
 * changes before the event, so listeners find the button already in its new state; a click leaves
 * the look alone.
 */
#include "game/controls/button_control.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_image.h"

namespace tb {

void ButtonControl::Start() {
  if (GameObject* animation = Owner().FindChild("Animation")) {
    _render = animation->GetComponent<UiImage>();
  }
  Show(NormalSprite, NormalColor);
  // Both scales derive from the one found at start: 2 gives a pressed scale of 1.8. With
  // ScaleWhenPress set, a scale assigned later is overwritten at the next pointer change.
  Vector3 scale = Owner().LocalScale();
  _normalScale = {scale.x, scale.y};
  _pressScale = _normalScale * kPressScale;
}

void ButtonControl::Show(const std::string& picture, Color color) {
  // Without an "Animation" child holding an image, only the scaling shows.
  if (UiImage* image = _render.Get()) {
    image->picture = picture;
    image->color = color;
  }
}

void ButtonControl::ShowPressed() {
  if (ScaleWhenPress) Owner().SetLocalScale({_pressScale.x, _pressScale.y, 0});
  Show(PressSprite, PressColor);
}

void ButtonControl::ShowNormal() {
  if (ScaleWhenPress) Owner().SetLocalScale({_normalScale.x, _normalScale.y, 0});
  Show(NormalSprite, NormalColor);
}

void ButtonControl::OnPointerDown(const PointerEventData&) {
  ShowPressed();
  OnPointerDownEvent.Invoke();
}

void ButtonControl::OnPointerEnter(const PointerEventData&) {
  ShowPressed();
  OnEnterEvent.Invoke();
}

void ButtonControl::OnPointerUp(const PointerEventData&) {
  ShowNormal();
  OnPointerUpEvent.Invoke();
}

void ButtonControl::OnPointerExit(const PointerEventData&) {
  ShowNormal();
  OnExitEvent.Invoke();
}

void ButtonControl::OnPointerClick(const PointerEventData&) {
  OnClickEvent.Invoke();
}

}  // namespace tb

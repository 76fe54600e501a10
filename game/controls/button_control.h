#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/vector2.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_event.h"

namespace tb {

class UiImage;

// A button with a pressed look: while a pointer is down on it, or over it, its child
// "Animation" shows the pressed picture and tint and the button may shrink. It raises an
// event for each pointer event; what they do is wired in the scene.
class ButtonControl : public Behaviour,
                      public PointerEnterHandler,
                      public PointerExitHandler,
                      public PointerClickHandler,
                      public PointerUpHandler,
                      public PointerDownHandler {
 public:
  UiEvent<> OnEnterEvent;
  UiEvent<> OnExitEvent;
  UiEvent<> OnClickEvent;
  UiEvent<> OnPointerUpEvent;
  UiEvent<> OnPointerDownEvent;
  Handle<UiImage> Background;
  Handle<UiImage> Button;
  std::string NormalSprite;
  std::string PressSprite;
  Color NormalColor;
  Color PressColor;
  bool ScaleWhenPress = false;
  bool isShowEvents = true;
  bool isShowSprites = true;

  static constexpr float kPressScale = 0.9f;

  void OnPointerEnter(const PointerEventData& data) override;
  void OnPointerExit(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerDown(const PointerEventData& data) override;

  void VisitRefs(RefVisitor& v) override {
    v(Background);
    v(Button);
    v(_render);
  }

 protected:
  void Start() override;

 private:
  void ShowPressed();
  void ShowNormal();
  void Show(const std::string& picture, Color color);

  Vector2 _normalScale{1, 1};
  Vector2 _pressScale{kPressScale, kPressScale};
  Handle<UiImage> _render;
};

}  // namespace tb

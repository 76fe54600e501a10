#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/vector2.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_event.h"
#include "game/controls/joytick_mode.h"

namespace tb {

class Canvas;
class RectTransform;

// The on-screen joystick: a touch area on the canvas with a base and a knob inside it.
// A finger on the area drags the knob; Delta is the unit direction from the base's
// centre to the knob. With no finger on it player one's keys and gamepad (in a
// one-player battle, both key sets and every gamepad) drive it instead.
//
// Positions of the base and the knob are their anchored positions, which are canvas
// points (origin lower-left) because the touch area sits at the canvas's lower-left
// corner with its pivot there, and the base and the knob are anchored at its lower-left
// corner.
//
// While a popup of the battle is up the joystick takes no input: a finger landing is
// ignored, and neither a finger already down nor the arrow keys raise any event, so
// nothing turns the tank under a panel (the frame step runs even at time scale 0).
class JoytickControl : public Behaviour,
                       public PointerDownHandler,
                       public DragHandler,
                       public PointerUpHandler {
 public:
  using OnMoveHandler = UiEvent<Vector2>;

  UiEvent<> OnStartMove;
  UiEvent<> OnMove;
  UiEvent<> OnEndMove;
  Handle<Canvas> MyCanvas;
  Handle<RectTransform> Joytick;
  Handle<RectTransform> Thumb;
  bool IsDynamic = false;
  float Radius = 0;
  bool IsCustumnRadius = false;
  bool UseWithKeyBoard = false;
  bool isShowEvents = true;
  bool isShowSprite = true;
  bool isShowJoytickMode = true;
  tb::JoytickMode JoytickMode = tb::JoytickMode::Dynamic2;
  Vector2 Delta;

  // Highest canvas y a finger is taken at.
  static constexpr float kMaxFingerY = 400;
  // Canvas units the ring keeps from the right edge of the touch area.
  static constexpr float kBoardGap = 6;

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

  // The joystick's own steps.
  void GetPosition();
  bool CheckPoint(Vector2 screenPoint) const;
  Vector2 ConvertToCanvasPoint(Vector2 screenPoint) const;
  void StaticMode();
  void UpdateJoytick();

  bool IsDragging() const { return _onDrag; }
  Vector2 TempPosition() const { return _tempPosition; }
  Vector2 DefaultPosition() const { return _defaultPosition; }

  void VisitRefs(RefVisitor& v) override {
    v(MyCanvas);
    v(Joytick);
    v(Thumb);
  }

 protected:
  void Start() override;  // reads the mode, the canvas, the home position and the radius
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartUp();
  Vector2 BasePosition() const;
  Vector2 KnobPosition() const;
  void SetBase(Vector2 position);
  void SetKnob(Vector2 position);
  // Puts base and knob where SetBase allows, the knob on the base.
  void KeepClear();
  void TakeFinger();
  // Pulls the base after the knob so that the knob sits on the rim.
  void KeepKnobOnRim();
  void UpdateDelta();
  bool InputBlocked() const;

  Vector2 _defaultPosition;
  bool _onDrag = false;
  Vector2 _tempPosition;
  // How far the base had to be pushed in from the screen's edge when it jumped to a finger
  // that landed there; the finger is read shifted by as much, so the landing stays neutral.
  Vector2 _landingShift;
  bool _startedUp = false;
};

// Unit vector in the direction of v; zero for a vector too short to have a direction.
Vector2 Normalized(Vector2 v);
// a + (b - a) × t, with t clamped to 0..1.
Vector2 LerpClamped(Vector2 a, Vector2 b, float t);

}  // namespace tb

#include "game/controls/joytick_control.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/manager_controller.h"
#include "game/combat/player_keys.h"
#include "game/progress/prefs.h"

namespace tb {

Vector2 Normalized(Vector2 v) {
  float length = v.Length();
  if (length <= 1e-5f) return {};
  return v / length;
}

Vector2 LerpClamped(Vector2 a, Vector2 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}

void JoytickControl::Start() {
  StartUp();
}

void JoytickControl::StartUp() {
  // A finger can land in the frame the control appears, before its Start has run.
  if (_startedUp) return;
  _startedUp = true;
  JoytickMode = static_cast<tb::JoytickMode>(Prefs::Current().GetStickMode());
  if (GameObject* parent = Owner().Parent()) MyCanvas = parent->GetComponentInParent<Canvas>();
  _defaultPosition = BasePosition();
  if (!IsCustumnRadius && Joytick && Thumb) {
    Radius = (Joytick->Size().x - Thumb->Size().x) * 0.5f;
  }
  KeepClear();
}

void JoytickControl::KeepClear() {
  SetBase(BasePosition());
  SetKnob(BasePosition());
}

void JoytickControl::OnEnable() {
  // Shown in a narrow window, the ring is clear of the board from its first frame on.
  KeepClear();
}

Vector2 JoytickControl::BasePosition() const {
  return Joytick ? Joytick->AnchoredPosition() : Vector2{};
}

Vector2 JoytickControl::KnobPosition() const {
  return Thumb ? Thumb->AnchoredPosition() : Vector2{};
}

void JoytickControl::SetBase(Vector2 position) {
  if (!Joytick) return;
  // The ring never runs off the screen, however close to the edge the finger is, nor
  // over the board: across, it keeps inside its touch area, which ends at the board's
  // border. Its position counts from the canvas's lower-left corner, where the area sits.
  const Vector2 half = Joytick->Size() * 0.5f;
  const RectTransform* canvasRect =
      MyCanvas ? MyCanvas->Owner().GetComponent<RectTransform>() : nullptr;
  Vector2 room = canvasRect ? canvasRect->Size() : Vector2{1e9f, 1e9f};
  if (const auto* area = Owner().GetComponent<RectTransform>()) {
    room.x = std::min(room.x, area->Size().x - kBoardGap);
  }
  position.x = std::clamp(position.x, half.x, std::max(half.x, room.x - half.x));
  position.y = std::clamp(position.y, half.y, std::max(half.y, room.y - half.y));
  Joytick->SetAnchoredPosition(position);
}

void JoytickControl::SetKnob(Vector2 position) {
  if (Thumb) Thumb->SetAnchoredPosition(position);
}

bool JoytickControl::CheckPoint(Vector2 screenPoint) const {
  auto* area = Owner().GetComponent<RectTransform>();
  return area && area->ContainsScreenPoint(screenPoint);
}

Vector2 JoytickControl::ConvertToCanvasPoint(Vector2 screenPoint) const {
  RectTransform* canvasRect = MyCanvas ? MyCanvas->Owner().GetComponent<RectTransform>() : nullptr;
  if (!canvasRect) return screenPoint;
  return canvasRect->ScreenToLocal(screenPoint) + canvasRect->Size() * 0.5f;
}

void JoytickControl::GetPosition() {
  // The first pointer inside the touch area wins; later ones there are ignored.
  for (const InputState::Pointer& touch : Input::State().Pointers()) {
    if (CheckPoint(touch.position)) {
      _tempPosition = ConvertToCanvasPoint(touch.position);
      return;
    }
  }
}

void JoytickControl::TakeFinger() {
  GetPosition();
  _tempPosition += _landingShift;
  _tempPosition.y = std::min(_tempPosition.y, kMaxFingerY);
}

void JoytickControl::StaticMode() {
  Vector2 base = BasePosition();
  Vector2 d = _tempPosition - base;
  // Beyond the rim the target is cut back along the same direction: with Radius 60, a finger 100
  // to the right aims the knob 60 to the right.
  Vector2 target = d.Length() <= Radius ? _tempPosition : base + Normalized(d) * Radius;
  SetKnob(LerpClamped(KnobPosition(), target, Time::DeltaTime() * 20));
}

void JoytickControl::KeepKnobOnRim() {
  Vector2 knob = KnobPosition();
  Vector2 base = BasePosition();
  // With Radius 60, a knob 100 from the centre draws the ring 40 towards it, or less where SetBase
  // stops it at the screen's edge.
  if ((knob - base).Length() > Radius) SetBase(knob - Normalized(knob - base) * Radius);
}

void JoytickControl::UpdateDelta() {
  Delta = Normalized(KnobPosition() - BasePosition());
}

void JoytickControl::UpdateJoytick() {
  OnMove.Invoke();
}

bool JoytickControl::InputBlocked() const {
  return ManagerController::BattlePopupShowing();
}

void JoytickControl::OnPointerDown(const PointerEventData&) {
  if (InputBlocked()) return;
  StartUp();
  _onDrag = true;
  _landingShift = {};
  TakeFinger();
  switch (JoytickMode) {
    case tb::JoytickMode::Static:
      StaticMode();
      break;
    case tb::JoytickMode::Dynamic1:
      SetKnob(_tempPosition);
      KeepKnobOnRim();
      break;
    case tb::JoytickMode::Dynamic2:
    case tb::JoytickMode::Dynamic3:
      SetBase(_tempPosition);
      // With a half-width of 100, a finger at x 20 puts the ring at 100 and the shift at 80; later
      // readings add those 80, so a finger that stays put reads as the centre and Delta stays
      // zero.
      _landingShift = BasePosition() - _tempPosition;
      _tempPosition = BasePosition();
      SetKnob(_tempPosition);
      break;
  }
  UpdateDelta();
  OnStartMove.Invoke();
}

void JoytickControl::OnDrag(const PointerEventData&) {
  if (InputBlocked()) return;
  StartUp();
  TakeFinger();
  _onDrag = true;
  switch (JoytickMode) {
    case tb::JoytickMode::Static:
      StaticMode();
      break;
    case tb::JoytickMode::Dynamic1:
    case tb::JoytickMode::Dynamic3:
      SetKnob(LerpClamped(KnobPosition(), _tempPosition, Time::DeltaTime() * 10));
      KeepKnobOnRim();
      break;
    // Dynamic2 leaves the ring where it landed; the knob is moved by Update's StaticMode call.
    case tb::JoytickMode::Dynamic2:
      break;
  }
  UpdateDelta();
}

void JoytickControl::OnPointerUp(const PointerEventData&) {
  // Never blocked: a finger lifted under a popup must not leave the stick held.
  OnEndMove.Invoke();
  _onDrag = false;
  _landingShift = {};
}

void JoytickControl::OnDisable() {
  // A finger lifted while the control is hidden never reaches it.
  _onDrag = false;
}

void JoytickControl::Update() {
  if (InputBlocked()) return;
  if (_onDrag) {
    // The finger is read every frame, not only when it moves: one that moved once and
    // holds still keeps steering, in every mode.
    TakeFinger();
    StaticMode();
    UpdateDelta();
    UpdateJoytick();
  } else {
    // SetBase keeps the home clear of the board too: a narrow window's touch area may
    // end short of where the stick rests on a wide one.
    SetBase(LerpClamped(BasePosition(), _defaultPosition, Time::DeltaTime() * Radius));
    SetKnob(BasePosition());
  }
  UseWithKeyBoard = true;
  if (_onDrag) return;

  // Player one's keys: in a one-player battle both key sets and every gamepad.
  static constexpr std::array<std::pair<MoveDirection, Vector2>, 4> kWays{{
      {MoveDirection::Up, {0, 1}},
      {MoveDirection::Down, {0, -1}},
      {MoveDirection::Left, {-1, 0}},
      {MoveDirection::Right, {1, 0}},
  }};
  const ManagerController* battle = ManagerController::Instance.Get();
  const bool two = battle && battle->TwoPlayers();
  for (const auto& [way, direction] : kWays) {
    if (PlayerKeys::Held(two, 0, way)) {
      SetKnob(BasePosition() + direction * Radius);
      UpdateDelta();
      UpdateJoytick();
      return;
    }
  }
  OnEndMove.Invoke();
}

}  // namespace tb

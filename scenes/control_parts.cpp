#include <string>

#include "art/art_names.h"
#include "engine/core/game_object.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_basics.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/battle/manager_controller.h"
#include "game/combat/player.h"
#include "game/combat/steering.h"
#include "game/controls/button_control.h"
#include "game/controls/dpad_control.h"
#include "game/controls/fire_control.h"
#include "game/controls/joytick_control.h"
#include "game/controls/joytick_mode_control.h"
#include "scenes/battle_parts.h"

namespace tb {
namespace {

// The joystick's touch area covers the lower-left of the screen, from the corner to the
// board's border (the battle's fit narrows it there), clear of the popup panels; it
// reaches above the 400-unit cap so that a finger up there still steers. The ring keeps
// inside it.
constexpr Vector2 kTouchArea{400, 480};
// Where the base rests, in canvas units from the lower-left corner.
constexpr Vector2 kStickHome{150, 150};
// Three canvas units per art pixel: the 64-pixel base, the 28-pixel knob.
constexpr Vector2 kBaseSize{192, 192};
constexpr Vector2 kKnobSize{84, 84};
constexpr Vector2 kFireSize{144, 144};
constexpr Vector2 kFireFromCorner{-140, 140};

// The tank the controls drive. One switched off (between a death and its revival) or
// out of the battle takes no steering and no fire.
Player* Tank(const Handle<ManagerController>& controller) {
  Player* tank = controller ? controller->Player1.Get() : nullptr;
  return tank && tank->IsActiveAndEnabled() ? tank : nullptr;
}

// A picture centred on a canvas point: anchored at the lower-left corner of the touch
// area (which is the canvas's), with a centre pivot, so its anchored position is where
// its centre stands on the canvas.
UiImage& AddPicture(std::string name, GameObject& parent, Vector2 at, Vector2 size,
                    std::string_view picture) {
  UiImage& image =
      ui::AddImage(parent, std::move(name), ui::At({0, 0}, at, size, {0.5f, 0.5f}), picture);
  image.raycastTarget = false;
  return image;
}

// The d-pad picture over the stick's ring, with one highlight per direction; it lights the
// way the stick steers. It is the battle's joystick hint picture. A part of the ring, it
// goes wherever the ring goes, so the stick is one picture in every mode.
GameObject& BuildDpad(GameObject& ring) {
  UiImage& pad = ui::AddImage(ring, "ImgJoystick", ui::Fill(), art::kDPad);
  pad.raycastTarget = false;
  DPadControl& dpad = pad.Owner().AddComponent<DPadControl>();
  for (int d = 0; d < 4; ++d) {
    UiImage& highlight =
        ui::AddImage(pad.Owner(), art::DPadHighlightName(d), ui::Fill(), art::DPadHighlightName(d));
    highlight.raycastTarget = false;
    highlight.Owner().SetActive(false);
    dpad.Directs.push_back(highlight.Owner());
  }
  return pad.Owner();
}

JoytickControl& BuildJoystick(ManagerController& controller, GameObject& canvas) {
  RectTransform& area =
      CreateUiObject("ButtonJoytick", canvas, ui::At({0, 0}, {0, 0}, kTouchArea, {0, 0}));
  // Invisible, but it takes the pointer over the whole area.
  area.Owner().AddComponent<UiImage>().color = {1, 1, 1, 0};
  JoytickControl& joytick = area.Owner().AddComponent<JoytickControl>();

  UiImage& base = AddPicture("Joytick", area.Owner(), kStickHome, kBaseSize, art::kJoystickBase);
  GameObject& dpad = BuildDpad(base.Owner());
  UiImage& knob = AddPicture("Thumb", area.Owner(), kStickHome, kKnobSize, art::kJoystickKnob);
  joytick.Joytick = base.Owner().GetComponent<RectTransform>();
  joytick.Thumb = knob.Owner().GetComponent<RectTransform>();

  Handle<ManagerController> owner(controller);
  Handle<JoytickControl> stick(joytick);
  joytick.OnMove.AddListener([owner, stick] {
    Player* tank = Tank(owner);
    JoytickControl* j = stick.Get();
    if (!tank || !j) return;
    tank->JoytickMove(j->Delta);
    if (j->Delta.Length() >= 0.1f) {
      const int direction = static_cast<int>(ChooseSteer(tank->angle, StickKind::Joytick).primary);
      if (DPadControl* dpad = DPadControl::Instance.Get()) dpad->Set(direction);
      tank->DpadDown(direction);
    }
  });
  // Raised every idle frame; lifting the highlight again is harmless.
  joytick.OnEndMove.AddListener([owner] {
    if (DPadControl* dpad = DPadControl::Instance.Get()) dpad->Reset();
    if (Player* tank = owner ? owner->Player1.Get() : nullptr) tank->DpadUp();
  });

  area.Owner().SetActive(false);
  controller.ButtonJoytickObj = area.Owner();
  controller.ImgJoystick = dpad;
  return joytick;
}

void BuildFireButton(ManagerController& controller, GameObject& canvas) {
  RectTransform& rect = CreateUiObject("ButtonFire", canvas,
                                       ui::At({1, 0}, kFireFromCorner, kFireSize, {0.5f, 0.5f}));
  GameObject& button = rect.Owner();
  ui::AddImage(button, "Animation", ui::Fill(), art::kButtonFire);
  ButtonControl& look = button.AddComponent<ButtonControl>();
  look.NormalSprite = std::string(art::kButtonFire);
  look.PressSprite = std::string(art::kButtonFirePressed);
  look.NormalColor = {1, 1, 1, 1};
  look.PressColor = {0.9f, 0.9f, 0.9f, 1};
  look.ScaleWhenPress = true;
  FireControl& fire = button.AddComponent<FireControl>();
  Handle<ManagerController> owner(controller);
  fire.OnFire.AddListener([owner] {
    if (Player* tank = Tank(owner)) tank->Fire();
  });
  fire.OnHold.AddListener([owner] {
    if (Player* tank = Tank(owner)) tank->Hold();
  });
  // Down and up only: the pressed look also shows for a finger sliding over the button,
  // which must not fire.
  ui::ListenWhileAlive(look.OnPointerDownEvent, fire, &FireControl::Press);
  ui::ListenWhileAlive(look.OnPointerUpEvent, fire, &FireControl::Lift);
  button.SetActive(false);
  controller.ButtonFireObj = button;
}

}  // namespace

void BuildControlParts(ManagerController& controller, GameObject& canvas) {
  JoytickControl& joytick = BuildJoystick(controller, canvas);
  BuildFireButton(controller, canvas);
  // The pause panel's mode selector, built with the popups, configures this joystick.
  if (auto* selector = canvas.GetComponentInChildren<JoytickModeControl>(true)) {
    selector->Joytick = joytick;
  }
}

}  // namespace tb

/*
 * Presses the fire button and picks joystick modes on the pause panel through pointer events, then
 * reads the look, the raised events and the stored preference. The fire button carries two
 * components: one changes its look and reports pointer events, the other raises fire and hold. The
 * fixture listens to both, so a test can compare what the player sees with what the tank is told.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/art_names.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/controls/button_control.h"
#include "game/controls/fire_control.h"
#include "game/controls/joytick_control.h"
#include "game/controls/joytick_mode_control.h"
#include "tests/support/battle_ui_fixture.h"

namespace tb {
namespace {

// The fire button and the mode selector of the battle screen, pressed through pointer
// events.
class PressTest : public testing::BattleUiTest {
 protected:
  PressTest() {
    Build();
    button = controller->ButtonFireObj.Get();
    look = button->GetComponent<ButtonControl>();
    fire = button->GetComponent<FireControl>();
    face = button->FindChild("Animation")->GetComponent<UiImage>();
    look->OnEnterEvent.AddListener([this] { events.push_back("enter"); });
    look->OnExitEvent.AddListener([this] { events.push_back("exit"); });
    look->OnClickEvent.AddListener([this] { events.push_back("click"); });
    look->OnPointerUpEvent.AddListener([this] { events.push_back("up"); });
    look->OnPointerDownEvent.AddListener([this] { events.push_back("down"); });
    fire->OnFire.AddListener([this] { ++fires; });
    fire->OnHold.AddListener([this] { ++holds; });
    centre = CentreOf(*button);
  }

  // The picture decides the answer, and colour and scale must agree with it. A look that is only
  // half applied therefore fails here, whichever answer the caller expects.
  bool LooksPressed() const {
    Vector3 s = button->LocalScale();
    bool pressed = face->picture == look->PressSprite;
    EXPECT_EQ(face->color, pressed ? look->PressColor : look->NormalColor);
    EXPECT_FLOAT_EQ(s.x, pressed ? 0.9f : 1.0f);
    EXPECT_FLOAT_EQ(s.y, pressed ? 0.9f : 1.0f);
    return pressed;
  }

  GameObject* button = nullptr;
  ButtonControl* look = nullptr;
  FireControl* fire = nullptr;
  UiImage* face = nullptr;
  Vector2 centre;
  std::vector<std::string> events;
  int fires = 0, holds = 0;
};

TEST_F(PressTest, FireOnPressHoldEveryFrameAndThePressLook) {
  EXPECT_EQ(face->picture, art::kButtonFire);
  EXPECT_FALSE(LooksPressed());
  Touch(0, PointerPhase::Down, centre);
  engine.Frame();
  EXPECT_TRUE(LooksPressed());
  EXPECT_EQ(button->LocalScale().z, 0);
  EXPECT_EQ(fires, 1);
  EXPECT_EQ(holds, 1);
  // The first frame already raised one hold, so nine more make ten, while the fire count stays at
  // 1.
  engine.RunFrames(9);
  EXPECT_EQ(fires, 1);
  EXPECT_EQ(holds, 10);

  Touch(0, PointerPhase::Up, centre);
  engine.RunFrames(3);
  EXPECT_FALSE(LooksPressed());
  EXPECT_EQ(holds, 10);
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

// Firing needs a press that begins on the button. This finger lands 300 to the left and slides in,
// so the button gets "enter" without "down": the look changes, but neither fire nor hold is
// raised.
TEST_F(PressTest, AFingerSlidingOverTheButtonShowsThePressLookButNeverFires) {
  Vector2 beside = centre - Vector2{300, 0};
  Touch(0, PointerPhase::Down, beside);
  engine.Frame();
  Touch(0, PointerPhase::Move, centre);
  engine.RunFrames(3);
  EXPECT_TRUE(LooksPressed());
  EXPECT_EQ(events, std::vector<std::string>{"enter"});
  Touch(0, PointerPhase::Move, beside);
  engine.Frame();
  EXPECT_FALSE(LooksPressed());
  Touch(0, PointerPhase::Up, beside);
  engine.Frame();
  EXPECT_EQ(fires + holds, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(PressTest, ModeSelectorOnThePausePanelSwitchesTheJoystickAndRemembersIt) {
  auto* stick = controller->ButtonJoytickObj->GetComponent<JoytickControl>();
  auto* selector = popup->PausePopup->GetComponentInChildren<JoytickModeControl>(true);
  ASSERT_NE(selector, nullptr);
  ASSERT_EQ(selector->Joytick.Get(), stick);
  ASSERT_EQ(selector->ListModes.size(), 4u);
  GameObject& marker = selector->SelectObject->Owner();

  Time::SetTimeScale(0);
  popup->ShowPause();
  engine.RunFrames(13);  // the pop-in has settled
  // The marker starts on the mode the joystick read at start.
  EXPECT_EQ(marker.Position().y, selector->ListModes[2]->Owner().Position().y);

  // The order starts away from the current mode 2, so each tap is a real change, and it ends on 2,
  // the value expected in the preferences below.
  for (int mode : {0, 3, 1, 2}) {
    SCOPED_TRACE(mode);
    GameObject& choice = selector->ListModes[static_cast<size_t>(mode)]->Owner();
    float markerX = marker.Position().x;
    TapObject(choice);
    EXPECT_EQ(static_cast<int>(stick->JoytickMode), mode);
    EXPECT_EQ(marker.Position().y, choice.Position().y);
    EXPECT_EQ(marker.Position().x, markerX);
    // The marker pops from half size on real time, the game standing still.
    EXPECT_LT(marker.LocalScale().x, 1.0f);
    engine.RunFrames(12);
    EXPECT_EQ(marker.LocalScale().x, 1.0f);
  }
  // One frame of game time in all: the taps and the marker's animation ran while the clock stood
  // still.
  EXPECT_EQ(Time::GameTime(), 1.0f / 60);
  EXPECT_FALSE(storage.Prefs().HasKey(PrefKeys::Joytick.name));
  // The fallback -1 is no valid mode, so a missing entry cannot pass for a stored one.
  EXPECT_EQ(storage.Prefs().GetInt(PrefKeys::StickMode.name, -1), 2);

  // The next battle's stick, and its pause panel's marker, start in the last pick.
  TapObject(selector->ListModes[3]->Owner());
  Time::SetTimeScale(1);
  Clear();
  Build();
  // The screen was taken down and built again, so the stick and the selector are fetched anew;
  // `marker` belongs to the old screen and is not used from here on.
  stick = controller->ButtonJoytickObj->GetComponent<JoytickControl>();
  selector = popup->PausePopup->GetComponentInChildren<JoytickModeControl>(true);
  EXPECT_EQ(stick->JoytickMode, JoytickMode::Dynamic3);
  Time::SetTimeScale(0);
  popup->ShowPause();
  engine.RunFrames(13);
  EXPECT_EQ(selector->SelectObject->Owner().Position().y,
            selector->ListModes[3]->Owner().Position().y);
}

}  // namespace
}  // namespace tb

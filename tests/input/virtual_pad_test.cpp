// Two gamepads through SDL's own path: virtual joysticks that SDL reports as controllers,
// read by the translator into one input state, each on its own slot.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input_state.h"
#include "engine/input/sdl/sdl_input_translator.h"

namespace tb {
namespace {

class StateSink : public InputSink {
 public:
  explicit StateSink(InputState& state) : _state(state) {}
  void Push(const InputEvent& e) override { _state.Queue(e); }
  void Resize(int, int) override {}

 private:
  InputState& _state;
};

class VirtualPads : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    for (int i = 0; i < 2; ++i) {
      const int index = SDL_JoystickAttachVirtual(
          SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
      ASSERT_GE(index, 0) << SDL_GetError();
      indices.push_back(index);
    }
    Pump();
    for (int index : indices) {
      SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
      ASSERT_NE(joystick, nullptr) << "the translator opens every pad that connects";
      joysticks.push_back(joystick);
    }
  }
  void TearDown() override {
    translator.reset();
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  // SDL's events into the translator, then one frame of the input state.
  void Pump() {
    SDL_PumpEvents();
    for (SDL_Event e; SDL_PollEvent(&e);) translator->Translate(e, sink);
    state.BeginFrame(frame++);
  }

  InputState state;
  StateSink sink{state};
  std::unique_ptr<SdlInputTranslator> translator = std::make_unique<SdlInputTranslator>(1280, 720);
  std::vector<int> indices;
  std::vector<SDL_Joystick*> joysticks;
  int64_t frame = 0;
};

TEST_F(VirtualPads, EachPadHoldsItsOwnSlotsKeys) {
  // The second pad fires, the first steers up with its stick.
  SDL_JoystickSetVirtualButton(joysticks[1], SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(joysticks[0], SDL_CONTROLLER_AXIS_LEFTY, -30000);
  Pump();
  EXPECT_TRUE(state.PadKey(1, Key::Space));
  EXPECT_FALSE(state.PadKey(0, Key::Space));
  EXPECT_TRUE(state.PadKey(0, Key::Up));
  EXPECT_FALSE(state.PadKey(1, Key::Up));
  // Merged, as a one-player battle reads them; no keyboard key is held.
  EXPECT_TRUE(state.Key(Key::Space));
  EXPECT_TRUE(state.Key(Key::Up));
  EXPECT_FALSE(state.KeyboardKey(Key::Up));

  // Both fire at once: one merged press, one press per pad.
  SDL_JoystickSetVirtualButton(joysticks[1], SDL_CONTROLLER_BUTTON_A, 0);
  Pump();
  SDL_JoystickSetVirtualButton(joysticks[0], SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(joysticks[1], SDL_CONTROLLER_BUTTON_A, 1);
  Pump();
  state.BeginStep();
  EXPECT_TRUE(state.PadDownInStep(0, Key::Space));
  EXPECT_TRUE(state.PadDownInStep(1, Key::Space));
  EXPECT_TRUE(state.KeyDownInStep(Key::Space));

  // Unplugging the first lets go of what it held; the second holds on.
  SDL_JoystickDetachVirtual(indices[0]);
  Pump();
  EXPECT_FALSE(state.PadKey(0, Key::Up));
  EXPECT_FALSE(state.PadKey(0, Key::Space));
  EXPECT_TRUE(state.PadKey(1, Key::Space));
}

}  // namespace
}  // namespace tb

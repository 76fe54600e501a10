/*
 * Feeds hand-built SDL events into an SdlInputTranslator and compares the lines a recording sink
 * writes down with the expected ones. Small helpers fill in a zeroed SDL_Event for one kind of
 * input, the fixture passes it to the translator, and the sink turns what comes out into short
 * text such as "pad0 Up down". Taking the log also empties it, so an expectation covers just the
 * events since the previous one. The second half of the pad slot test goes round the translator
 * and queues InputEvents straight into an InputState, to check how keyboard and pads merge.
 */
#include "engine/input/sdl/sdl_input_translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_record.h"

namespace tb {
namespace {

class LogSink : public InputSink {
 public:
  void Push(const InputEvent& e) override {
    if (e.kind == InputEvent::Kind::Key) {
      log.push_back(std::string(KeyName(e.key)) + (e.down ? " down" : " up"));
    } else if (e.kind == InputEvent::Kind::Pad) {
      log.push_back("pad" + std::to_string(e.pad) + " " + std::string(KeyName(e.key)) +
                    (e.down ? " down" : " up"));
    } else {
      // Indexed by the numeric value of the pointer phase, so the order here must match the
      // enum's: down, move, up.
      static const char* phases[] = {"down", "move", "up"};
      log.push_back(std::string("p").append(std::to_string(e.pointer.id)) + " " +
                    phases[static_cast<int>(e.pointer.phase)] + " " +
                    std::to_string(static_cast<int>(e.pointer.position.x)) + "," +
                    std::to_string(static_cast<int>(e.pointer.position.y)));
    }
  }
  void Resize(int w, int h) override {
    log.push_back("resize " + std::to_string(w) + "x" + std::to_string(h));
  }
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// A non-zero repeat marks a press as the system's auto-repeat of a key that is already held.
SDL_Event KeyEv(SDL_Scancode code, bool down, int repeat = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, whereas mouse events carry
// pixels. Touch device 1 stands for a real touch screen, as opposed to SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The default which of 0 is a real mouse; SDL_TOUCH_MOUSEID there marks a mouse event that SDL
// made from a touch.
SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Values run from -32768 to 32767, and on the vertical axis negative is up.
SDL_Event Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, int value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = static_cast<Sint16>(value);
  return e;
}

SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// Each test makes its own, so finger ids and pad slots start out free. The call operator drops
// Translate's result; a test that needs it calls the translator directly.
struct Fixture {
  SdlInputTranslator translator{1280, 720};
  LogSink sink;
  void operator()(const SDL_Event& e) { translator.Translate(e, sink); }
};

TEST(SdlInput, KeysIgnoreOsRepeatsAndBackIsEscape) {
  Fixture f;
  f(KeyEv(SDL_SCANCODE_UP, true));
  f(KeyEv(SDL_SCANCODE_UP, true, 1));
  f(KeyEv(SDL_SCANCODE_UP, true, 1));
  f(KeyEv(SDL_SCANCODE_UP, false));
  f(KeyEv(SDL_SCANCODE_ESCAPE, true));
  f(KeyEv(SDL_SCANCODE_ESCAPE, false));
  // Escape was released above, so the back key gives a fresh "Escape down" rather than being
  // swallowed as a held key.
  f(KeyEv(SDL_SCANCODE_AC_BACK, true));
  f(KeyEv(SDL_SCANCODE_SPACE, true));
  // A key the translator has no use for returns false and leaves no line in the log.
  EXPECT_FALSE(f.translator.Translate(KeyEv(SDL_SCANCODE_F11, true), f.sink));
  EXPECT_EQ(f.sink.Take(),
            (Log{"Up down", "Up up", "Escape down", "Escape up", "Escape down", "Space down"}));
}

TEST(SdlInput, FingersTakeTheLowestFreeIdAndSynthesisedMouseIsIgnored) {
  Fixture f;
  // Scaled by the 1280x720 window: 0.125 * 1280 = 160 and 0.5 * 720 = 360.
  f(Finger(SDL_FINGERDOWN, 77, 0.125f, 0.5f));
  f(MouseButton(true, 160, 360, SDL_TOUCH_MOUSEID));  // SDL's copy of the tap
  f(MouseMove(170, 360, SDL_TOUCH_MOUSEID));
  f(Finger(SDL_FINGERDOWN, 78, 0.75f, 0.75f));
  f(Finger(SDL_FINGERMOTION, 77, 0.25f, 0.5f));
  f(Finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
  f(MouseButton(false, 170, 360, SDL_TOUCH_MOUSEID));
  f(Finger(SDL_FINGERDOWN, 79, 0.5f, 0.5f));  // reuses the free id 0
  f(Finger(SDL_FINGERUP, 78, 0.75f, 0.75f));
  f(Finger(SDL_FINGERMOTION, 12, 0.5f, 0.5f));  // a finger we never saw land
  EXPECT_EQ(f.sink.Take(), (Log{"p0 down 160,360", "p1 down 960,540", "p0 move 320,360",
                                "p0 up 320,360", "p0 down 640,360", "p1 up 960,540"}));
}

TEST(SdlInput, LeftMouseButtonIsATouch) {
  Fixture f;
  f(MouseMove(10, 10));  // hovering touches nothing
  f(MouseButton(true, 100, 200));
  f(MouseMove(110, 205));
  // While the left button is down, another button neither starts a second pointer nor ends the
  // first.
  f(MouseButton(true, 110, 205, 0, SDL_BUTTON_RIGHT));
  f(MouseButton(false, 120, 210));
  f(MouseMove(130, 210));
  // Were this copy let through, the log would gain a further "down" at 128,216.
  SDL_Event copy = Finger(SDL_FINGERDOWN, 0, 0.1f, 0.3f);  // SDL's touch made from the mouse
  copy.tfinger.touchId = SDL_MOUSE_TOUCHID;
  f(copy);
  EXPECT_EQ(f.sink.Take(), (Log{"p0 down 100,200", "p0 move 110,205", "p0 up 120,210"}));
}

TEST(SdlInput, StickLeavesItsDeadZoneOnTheDominantRawAxis) {
  struct Case {
    int x, y;
    const char* held;  // nullptr: centred
  };
  // 8000 is still centred and 8001 is not. Outside the dead zone the axis with the larger
  // magnitude wins, so 20000,-12000 is Right although -12000 alone would be Up.
  const Case cases[] = {
      {0, 0, nullptr},       {8000, 0, nullptr},       {-8000, 7999, nullptr},
      {8001, 0, "Right"},    {-32768, 0, "Left"},      {0, -9000, "Up"},
      {0, 32767, "Down"},    {20000, -12000, "Right"}, {-12000, 20000, "Down"},
      {15000, -15000, "Up"},  // a tie goes to the vertical axis
  };
  for (const Case& c : cases) {
    // A new translator for each case, so that no key held by the previous case adds a release to
    // this log.
    Fixture f;
    f(Axis(3, SDL_CONTROLLER_AXIS_LEFTX, c.x));
    f(Axis(3, SDL_CONTROLLER_AXIS_LEFTY, c.y));
    Log log = f.sink.Take();
    if (!c.held) {
      EXPECT_TRUE(log.empty()) << c.x << "," << c.y;
    } else {
      ASSERT_FALSE(log.empty()) << c.x << "," << c.y;
      // The axes arrive as two events, so a case can pass through another key first: 15000,-15000
      // presses Right, then releases it for Up. Only the last line is the settled direction.
      // Joystick 3 is the first one heard of, hence pad0.
      EXPECT_EQ(log.back(), "pad0 " + std::string(c.held) + " down") << c.x << "," << c.y;
    }
  }
}

TEST(SdlInput, APadsStickAndDpadShareOneKeyAndUnpluggingReleases) {
  Fixture f;
  f(Axis(3, SDL_CONTROLLER_AXIS_LEFTY, -20000));          // stick Up
  f(PadButton(3, SDL_CONTROLLER_BUTTON_DPAD_UP, true));   // still the same press
  f(Axis(3, SDL_CONTROLLER_AXIS_LEFTY, -100));            // stick back in its dead zone
  f(PadButton(3, SDL_CONTROLLER_BUTTON_DPAD_UP, false));  // last holder lets go
  EXPECT_EQ(f.sink.Take(), (Log{"pad0 Up down", "pad0 Up up"}));

  f(Axis(3, SDL_CONTROLLER_AXIS_LEFTX, 30000));  // Right
  // 31000 beats 30000, so the stick changes from Right to Down, and the old key is released before
  // the new one is pressed.
  f(Axis(3, SDL_CONTROLLER_AXIS_LEFTY, 31000));  // Down takes over
  f(PadButton(3, SDL_CONTROLLER_BUTTON_A, true));
  EXPECT_EQ(f.sink.Take(),
            (Log{"pad0 Right down", "pad0 Right up", "pad0 Down down", "pad0 Space down"}));
  // B backs out, Start pauses.
  f(PadButton(3, SDL_CONTROLLER_BUTTON_B, true));
  f(PadButton(3, SDL_CONTROLLER_BUTTON_B, false));
  f(PadButton(3, SDL_CONTROLLER_BUTTON_START, true));
  EXPECT_EQ(f.sink.Take(), (Log{"pad0 Escape down", "pad0 Escape up", "pad0 Pause down"}));

  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 3;
  f(removed);
  // Just the keys still held are released: Down from the stick, Space from A and Pause from Start.
  // Escape was let go earlier and gets no second release.
  EXPECT_EQ(f.sink.Take(), (Log{"pad0 Down up", "pad0 Space up", "pad0 Pause up"}));
}

TEST(SdlInput, PadsKeepTheirSlotsAndTheInputStateMergesThemWithTheKeyboard) {
  Fixture f;
  f(PadButton(7, SDL_CONTROLLER_BUTTON_A, true));  // first heard of: slot 0
  f(PadButton(4, SDL_CONTROLLER_BUTTON_A, true));  // slot 1
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 7;
  f(removed);
  // Slots go by the lowest free number and not by joystick id: 9 gets slot 0, and 4 is not moved
  // down when slot 0 falls free.
  f(PadButton(9, SDL_CONTROLLER_BUTTON_DPAD_UP, true));  // takes the freed slot 0
  f(PadButton(4, SDL_CONTROLLER_BUTTON_DPAD_UP, true));  // slot 1 still
  EXPECT_EQ(f.sink.Take(), (Log{"pad0 Space down", "pad1 Space down", "pad0 Space up",
                                "pad0 Up down", "pad1 Up down"}));

  // Keyboard and pads hold one key between them: one press, one release.
  InputState state;
  // One call is one frame: the whole batch is queued before BeginFrame, so two events in a call
  // land in the same frame.
  auto feed = [&](const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) state.Queue(e);
    state.BeginFrame(0);
  };
  InputEvent key{};
  key.key = Key::Space;
  key.down = true;
  InputEvent pad = key;
  pad.kind = InputEvent::Kind::Pad;
  pad.pad = 1;
  feed({key, pad});
  EXPECT_TRUE(state.KeyDown(Key::Space));
  EXPECT_TRUE(state.KeyboardKey(Key::Space));
  EXPECT_TRUE(state.PadKey(1, Key::Space));
  EXPECT_FALSE(state.PadKey(0, Key::Space));
  state.BeginStep();  // both presses seen
  state.EndPhysicsStep();
  key.down = false;
  feed({key});
  EXPECT_TRUE(state.Key(Key::Space));  // the pad holds it still
  EXPECT_FALSE(state.KeyUp(Key::Space));
  EXPECT_FALSE(state.KeyboardKey(Key::Space));
  pad.down = false;
  feed({pad});
  EXPECT_TRUE(state.KeyUp(Key::Space));
  // A press reaches one step, per source too.
  pad.down = true;
  feed({pad});
  state.BeginStep();
  EXPECT_TRUE(state.PadDownInStep(1, Key::Space));
  EXPECT_FALSE(state.KeyboardDownInStep(Key::Space));
  state.EndPhysicsStep();
  state.BeginStep();
  // The pad still holds the key, but the step before has used up the press.
  EXPECT_FALSE(state.PadDownInStep(1, Key::Space));
}

TEST(SdlInput, WindowSizeChangesAreResizesAndScaleFingers) {
  Fixture f;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 1600;
  e.window.data2 = 900;
  // Returns false even though the resize has been passed on, so a false result does not mean that
  // nothing was pushed.
  EXPECT_FALSE(f.translator.Translate(e, f.sink));  // the window code sees it too
  f(e);                                             // same size again: nothing new
  // Half of the new size, 800,450; the size given at construction would have made it 640,360.
  f(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  EXPECT_EQ(f.sink.Take(), (Log{"resize 1600x900", "p0 down 800,450"}));
}

}  // namespace
}  // namespace tb

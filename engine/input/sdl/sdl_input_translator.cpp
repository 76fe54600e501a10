/*
 * Converts SDL events one at a time into key, pad and pointer events and pushes them to the sink.
 * Translate sorts them by type: keyboard keys go straight through a lookup, mouse and fingers
 * share the contact table that gives out pointer ids, and gamepad buttons and stick meet in Hold,
 * which merges the parts of one pad. The state kept between events exists to pair each press with
 * its release, so a contact or pad must leave the tables through PointerUp or ReleaseAll. Window
 * size changes update the scale for finger positions and are passed on as well.
 */
#include "engine/input/sdl/sdl_input_translator.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/log/log.h"

namespace tb {
namespace {

// The mouse is one contact; fingers are keyed by their touch device and finger id.
constexpr int64_t kMouseContact = INT64_MIN;

// The product is computed unsigned, so it wraps instead of overflowing. The multiplier is odd, so
// the same finger id on two different touch devices gives two different contacts; on touch device
// 0 the contact is simply the finger id.
int64_t FingerContact(SDL_TouchID touch, SDL_FingerID finger) {
  // Devices are few and finger ids small; mixing keeps contacts of two devices apart.
  return static_cast<int64_t>(static_cast<uint64_t>(finger) ^
                              (static_cast<uint64_t>(touch) * 0x9e3779b97f4a7c15ull));
}

// Scancodes name the physical place of a key, not the letter the layout prints on it, so W A S D
// stay together on any keyboard layout. Nothing is returned for a key the game does not use.
std::optional<Key> KeyOf(SDL_Scancode code) {
  // The letters and digits a player may take for their keys.
  static constexpr struct {
    SDL_Scancode code;
    Key key;
  } kChoosable[] = {
      {SDL_SCANCODE_B, Key::B},      {SDL_SCANCODE_C, Key::C},      {SDL_SCANCODE_E, Key::E},
      {SDL_SCANCODE_F, Key::F},      {SDL_SCANCODE_G, Key::G},      {SDL_SCANCODE_H, Key::H},
      {SDL_SCANCODE_I, Key::I},      {SDL_SCANCODE_J, Key::J},      {SDL_SCANCODE_K, Key::K},
      {SDL_SCANCODE_L, Key::L},      {SDL_SCANCODE_M, Key::M},      {SDL_SCANCODE_N, Key::N},
      {SDL_SCANCODE_O, Key::O},      {SDL_SCANCODE_P, Key::P},      {SDL_SCANCODE_Q, Key::Q},
      {SDL_SCANCODE_R, Key::R},      {SDL_SCANCODE_T, Key::T},      {SDL_SCANCODE_U, Key::U},
      {SDL_SCANCODE_V, Key::V},      {SDL_SCANCODE_X, Key::X},      {SDL_SCANCODE_Y, Key::Y},
      {SDL_SCANCODE_Z, Key::Z},      {SDL_SCANCODE_0, Key::Digit0}, {SDL_SCANCODE_1, Key::Digit1},
      {SDL_SCANCODE_2, Key::Digit2}, {SDL_SCANCODE_3, Key::Digit3}, {SDL_SCANCODE_4, Key::Digit4},
      {SDL_SCANCODE_5, Key::Digit5}, {SDL_SCANCODE_6, Key::Digit6}, {SDL_SCANCODE_7, Key::Digit7},
      {SDL_SCANCODE_8, Key::Digit8}, {SDL_SCANCODE_9, Key::Digit9},
  };
  for (const auto& k : kChoosable) {
    if (k.code == code) return k.key;
  }
  switch (code) {
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;
    case SDL_SCANCODE_PAUSE:
      return Key::Pause;
    default:
      return std::nullopt;
  }
}

// Gives only keys among the first kPadKeyCount. InputState drops pad events with any other key,
// and ReleaseAll walks just that range, so a new button mapping has to stay within it.
std::optional<Key> PadKeyOf(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_A:  // SDL names the south face button A
      return Key::Space;
    case SDL_CONTROLLER_BUTTON_B:  // the east one
      return Key::Escape;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::Pause;
    default:
      return std::nullopt;
  }
}

InputEvent KeyEvent(Key key, bool down) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key = key;
  event.down = down;
  return event;
}

InputEvent PointerInput(int id, PointerPhase phase, Vector2 position) {
  InputEvent event;
  event.kind = InputEvent::Kind::Pointer;
  event.pointer.id = id;
  event.pointer.phase = phase;
  event.pointer.position = position;
  return event;
}

}  // namespace

SdlInputTranslator::~SdlInputTranslator() {
  for (auto& [id, pad] : _pads) SDL_GameControllerClose(pad);
}

int SdlInputTranslator::SlotOf(SDL_JoystickID pad) {
  if (auto it = _slots.find(pad); it != _slots.end()) return it->second;
  int slot = 0;
  // The slots come in order of joystick id, not of slot, so each candidate is checked against all
  // of them: with slots 1 and 0 in use, 0 and then 1 are found taken and the new pad gets 2. The
  // result may reach kMaxPads or more; Hold filters that.
  for (bool taken = true; taken;) {
    taken = false;
    for (auto& [id, used] : _slots) taken |= used == slot;
    if (taken) ++slot;
  }
  _slots[pad] = slot;
  return slot;
}

void SdlInputTranslator::Hold(Key key, SDL_JoystickID pad, Part part, bool down, InputSink& sink) {
  // Each entry is the set of parts holding this key on this pad, and only a change between empty
  // and not empty is sent. With Up held by the d-pad, pushing the stick up sends nothing, nor does
  // letting go of the d-pad; centring the stick then sends the release.
  auto& holders = _holders[{pad, static_cast<int>(key)}];
  bool wasHeld = !holders.empty();
  if (down) {
    holders.insert(part);
  } else {
    holders.erase(part);
  }
  bool held = !holders.empty();
  if (held == wasHeld) return;
  const int slot = SlotOf(pad);
  // The holders are already updated, but nothing is sent. Such a pad keeps its slot until it is
  // unplugged, even if a lower one becomes free.
  if (slot >= kMaxPads) return;  // a fifth pad drives nothing
  InputEvent event = KeyEvent(key, held);
  event.kind = InputEvent::Kind::Pad;
  event.pad = slot;
  sink.Push(event);
}

// The order matters: Hold looks up the slot to address its releases, so the slot is forgotten
// last. Erased earlier, SlotOf would assign one anew and leave the departed pad occupying it. The
// holders are erased after the loop because Hold creates empty entries for keys that were not
// held.
void SdlInputTranslator::ReleaseAll(SDL_JoystickID pad, InputSink& sink) {
  for (int k = 0; k < kPadKeyCount; ++k) {
    for (Part part : {kDpad, kStick, kButton}) Hold(static_cast<Key>(k), pad, part, false, sink);
  }
  std::erase_if(_holders, [pad](const auto& entry) { return entry.first.first == pad; });
  _stickAxes.erase(pad);
  _stickKey.erase(pad);
  _slots.erase(pad);
}

void SdlInputTranslator::Stick(SDL_JoystickID pad, InputSink& sink) {
  auto [x, y] = _stickAxes[pad];
  int key = -1;
  // With the default dead zone, x = 9000 and y = -12000 give Up: 12000 is outside it and the
  // vertical axis is larger. A reading of exactly 8000 still counts as centred. One arrow at most
  // results, so the stick never holds a diagonal.
  if (std::max(std::abs(x), std::abs(y)) > deadZone) {
    // Ties go to the vertical axis; SDL's y axis grows downwards.
    if (std::abs(y) >= std::abs(x)) {
      key = static_cast<int>(y < 0 ? Key::Up : Key::Down);
    } else {
      key = static_cast<int>(x < 0 ? Key::Left : Key::Right);
    }
  }
  auto it = _stickKey.find(pad);
  // A pad without an entry reads as -1, the same as a centred stick, so small movements around the
  // centre end at the check below.
  int previous = it == _stickKey.end() ? -1 : it->second;
  if (key == previous) return;
  _stickKey[pad] = key;
  // The old arrow is let go before the new one is pressed, so a swing from Up to Right never has
  // the stick holding both.
  if (previous >= 0) Hold(static_cast<Key>(previous), pad, kStick, false, sink);
  if (key >= 0) Hold(static_cast<Key>(key), pad, kStick, true, sink);
}

// SDL gives finger positions as fractions of the window, mouse positions in pixels. Scaling and
// rounding brings both to whole pixels: 0.3337 across a width of 1280 is 427.14, so 427.
Vector2 SdlInputTranslator::FingerPosition(float x, float y) const {
  return {std::round(x * static_cast<float>(_windowWidth)),
          std::round(y * static_cast<float>(_windowHeight))};
}

void SdlInputTranslator::PointerDown(int64_t contact, Vector2 position, InputSink& sink) {
  if (auto it = _contacts.find(contact); it != _contacts.end()) {
    // Its up was lost; end it before starting again so the game sees a clean pair.
    sink.Push(PointerInput(it->second, PointerPhase::Up, position));
    _contacts.erase(it);
  }
  // Searches upwards for the lowest id no contact uses: with 0 and 2 down, the new contact becomes
  // 1.
  int id = 0;
  for (bool taken = true; taken;) {
    taken = false;
    for (auto& [c, used] : _contacts) taken |= used == id;
    if (taken) ++id;
  }
  _contacts[contact] = id;
  sink.Push(PointerInput(id, PointerPhase::Down, position));
}

// Mouse motion arrives whether or not a button is down. The mouse has a contact only between its
// down and up, so other motion ends here.
void SdlInputTranslator::PointerMove(int64_t contact, Vector2 position, InputSink& sink) {
  auto it = _contacts.find(contact);
  if (it != _contacts.end()) sink.Push(PointerInput(it->second, PointerPhase::Move, position));
}

void SdlInputTranslator::PointerUp(int64_t contact, Vector2 position, InputSink& sink) {
  auto it = _contacts.find(contact);
  // An up without a known down is dropped, so the sink gets no release for a pointer it was never
  // told of.
  if (it == _contacts.end()) return;
  sink.Push(PointerInput(it->second, PointerPhase::Up, position));
  _contacts.erase(it);
}

// True also covers input that is recognised and deliberately ignored, such as a right click or a
// key repeat, so the caller does not act on it.
bool SdlInputTranslator::Translate(const SDL_Event& event, InputSink& sink) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      auto key = KeyOf(event.key.keysym.scancode);
      // Unmapped keys go back to the caller, which is how it gets F11.
      if (!key) return false;
      if (event.key.repeat == 0) sink.Push(KeyEvent(*key, event.type == SDL_KEYDOWN));
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return true;
      Vector2 p{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        PointerDown(kMouseContact, p, sink);
      } else {
        PointerUp(kMouseContact, p, sink);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        PointerMove(kMouseContact,
                    {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, sink);
      }
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // Touches SDL makes from the mouse (a hint some platforms set) would double it.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      if (event.type == SDL_FINGERDOWN) {
        PointerDown(FingerContact(event.tfinger.touchId, event.tfinger.fingerId),
                    FingerPosition(event.tfinger.x, event.tfinger.y), sink);
      } else if (event.type == SDL_FINGERMOTION) {
        PointerMove(FingerContact(event.tfinger.touchId, event.tfinger.fingerId),
                    FingerPosition(event.tfinger.x, event.tfinger.y), sink);
      } else {
        PointerUp(FingerContact(event.tfinger.touchId, event.tfinger.fingerId),
                  FingerPosition(event.tfinger.x, event.tfinger.y), sink);
      }
      return true;
    case SDL_CONTROLLERDEVICEADDED: {
      // Without the controller subsystem no pad can be opened, so the event is consumed and
      // nothing else happens.
      if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return true;
      // For this event `which` is a device index, while the other controller events carry the
      // instance id. The tables are keyed by instance id, so it is read from the opened pad.
      SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
      if (!pad) {
        Log::Error(std::string("gamepad not opened: ") + SDL_GetError());
        return true;
      }
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (_pads.count(id)) {
        // Opening an open pad again returns the same one with its use count raised; this close
        // takes that count back and leaves the stored handle valid.
        SDL_GameControllerClose(pad);  // already open: SDL reports pads present at start twice
      } else {
        _pads[id] = pad;
        // Taken on connection rather than on the first press, so pads are numbered in the order
        // they connect. The log counts from 1: slot 0 is shown as pad 1.
        SlotOf(id);
        const char* name = SDL_GameControllerName(pad);
        Log::Info(std::string("gamepad: ") + (name ? name : "unnamed") + " (pad " +
                  std::to_string(SlotOf(id) + 1) + ")");
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_JoystickID id = event.cdevice.which;
      // Done even for a pad that was never opened here, since its events may still have given it a
      // slot and held keys.
      ReleaseAll(id, sink);
      if (auto it = _pads.find(id); it != _pads.end()) {
        SDL_GameControllerClose(it->second);
        _pads.erase(it);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto key = PadKeyOf(event.cbutton.button);
      if (key) {
        const bool dpad =
            *key == Key::Up || *key == Key::Down || *key == Key::Left || *key == Key::Right;
        Hold(*key, event.cbutton.which, dpad ? kDpad : kButton,
             event.type == SDL_CONTROLLERBUTTONDOWN, sink);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // An event reports a single axis, so the last value of the other is kept here for Stick to
      // compare the two. Triggers and the right stick are left out below.
      auto& axes = _stickAxes[event.caxis.which];
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        axes.first = event.caxis.value;
      } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        axes.second = event.caxis.value;
      } else {
        return true;
      }
      Stick(event.caxis.which, sink);
      return true;
    }
    case SDL_WINDOWEVENT:
      // Never consumed: the window code needs size changes too.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
          (event.window.data1 != _windowWidth || event.window.data2 != _windowHeight)) {
        // Stored before the sink is told, so the finger positions that follow are scaled to the
        // size it was given.
        _windowWidth = event.window.data1;
        _windowHeight = event.window.data2;
        sink.Resize(_windowWidth, _windowHeight);
      }
      return false;
    default:
      return false;
  }
}

}  // namespace tb

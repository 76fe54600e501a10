#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "engine/input/input_sink.h"

namespace tb {

// Turns SDL events into the game's input.
//
// Rules:
// - Fingers and the left mouse button are pointers. Each new contact takes the lowest
//   free pointer id, so ids stay small and a lifted finger's id is reused. Mouse events
//   SDL synthesises from touches are ignored (a tap is one pointer, not two), and so are
//   touches it synthesises from the mouse; the mouse without a button down moves nothing,
//   as a finger that is not touching.
// - Pointer positions are whole window pixels, origin top-left.
// - Arrow keys, Space, W A S D, Enter and Escape (and the Android back key, as Escape)
//   are keys; an OS key repeat is not a new press.
// - Gamepads are pad events of their slot: each pad takes the lowest free slot when it
//   connects (or when it is first heard from), and keeps it until it is unplugged. The
//   d-pad and the left stick hold the arrows and the south button holds Space. The stick
//   holds the arrow of its dominant axis once that raw axis leaves the dead zone. A pad's
//   key is down while its d-pad, stick or button holds it, so its two parts never make two
//   presses (the keyboard and the pads are merged by the input state); a pad that is
//   unplugged lets go of everything it held.
// - A window size change is a resize.
class SdlInputTranslator {
 public:
  SdlInputTranslator(int windowWidth, int windowHeight)
      : _windowWidth(windowWidth), _windowHeight(windowHeight) {}
  ~SdlInputTranslator();
  SdlInputTranslator(const SdlInputTranslator&) = delete;
  SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;

  // Returns whether the event was input (consumed); the caller handles everything else
  // (quit, F11, every window event: a size change is passed on as a resize and also
  // returned unconsumed).
  bool Translate(const SDL_Event& event, InputSink& sink);

  // Raw axis units (of ±32767) inside which the stick counts as centred.
  int deadZone = 8000;

 private:
  enum Part { kDpad = 0, kStick, kButton };

  // The slot of a pad, taking the lowest free one for a pad not seen before.
  int SlotOf(SDL_JoystickID pad);
  void Hold(Key key, SDL_JoystickID pad, Part part, bool down, InputSink& sink);
  void ReleaseAll(SDL_JoystickID pad, InputSink& sink);
  void Stick(SDL_JoystickID pad, InputSink& sink);
  void PointerDown(int64_t contact, Vector2 position, InputSink& sink);
  void PointerMove(int64_t contact, Vector2 position, InputSink& sink);
  void PointerUp(int64_t contact, Vector2 position, InputSink& sink);
  Vector2 FingerPosition(float x, float y) const;

  int _windowWidth;
  int _windowHeight;
  // Which parts of which pad hold a key.
  std::map<std::pair<SDL_JoystickID, int>, std::set<int>> _holders;
  std::map<SDL_JoystickID, int> _slots;
  std::map<SDL_JoystickID, std::pair<int, int>> _stickAxes;  // raw x, y per pad
  std::map<SDL_JoystickID, int> _stickKey;                   // the arrow the stick holds, -1 none
  std::map<SDL_JoystickID, SDL_GameController*> _pads;
  std::map<int64_t, int> _contacts;  // contact → pointer id
};

}  // namespace tb

#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/vector2.h"

namespace tb {

class GameObject;

enum class Ease : uint8_t { Linear, OutBack };
enum class LoopType : uint8_t { Restart, Yoyo };

// A weak reference to one tween, with chainable settings. Settings take effect if made
// before the tween's first advance (in the same frame as its creation); reads as inactive
// once it completed or was killed.
//
// Rules:
// - A tween advances in the frame it is created, in the tween phase: a 0.1 s tween
//   created in frame work of frame N completes in frame N + 5.
// - The start value is read at the first advance; relative mode adds the given value to it.
// - Scaled tweens run on the scaled frame time (stop at time scale 0); unscaled ones on
//   the 1/60 s frame.
// - On completion the exact end value is written, then OnComplete runs (once, after the
//   last loop). Killing never runs it unless asked to complete.
// - A tween whose target object is destroyed dies quietly; one on an object switched off
//   keeps running.
class Tween {
 public:
  Tween() = default;
  Tween& SetEase(Ease ease);
  Tween& SetRelative(bool relative = true);
  // loops: total runs, -1 forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetUnscaled(bool unscaled = true);
  Tween& OnComplete(std::function<void()> fn);
  void Kill(bool complete = false);
  void Pause();
  void Play();
  bool IsActive() const;
  bool IsPlaying() const;

 private:
  friend class TweenManager;
  Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
  uint32_t _index = 0;
  uint32_t _generation = 0;  // 0: no tween
};

// Position (world), local position, local scale.
Tween DoMove(GameObject& target, Vector3 end, float duration);
Tween DoLocalMove(GameObject& target, Vector3 end, float duration);
Tween DoScale(GameObject& target, Vector3 end, float duration);
// Values the engine does not own (a sprite's colour, a canvas alpha), reached through a
// getter and a setter; `target` is the object they belong to (kill, pause and lifetime).
Tween DoColor(GameObject& target, std::function<Color()> get, std::function<void(Color)> set,
              Color end, float duration);
Tween DoFloat(GameObject& target, std::function<float()> get, std::function<void(float)> set,
              float end, float duration);

// All tweens of an object. Return how many were affected.
int KillTweens(GameObject& target, bool complete = false);
int PauseTweens(GameObject& target);
int PlayTweens(GameObject& target);

}  // namespace tb

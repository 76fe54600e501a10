/*
 * Declares the store behind the tween handles: a Spec says what to animate, and an Entry adds its
 * settings and progress. Entries sit in reusable slots, while a separate index list holds the
 * order in which they advance. Entry pointers from Find last only until the next Create, which may
 * reallocate the vector.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/engine_object.h"
#include "engine/math/vector2.h"
#include "engine/tween/tween.h"

namespace tb {

// Every running tween, advanced once a frame in creation order (rules on Tween).
class TweenManager {
 public:
  // The current engine's.
  static TweenManager& Current();

  enum class Kind : uint8_t { Move, LocalMove, Scale, Color, Float };
  struct Spec {
    Kind kind = Kind::Move;
    ObjectId target = kNoObject;
    Vector3 endVector;
    Color endColor;
    float endFloat = 0;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    float duration = 0;
  };

  Tween Create(Spec spec);
  void Advance(int64_t scaledTicks, int64_t unscaledTicks);
  int ForTarget(ObjectId target, int action, bool complete);  // 0 kill, 1 pause, 2 play
  size_t ActiveCount() const;

  // Tween's own operations.
  struct Entry;
  Entry* Find(const Tween& tween);
  void Kill(Entry& entry, bool complete);

  struct Entry {
    Spec spec;
    // Must match the handle's; raised each time the slot is freed.
    uint32_t generation = 1;
    bool inUse = false;
    // Finished or killed, but still listed until Compact.
    bool dead = false;
    bool paused = false;
    bool begun = false;
    bool relative = false;
    bool unscaled = false;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    int loopsDone = 0;
    int64_t durationTicks = 0;
    // Ticks into the current run, not since the start.
    int64_t elapsed = 0;
    Vector3 startVector, toVector;
    Color startColor, toColor;
    float startFloat = 0, toFloat = 0;
    std::function<void()> onComplete;
  };

 private:
  void Begin(Entry& e);
  void Apply(Entry& e, float t);
  void Compact();

  std::vector<Entry> _entries;
  // Slot indexes in creation order, which reuse of slots would otherwise lose.
  std::vector<uint32_t> _order;
  std::vector<uint32_t> _free;
  bool _advancing = false;
};

}  // namespace tb

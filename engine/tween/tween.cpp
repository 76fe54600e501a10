/*
 * Animates a game object's transform, or a colour or number behind a getter and setter, from a
 * start value to an end value. The Do functions fill a Spec and Create gives it a slot; the
 * returned handle finds that slot again by index and generation. Advance walks the tweens in
 * creation order, reads start values through Begin on the first visit, writes the current value
 * through Apply and then runs completions. Finished and killed tweens are only marked dead;
 * Compact later frees their slots.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/time/clock.h"
#include "engine/tween/tween_manager.h"

namespace tb {

namespace {

TweenManager& Manager() {
  return TweenManager::Current();
}

// OutBack overshoots before it settles: t = 0 gives 0, t = 0.5 gives about 1.088 and t = 1 gives
// 1. Callers must therefore accept values beyond the end value.
float Eased(Ease ease, float t) {
  switch (ease) {
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f;
      constexpr float c3 = c1 + 1;
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::Linear:
      break;
  }
  return t;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

GameObject* Target(const TweenManager::Entry& e) {
  return static_cast<GameObject*>(ResolveObject(e.spec.target));
}

// The raw progress at which the last loop ends: a yoyo with an even number of runs ends
// where it began.
float FinalProgress(const TweenManager::Entry& e) {
  // Two yoyo runs end at 0 and three at 1; an endless yoyo, with negative loops, counts as ending
  // at 1 when it is killed with completion.
  return e.loopType == LoopType::Yoyo && e.loops > 0 && (e.loops - 1) % 2 == 1 ? 0.0f : 1.0f;
}

}  // namespace

// Reuses the most recently freed slot if there is one. The slot's generation outlives the reset,
// since it is what tells the new handle from older ones to the same slot.
Tween TweenManager::Create(Spec spec) {
  uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<uint32_t>(_entries.size());
    _entries.emplace_back();
  }
  Entry& e = _entries[index];
  uint32_t generation = e.generation;
  e = Entry{};
  e.generation = generation;
  e.durationTicks = std::max<int64_t>(0, SecondsToTicks(spec.duration));
  e.spec = std::move(spec);
  e.inUse = true;
  _order.push_back(index);
  return Tween(index, generation);
}

// Dead entries stay in use until Compact, so both flags are tested. A default handle has
// generation 0, which no slot carries, and a null result makes the setters on a stale handle do
// nothing.
TweenManager::Entry* TweenManager::Find(const Tween& tween) {
  if (tween._generation == 0 || tween._index >= _entries.size()) return nullptr;
  Entry& e = _entries[tween._index];
  return e.inUse && !e.dead && e.generation == tween._generation ? &e : nullptr;
}

// Fixes the start and end values once. The target must still resolve, because the transform kinds
// dereference it; both callers check that first.
void TweenManager::Begin(Entry& e) {
  e.begun = true;
  GameObject* target = Target(e);
  const Spec& s = e.spec;
  switch (s.kind) {
    case Kind::Move:
      e.startVector = target->Position();
      break;
    case Kind::LocalMove:
      e.startVector = target->LocalPosition();
      break;
    case Kind::Scale:
      e.startVector = target->LocalScale();
      break;
    case Kind::Color:
      if (s.getColor) GuardedCall("tween getter", [&] { e.startColor = s.getColor(); });
      break;
    case Kind::Float:
      if (s.getFloat) GuardedCall("tween getter", [&] { e.startFloat = s.getFloat(); });
      break;
  }
  // With a start of 3 and a given value of 2, a relative tween ends at 5 and an absolute one at 2.
  e.toVector = e.relative ? e.startVector + s.endVector : s.endVector;
  Color c = s.endColor;
  e.toColor = e.relative ? Color{e.startColor.r + c.r, e.startColor.g + c.g, e.startColor.b + c.b,
                                 e.startColor.a + c.a}
                         : c;
  e.toFloat = e.relative ? e.startFloat + s.endFloat : s.endFloat;
}

// Takes raw progress and eases it here, so a yoyo's way back follows the same curve in reverse.
void TweenManager::Apply(Entry& e, float t) {
  GameObject* target = Target(e);
  if (!target) return;
  // The ends are written exactly, so a chain of steps stays where it was meant to be.
  bool atEnd = t >= 1;
  bool atStart = t <= 0;
  float k = Eased(e.ease, t);
  const Spec& s = e.spec;
  switch (s.kind) {
    case Kind::Move:
    case Kind::LocalMove:
    case Kind::Scale: {
      Vector3 v = atEnd ? e.toVector : atStart ? e.startVector : Lerp(e.startVector, e.toVector, k);
      if (s.kind == Kind::Move) {
        target->SetPosition(v);
      } else if (s.kind == Kind::LocalMove) {
        target->SetLocalPosition(v);
      } else {
        target->SetLocalScale(v);
      }
      break;
    }
    case Kind::Color: {
      Color c = atEnd ? e.toColor : atStart ? e.startColor : Lerp(e.startColor, e.toColor, k);
      if (s.setColor) GuardedCall("tween setter", [&] { s.setColor(c); });
      break;
    }
    case Kind::Float: {
      float f = atEnd     ? e.toFloat
                : atStart ? e.startFloat
                          : e.startFloat + (e.toFloat - e.startFloat) * k;
      if (s.setFloat) GuardedCall("tween setter", [&] { s.setFloat(f); });
      break;
    }
  }
}

// Visits tweens by index and reads the size of _order afresh each time, as callbacks may append to
// it. A nested call leaves the clean-up to the outermost one, since Compact would shift _order
// under the outer loop.
void TweenManager::Advance(int64_t scaledTicks, int64_t unscaledTicks) {
  bool outer = !_advancing;
  _advancing = true;
  // Tweens created by completion actions join this same pass.
  for (size_t i = 0; i < _order.size(); ++i) {
    uint32_t index = _order[i];
    std::function<void()> completion;
    {
      Entry& e = _entries[index];
      if (e.dead || e.paused) continue;
      if (!Target(e)) {
        e.dead = true;
        continue;
      }
      // Waiting until now lets the settings chained after creation count, and lets a tween start
      // from where earlier ones left the object.
      if (!e.begun) Begin(e);
      e.elapsed += e.unscaled ? unscaledTicks : scaledTicks;
      bool finished = false;
      // One long frame can finish several runs: with duration 10, elapsed 25 and three loops, two
      // runs are counted and 5 ticks remain, giving t = 0.5 in the third. The remainder is carried
      // over so that loops do not drift.
      while (e.durationTicks == 0 || e.elapsed >= e.durationTicks) {
        ++e.loopsDone;
        // Negative loops never meet the first test. A zero duration finishes at once whatever the
        // loop count, as subtracting it would never end the while loop.
        if ((e.loops >= 0 && e.loopsDone >= e.loops) || e.durationTicks == 0) {
          finished = true;
          break;
        }
        e.elapsed -= e.durationTicks;
      }
      if (finished) {
        Apply(_entries[index], FinalProgress(_entries[index]));
        Entry& done = _entries[index];
        // Marked dead before the completion runs, so inside it the tween's own handle already
        // reads as inactive.
        done.dead = true;
        completion = std::move(done.onComplete);
      } else {
        float t = static_cast<float>(e.elapsed) / static_cast<float>(e.durationTicks);
        // Odd runs go backwards: 0.3 of the way through the second run gives t = 0.7.
        if (e.loopType == LoopType::Yoyo && e.loopsDone % 2 == 1) t = 1 - t;
        Apply(e, t);
      }
    }
    // Runs from a local, outside the block that holds the entry reference, because the action may
    // create tweens and so move the entries.
    if (completion) GuardedCall("tween completion", completion);
  }
  if (outer) {
    _advancing = false;
    Compact();
  }
}

// Without complete this only marks the entry, leaving the object at its current value. With it,
// the value the last loop would end on is written first and then the completion runs.
void TweenManager::Kill(Entry& entry, bool complete) {
  if (entry.dead) return;
  if (!complete) {
    entry.dead = true;
    return;
  }
  // A tween killed before its first advance has no computed end yet, and Apply would write the
  // default one.
  if (!entry.begun && Target(entry)) Begin(entry);
  Apply(entry, FinalProgress(entry));
  entry.dead = true;
  std::function<void()> completion = std::move(entry.onComplete);
  if (completion) GuardedCall("tween completion", completion);
}

int TweenManager::ForTarget(ObjectId target, int action, bool complete) {
  int count = 0;
  for (size_t i = 0; i < _order.size(); ++i) {
    Entry& e = _entries[_order[i]];
    if (e.dead || e.spec.target != target) continue;
    ++count;
    if (action == 0) {
      // Looked up again by index for each tween, as an earlier completion may have grown _entries.
      Kill(_entries[_order[i]], complete);
    } else {
      e.paused = action == 1;
    }
  }
  // During an advance the dead entries wait for the Compact at the end of that pass.
  if (!_advancing) Compact();
  return count;
}

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (uint32_t index : _order) n += _entries[index].dead ? 0 : 1;
  return n;
}

// Closes the gaps in _order while keeping creation order, and resets each dead slot for reuse.
// Raising the generation makes every old handle to it fail in Find.
void TweenManager::Compact() {
  size_t out = 0;
  for (uint32_t index : _order) {
    Entry& e = _entries[index];
    if (e.dead) {
      uint32_t generation = e.generation + 1;
      e = Entry{};
      // Generation 0 is kept for empty handles, so a counter that wraps goes on at 1.
      e.generation = generation == 0 ? 1 : generation;
      _free.push_back(index);
    } else {
      _order[out++] = index;
    }
  }
  _order.resize(out);
}

// ---- Tween ----

Tween& Tween::SetEase(Ease ease) {
  if (auto* e = Manager().Find(*this)) e->ease = ease;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  // Refused once begun, because Begin has already worked the flag into the end value.
  if (auto* e = Manager().Find(*this); e && !e->begun) e->relative = relative;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* e = Manager().Find(*this)) {
    e->loops = loops == 0 ? 1 : loops;
    e->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
  if (auto* e = Manager().Find(*this)) e->unscaled = unscaled;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto* e = Manager().Find(*this)) e->onComplete = std::move(fn);
  return *this;
}
void Tween::Kill(bool complete) {
  if (auto* e = Manager().Find(*this)) Manager().Kill(*e, complete);
}
void Tween::Pause() {
  if (auto* e = Manager().Find(*this)) e->paused = true;
}
void Tween::Play() {
  if (auto* e = Manager().Find(*this)) e->paused = false;
}
namespace {
// Null once the engine is gone: a tween handle may outlive it.
TweenManager* ManagerOrNull() {
  EngineCore* engine = EngineCore::CurrentOrNull();
  return engine ? engine->Find<TweenManager>() : nullptr;
}
}  // namespace

bool Tween::IsActive() const {
  TweenManager* manager = ManagerOrNull();
  return manager && manager->Find(*this) != nullptr;
}
bool Tween::IsPlaying() const {
  TweenManager* manager = ManagerOrNull();
  auto* e = manager ? manager->Find(*this) : nullptr;
  return e && !e->paused;
}

// ---- factories ----

namespace {
TweenManager::Spec SpecFor(TweenManager::Kind kind, GameObject& target, float duration) {
  TweenManager::Spec spec;
  spec.kind = kind;
  spec.target = target.Id();
  spec.duration = duration;
  return spec;
}
Tween Make(TweenManager::Kind kind, GameObject& target, Vector3 end, float duration) {
  TweenManager::Spec spec = SpecFor(kind, target, duration);
  spec.endVector = end;
  return Manager().Create(std::move(spec));
}
}  // namespace

Tween DoMove(GameObject& target, Vector3 end, float duration) {
  return Make(TweenManager::Kind::Move, target, end, duration);
}
Tween DoLocalMove(GameObject& target, Vector3 end, float duration) {
  return Make(TweenManager::Kind::LocalMove, target, end, duration);
}
Tween DoScale(GameObject& target, Vector3 end, float duration) {
  return Make(TweenManager::Kind::Scale, target, end, duration);
}
Tween DoColor(GameObject& target, std::function<Color()> get, std::function<void(Color)> set,
              Color end, float duration) {
  TweenManager::Spec spec = SpecFor(TweenManager::Kind::Color, target, duration);
  spec.endColor = end;
  spec.getColor = std::move(get);
  spec.setColor = std::move(set);
  return Manager().Create(std::move(spec));
}
Tween DoFloat(GameObject& target, std::function<float()> get, std::function<void(float)> set,
              float end, float duration) {
  TweenManager::Spec spec = SpecFor(TweenManager::Kind::Float, target, duration);
  spec.endFloat = end;
  spec.getFloat = std::move(get);
  spec.setFloat = std::move(set);
  return Manager().Create(std::move(spec));
}

int KillTweens(GameObject& target, bool complete) {
  return Manager().ForTarget(target.Id(), 0, complete);
}
int PauseTweens(GameObject& target) {
  return Manager().ForTarget(target.Id(), 1, false);
}
int PlayTweens(GameObject& target) {
  return Manager().ForTarget(target.Id(), 2, false);
}

TweenManager& TweenManager::Current() {
  return *EngineCore::Current().Find<TweenManager>();
}

}  // namespace tb

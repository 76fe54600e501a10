/*
 * Keeps named timers in one flat list and fires those whose due time has come. Schedule appends,
 * the cancel calls mark entries dead, and RunDue collects the due indexes, sorts them, makes the
 * calls and finally removes the dead. Because entries are erased only in Compact, after the calls,
 * an index stays valid while callbacks schedule or cancel.
 */
#include "engine/time/scene/timer_queue.h"

#include <algorithm>

#include "engine/core/guarded_call.h"

namespace tb {

void TimerQueue::Schedule(ObjectId owner, std::string name, int64_t due, int64_t interval,
                          std::function<void()> fn) {
  _entries.push_back({due, _nextSeq++, owner, std::move(name), interval, std::move(fn)});
}

void TimerQueue::Cancel(ObjectId owner, std::string_view name) {
  for (auto& e : _entries) {
    if (e.owner == owner && e.name == name) e.dead = true;
  }
}

void TimerQueue::CancelAll(ObjectId owner) {
  for (auto& e : _entries) {
    if (e.owner == owner) e.dead = true;
  }
}

bool TimerQueue::IsPending(ObjectId owner, std::string_view name) const {
  for (const auto& e : _entries) {
    if (!e.dead && e.owner == owner && e.name == name) return true;
  }
  return false;
}

void TimerQueue::RunDue(int64_t now) {
  if (_running) return;
  _running = true;
  uint64_t limit = _nextSeq;
  _due.clear();
  for (size_t i = 0; i < _entries.size(); ++i) {
    const Entry& e = _entries[i];
    if (!e.dead && e.due <= now && e.seq < limit) _due.push_back(i);
  }
  std::sort(_due.begin(), _due.end(), [this](size_t a, size_t b) {
    const Entry& x = _entries[a];
    const Entry& y = _entries[b];
    return x.due != y.due ? x.due < y.due : x.seq < y.seq;
  });
  for (size_t index : _due) {
    Entry& e = _entries[index];
    // An earlier callback in this same pass may have cancelled this timer.
    if (e.dead) continue;
    if (!ResolveObject(e.owner)) {
      e.dead = true;
      continue;
    }
    if (e.interval <= 0) e.dead = true;  // a one-shot is no longer pending inside its call
    // The callback may schedule (growing the list) or cancel; keep it alive by moving it
    // out, and look the entry up again by index afterwards.
    std::function<void()> fn = std::move(e.fn);
    GuardedCall("timer", fn);
    Entry& after = _entries[index];
    if (!after.dead) {
      // Counts from the old due time, not from now: due 100 with interval 50, run at 260, becomes
      // 150, so it fires again in the next pass.
      after.due += after.interval;
      after.fn = std::move(fn);
    }
  }
  _running = false;
  Compact();
}

void TimerQueue::Compact() {
  std::erase_if(_entries, [](const Entry& e) { return e.dead; });
}

}  // namespace tb

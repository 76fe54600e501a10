#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_object.h"

namespace tb {

// The named timers of every behaviour (rules on Behaviour). Few enough that a flat list
// scanned once a frame is cheapest; due timers run in (due time, scheduling) order.
class TimerQueue {
 public:
  // The current engine's.
  static TimerQueue& Current();

  void Schedule(ObjectId owner, std::string name, int64_t due, int64_t interval,
                std::function<void()> fn);
  void Cancel(ObjectId owner, std::string_view name);
  void CancelAll(ObjectId owner);
  bool IsPending(ObjectId owner, std::string_view name) const;
  // Runs every timer due at `now` that was scheduled before this call.
  void RunDue(int64_t now);
  size_t Size() const { return _entries.size(); }

 private:
  struct Entry {
    int64_t due;
    uint64_t seq;
    ObjectId owner;
    std::string name;
    int64_t interval;  // 0: once
    std::function<void()> fn;
    bool dead = false;
  };
  void Compact();

  std::vector<Entry> _entries;
  std::vector<size_t> _due;
  uint64_t _nextSeq = 1;
  bool _running = false;
};

}  // namespace tb

#pragma once

#include <cstdint>
#include <vector>

#include "engine/time/scene/sequence.h"

namespace tb {

class TimedBehaviour;

// Runs every started Sequence (rules on Sequence), in start order.
class SequenceScheduler {
 public:
  // The current engine's.
  static SequenceScheduler& Current();

  SequenceScheduler() = default;
  SequenceScheduler(const SequenceScheduler&) = delete;
  ~SequenceScheduler();

  void Start(TimedBehaviour& owner, Sequence sequence);
  // Resumes the sequences waiting for `kind` whose wait began before phase `serial`.
  void Resume(SequenceWait kind, uint64_t serial, int64_t nowTicks);
  void StopOwner(ObjectId owner);
  // Frees the frames of finished and stopped sequences that are not executing.
  void Collect();
  size_t Size() const { return _list.size(); }

 private:
  std::vector<Sequence::Handle> _list;
  int _resuming = 0;
};

}  // namespace tb

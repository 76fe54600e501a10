#pragma once

#include <cstdint>
#include <vector>

namespace tb {

// Identity of a scene object or component: the slot index in the low 32 bits and a
// generation in the high 32 bits. Generations come from one counter shared by every
// engine of the process, so an id never matches a newer object in a reused slot, not
// even one of a later engine. 0 means "none".
using ObjectId = uint64_t;
inline constexpr ObjectId kNoObject = 0;

// Base of everything a Handle can point at: game objects and components.
class EngineObject {
 public:
  virtual ~EngineObject() = default;
  ObjectId Id() const { return _id; }

 protected:
  EngineObject() = default;
  // A copy is a new object: it gets its own identity when the engine registers it.
  EngineObject(const EngineObject&) {}
  EngineObject& operator=(const EngineObject&) = delete;

 private:
  friend class EngineCore;
  ObjectId _id = kNoObject;
};

struct ObjectSlot {
  EngineObject* object = nullptr;
  uint32_t generation = 0;  // 0 while free or marked
};

namespace detail {
// The slot table of the current engine (set by EngineCore), read by every handle.
inline const std::vector<ObjectSlot>* currentSlots = nullptr;
}  // namespace detail

// The live object behind `id`, or nullptr when it was destroyed (from the moment Destroy
// marks it), never existed, or belongs to an engine that is gone.
inline EngineObject* ResolveObject(ObjectId id) {
  const std::vector<ObjectSlot>* slots = detail::currentSlots;
  uint32_t generation = static_cast<uint32_t>(id >> 32);
  uint32_t index = static_cast<uint32_t>(id);
  if (!slots || generation == 0 || index >= slots->size()) return nullptr;
  const ObjectSlot& slot = (*slots)[index];
  return slot.generation == generation ? slot.object : nullptr;
}

}  // namespace tb

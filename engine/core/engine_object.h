#pragma once

#include <cstdint>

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
  friend class Engine;
  ObjectId _id = kNoObject;
};

// The live object behind `id`, or nullptr when it was destroyed (from the moment Destroy
// marks it), never existed, or belongs to an engine that is gone.
EngineObject* ResolveObject(ObjectId id);

}  // namespace tb

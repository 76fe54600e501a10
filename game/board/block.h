#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tb {

class SpriteRenderer;

// One board block: a brick quarter, a stone, water or tree square, or a castle-ring stone.
// Its look is the sprite on its object. A plain component: a board holds thousands of
// blocks and none of them has per-frame work.
class Block : public Component {
 public:
  int Id = 0;
  int Row = 0;
  int Coll = 0;

  // Tag `pre`, name pre + "[row,coll]", and the picture of tile code `id` (ImgsBlock[id - 1]
  // of the battle controller; none when the list has no such entry).
  void Init(int id, int row, int coll, const std::string& pre);
  // Switches on the grid blocks of the square anchored here (the bricks under a ring stone),
  // skipping empty grid entries.
  void Reset();
  // The block's sprite (none on a bare block).
  SpriteRenderer* Sprite() const;
};

// Block's tile code is called Id, which hides the engine's identity Id(); its handle
// reaches the identity through the base.
template <>
class Handle<Block> {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}                      // NOLINT(google-explicit-constructor)
  Handle(Block* object) : _id(IdOf(object)) {}   // NOLINT
  Handle(Block& object) : _id(IdOf(&object)) {}  // NOLINT

  Block* Get() const { return static_cast<Block*>(static_cast<Component*>(ResolveObject(_id))); }
  Block* operator->() const { return Get(); }
  Block& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  ObjectId Id() const { return _id; }
  void Reset() { _id = kNoObject; }

  bool operator==(const Handle& other) const { return _id == other._id; }
  bool operator==(const Block* object) const { return _id == IdOf(object); }

 private:
  static ObjectId IdOf(const Block* object) {
    return object ? static_cast<const EngineObject*>(object)->Id() : kNoObject;
  }
  friend class RefVisitor;
  ObjectId _id = kNoObject;
};

struct PosInfor {
  int Row = 0;
  int Coll = 0;
  int Id = 0;
};

}  // namespace tb

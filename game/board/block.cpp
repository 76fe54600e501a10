/*
 * Dresses a block from its tile code and switches a 2 x 2 square of grid blocks back on; the Row
 * and Coll that Init stores anchor that square for Reset.
 */
#include "game/board/block.h"

#include "engine/core/game_object.h"
#include "engine/render/scene/sprite_renderer.h"
#include "game/battle/manager_controller.h"

namespace tb {

void Block::Init(int id, int row, int coll, const std::string& pre) {
  GameObject& o = Owner();
  o.SetTag(pre);
  Row = row;
  Id = id;
  Coll = coll;
  std::string name;
  name.reserve(pre.size() + 10);
  name += pre;
  name += '[';
  name += std::to_string(row);
  name += ',';
  name += std::to_string(coll);
  name += ']';
  o.SetName(std::move(name));
  SpriteRenderer* sprite = Sprite();
  // A block without a sprite still keeps its tag, place and name.
  if (!sprite) return;
  ManagerController* controller = ManagerController::Instance.Get();
  const auto* pictures = controller ? &controller->ImgsBlock : nullptr;
  // Code 1 takes entry 0; testing id >= 1 first keeps 0 and negatives from the unsigned cast.
  if (pictures && id >= 1 && static_cast<size_t>(id) <= pictures->size()) {
    sprite->SetPicture((*pictures)[id - 1]);
  } else {
    sprite->SetPicture("");
  }
}

void Block::Reset() {
  ManagerController* controller = ManagerController::Instance.Get();
  if (!controller) return;
  // Anchor (4, 6) covers (4, 6), (4, 7), (5, 7) and (5, 6).
  const int cells[4][2] = {{Row, Coll}, {Row, Coll + 1}, {Row + 1, Coll + 1}, {Row + 1, Coll}};
  for (const auto& cell : cells) {
    Block* block = controller->BlockAt(cell[0], cell[1]);
    // Active blocks are passed over, so the controller hears only of real changes.
    if (!block || block->Owner().ActiveSelf()) continue;
    block->Owner().SetActive(true);
    controller->NoteBlockChanged(*block);
  }
}

SpriteRenderer* Block::Sprite() const {
  return Owner().GetComponent<SpriteRenderer>();
}

}  // namespace tb

#include "game/board/block.h"

// Placeholder bodies; the board work replaces this file.
namespace tb {

void Block::Init(int, int, int, const std::string&) {}
void Block::Reset() {}

}  // namespace tb

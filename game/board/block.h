#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace tb {

// One board block: a brick quarter, a stone, water or tree square, or a castle-ring stone.
class Block : public Behaviour {
 public:
  int Id = 0;
  int Row = 0;
  int Coll = 0;

  void Init(int id, int row, int coll, const std::string& pre);
  // Switches on the grid blocks of the square anchored here (the bricks under a ring stone).
  void Reset();
};

struct PosInfor {
  int Row = 0;
  int Coll = 0;
  int Id = 0;
};

}  // namespace tb

#pragma once

#include "engine/core/behaviour.h"
#include "engine/render/draw_list.h"

namespace tb {

// A layout aid: gives every text beneath its object one font. Nothing in the game calls
// it; scene builders may.
class ChangeFont : public Behaviour {
 public:
  FontStyle font = FontStyle::Regular;

  // Sets `font` on every text of this object and the objects below it that are active.
  void Change();
};

}  // namespace tb

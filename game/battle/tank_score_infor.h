#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tb {

class Text;

// One row of the result board: the points and the count of one enemy kind.
class TankScoreInfor : public Component {
 public:
  Handle<Text> Score;
  Handle<Text> Tank;

  void VisitRefs(RefVisitor& v) override {
    v(Score);
    v(Tank);
  }
};

}  // namespace tb

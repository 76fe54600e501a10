#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace tb {

class ClassWideReset;

// The d-pad picture: one highlight per direction, at most one shown.
class DPadControl : public Behaviour {
 public:
  // The one d-pad of the battle screen, set when it is created.
  static Handle<DPadControl> Instance;

  // One highlight per MoveDirection value, Up (0) to Right (3).
  std::vector<Handle<GameObject>> Directs;
  Handle<GameObject> Current;

  // Shows the highlight of direction `index` instead of the current one; an index with no
  // highlight only hides the current one.
  void Set(int index);
  void Reset();

  void VisitRefs(RefVisitor& v) override {
    v(Directs);
    v(Current);
  }

 protected:
  void Awake() override;

 private:
  static ClassWideReset _reset;
};

}  // namespace tb

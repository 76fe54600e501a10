#pragma once

#include "engine/math/vector2.h"
#include "engine/time/scene/timed_behaviour.h"

namespace tb {

// The floating score label: a copy of the controller's ScoreTemplate, spawned where
// points were won. It shows its number on its object's text mesh and switches itself off
// a second of game time after it appears; it is not recycled, so the pool hands out
// another copy for the next label.
class ScoreView : public TimedBehaviour {
 public:
  static constexpr float kShowSeconds = 1;
  // In front of blocks and trees.
  static constexpr int kSortingOrder = 3;

  void SetInfor(Vector2 pos, int score);
  void Hide();

 protected:
  void Start() override;
  void OnEnable() override;
};

}  // namespace tb

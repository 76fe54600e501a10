#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/time/scene/sequence.h"
#include "engine/time/scene/timed_behaviour.h"

namespace tb {

class TankScoreInfor;
class Text;

// The result board: tallies the destroyed tanks kind by kind with running points, then
// the total. The tallied counts are the controller's Scores. Nothing in the battle flow
// opens it; if it is wired in, Show belongs after the battle has ended.
class GameBoard : public TimedBehaviour {
 public:
  Handle<Text> HiScore;
  Handle<Text> PScore;
  int PlayerScore = 0;
  Handle<Text> State;
  Handle<Text> Total;
  int total = 0;
  Handle<GameObject> GameOver;
  Handle<GameObject> Win;
  // One row per enemy kind, in kind order.
  std::vector<Handle<TankScoreInfor>> Tanks;
  int index = 0;
  int count = 0;
  // What the board shows; hidden until Show opens it (the board's own object stays on
  // so that its routine and timers can run).
  Handle<GameObject> Panel;

  static constexpr int kKinds = 4;
  static constexpr int kPointsPerGift = 500;

  Sequence Show();
  void Repeat();
  void ShowTotal();
  void ButtonNext();
  void ButtonReplay();
  void ButtonMenu();

  void VisitRefs(RefVisitor& v) override;
};

}  // namespace tb

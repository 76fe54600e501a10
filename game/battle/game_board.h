#pragma once

#include <array>
#include <vector>

#include "engine/core/handle.h"
#include "engine/time/scene/sequence.h"
#include "engine/time/scene/timed_behaviour.h"
#include "engine/ui/pointer_handlers.h"

namespace tb {

class TankScoreInfor;
class Text;

// The result board: tallies the tanks each player destroyed, kind by kind with running
// points, then the power-ups and the totals. The counts are the battle's real kills
// (Player::Kills), one column per player.
//
// Standalone (Show) it is its own panel, opened 3 s after it is started, with its own
// buttons. Inside the end panels of the battle (StartTally, `Embedded`) it counts up on
// the real clock while the panel stands, so it runs under a stopped game too, and a tap
// on the panel or Space, Enter or a gamepad's south button skips to the totals.
class GameBoard : public TimedBehaviour, public PointerDownHandler {
 public:
  Handle<Text> HiScore;
  Handle<Text> PScore;
  int PlayerScore = 0;
  Handle<Text> State;
  Handle<Text> Total;
  int total = 0;
  Handle<GameObject> GameOver;
  Handle<GameObject> Win;
  // One row per enemy kind, in kind order: player one's, and player two's (two players).
  std::vector<Handle<TankScoreInfor>> Tanks;
  std::vector<Handle<TankScoreInfor>> Tanks2;
  // Per player: the power-ups collected (count, points) and the totals (tanks, points).
  std::array<Handle<TankScoreInfor>, 2> Gifts;
  std::array<Handle<TankScoreInfor>, 2> Totals;
  int index = 0;
  int count = 0;
  // What the board shows; hidden until Show opens it (the board's own object stays on
  // so that its routine and timers can run).
  Handle<GameObject> Panel;
  bool Embedded = false;

  static constexpr int kKinds = 4;
  static constexpr int kPointsPerGift = 500;
  static constexpr float kFirstStep = 0.5f;
  static constexpr float kStep = 0.05f;

  Sequence Show();
  void Repeat();
  void ShowTotal();
  void ButtonNext();
  void ButtonReplay();
  void ButtonMenu();
  // The embedded tally, from its first row.
  void StartTally();
  // Straight to the totals.
  void Skip();
  bool Tallying() const { return _tallying; }
  // Points of one player's column so far.
  int ColumnPoints(int player) const { return _points[player == 1 ? 1 : 0]; }

  void OnPointerDown(const PointerEventData& data) override;
  void VisitRefs(RefVisitor& v) override;

 protected:
  void Update() override;

 private:
  void Reset();
  void Finish();
  bool _tallying = false;
  bool _quiet = false;
  float _wait = 0;
  std::array<int, 2> _points{};
};

}  // namespace tb

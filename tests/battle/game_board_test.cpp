/*
 * Checks the result board's timeline and what it leaves in the preferences. The fixture builds the
 * battle UI, finds the board in it and gives the tank fixed kills. A test then opens the board as
 * a running sequence and advances the engine at 60 frames a second, reading labels, log and
 * preferences at chosen frames. The last test skips the sequence and calls the next button's
 * handler directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/battle/game_board.h"
#include "game/battle/tank_score_infor.h"
#include "tests/support/battle_ui_fixture.h"

namespace tb {
namespace {

class ResultBoardTest : public testing::BattleUiTest {
 protected:
  ResultBoardTest() {
    Build();
    board = canvas->Owner().GetComponentInChildren<GameBoard>();
    // Shown beforehand so that the opening can be seen to hide it.
    controller->GameOverAni->SetActive(true);
    // The tallies count what the tank destroyed.
    tank->Kills = {12, 10, 10, 15};
  }

  void Open() { board->StartSequence(board->Show()); }
  // The counted texts are the kill numbers given to the tank, so a change to Kills needs the same
  // change here. The two tens share one text.
  int TallyLines() const {
    int lines = 0;
    for (const LogLine& line : Log::Lines()) {
      if (line.level == LogLevel::Info &&
          (line.text == "12" || line.text == "10" || line.text == "15")) {
        ++lines;
      }
    }
    return lines;
  }
  std::string Row(int kind) const {
    const TankScoreInfor& row = *board->Tanks[static_cast<size_t>(kind)];
    return row.Tank->text + " " + row.Score->text;
  }

  GameBoard* board = nullptr;
};

TEST_F(ResultBoardTest, TalliesFiftyOneStepsAndTheTotalThreeAndAHalfSecondsAfterOpening) {
  ASSERT_NE(board, nullptr);
  prefs().SetState(12);
  tank->numGiftCollect = 3;
  Open();
  engine.RunFrames(179);
  EXPECT_FALSE(board->Panel->ActiveSelf());
  engine.Frame();  // 3 s
  EXPECT_TRUE(board->Panel->ActiveSelf());
  EXPECT_FALSE(controller->GameOverAni->ActiveSelf());
  EXPECT_TRUE(board->GameOver->ActiveSelf());
  EXPECT_FALSE(board->Win->ActiveSelf());
  EXPECT_EQ(board->State->text, "STATE 12");
  EXPECT_EQ(board->HiScore->text, "0");

  engine.RunFrames(29);
  EXPECT_EQ(TallyLines(), 0);
  engine.Frame();  // 0.5 s after opening: the first step
  EXPECT_EQ(TallyLines(), 1);
  EXPECT_EQ(Row(0), "1 100");
  // 150 frames at 3 a step make 50 more steps, 51 with the first.
  engine.RunFrames(150);  // every 0.05 s up to 3.0 s
  EXPECT_EQ(TallyLines(), 51);
  // Kills give 12 * 100 + 10 * 200 + 10 * 300 + 15 * 400 = 12200. PScore shows that sum alone,
  // while the best score also takes in 500 for each gift.
  EXPECT_EQ(board->PlayerScore, 12200 + 3 * 500);
  EXPECT_EQ(board->total, 47);
  EXPECT_EQ(Row(0), "12 1200");
  EXPECT_EQ(Row(1), "10 2000");
  EXPECT_EQ(Row(2), "10 3000");
  EXPECT_EQ(Row(3), "15 6000");
  EXPECT_EQ(board->PScore->text, "12200");
  EXPECT_EQ(prefs().GetHiScore(), 13700);
  EXPECT_EQ(board->HiScore->text, "13700");

  engine.RunFrames(29);
  EXPECT_EQ(board->Total->text, "");
  EXPECT_EQ(Time::TimeScale(), 1);
  engine.Frame();  // 3.5 s: the total, with the game standing still
  EXPECT_EQ(board->Total->text, "47");
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_EQ(TallyLines(), 51);
}

TEST_F(ResultBoardTest, KeepsAHigherHiScoreAndHeadsAWonBattleWithVictory) {
  // Equal to the score this battle will make, so the tie must leave the stored best unchanged.
  prefs().SetHiScore(13700);
  controller->GameState = ManagerController::kWon;
  tank->numGiftCollect = 3;
  Open();
  engine.RunFrames(60 * 7);
  EXPECT_TRUE(board->Win->ActiveSelf());
  EXPECT_FALSE(board->GameOver->ActiveSelf());
  EXPECT_EQ(board->PlayerScore, 13700);
  EXPECT_EQ(prefs().GetHiScore(), 13700);
  EXPECT_EQ(board->HiScore->text, "13700");
  EXPECT_EQ(board->Total->text, "47");
}

TEST_F(ResultBoardTest, NextGoesOnOrBackToTheMenuAfterTheLastLevel) {
  struct Case {
    int state;
    int after;
    const char* scene;
  };
  // Level 99 is the end: the board stays on it and leaves for the menu, whereas the win panel's
  // next button wraps to 0.
  for (Case c : {Case{5, 6, "GameScene"}, Case{98, 99, "GameScene"}, Case{99, 99, "State"}}) {
    SCOPED_TRACE(c.state);
    Clear();
    Build();
    ManagerController::SetScore(300);
    ManagerController::CanshowAds = false;
    prefs().SetState(c.state);
    canvas->Owner().GetComponentInChildren<GameBoard>()->ButtonNext();
    engine.Frame();
    EXPECT_EQ(SceneName(), c.scene);
    EXPECT_EQ(prefs().GetState(), c.after);
    // The board resets neither the score nor the revival offer.
    EXPECT_EQ(ManagerController::Score(), 300);
    EXPECT_FALSE(ManagerController::CanshowAds);
  }
}

}  // namespace
}  // namespace tb

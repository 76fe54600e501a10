// The result board's tally inside the battle's end panels: the real kills of each player,
// the power-ups and the totals, counted up on the real clock and skipped with a key or a
// tap.
#include <gtest/gtest.h>

#include <string>

#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/battle/game_board.h"
#include "game/battle/game_popup.h"
#include "game/battle/tank_score_infor.h"
#include "tests/support/battle_ui_fixture.h"

namespace tb {
namespace {

class TallyTest : public testing::BattleUiTest {
 protected:
  // Two players when asked: the end panels are built with a column each.
  void BuildFor(int players) {
    prefs().SetPlayers(players);
    Build();
    controller->Players = players;
    if (players == 2) {
      second = &engine.CreateObject("Player2").AddComponent<testing::ProbeTank>();
      second->Index = 1;
      controller->Player2 = second;
    }
  }
  static std::string Cell(const Handle<TankScoreInfor>& row) {
    return row->Tank->text + " " + row->Score->text;
  }
  testing::ProbeTank* second = nullptr;
};

TEST_F(TallyTest, EachColumnCountsItsPlayersRealKillsAndGiftsUnderAStoppedGame) {
  BuildFor(2);
  tank->Kills = {3, 0, 1, 0};
  tank->numGiftCollect = 1;
  second->Kills = {1, 2, 0, 1};
  controller->GameState = 1;
  Time::SetTimeScale(0);  // the tally runs on the real clock
  GamePopup& popup = *controller->GamePopup;
  popup.ShowWin();
  GameBoard& board = *popup.WinTally;
  ASSERT_TRUE(board.Tallying());
  EXPECT_EQ(Cell(board.Tanks[0]), "0 0");
  engine.RunFrames(31);  // 0.5 s: the first step counts one of each column's first kind
  EXPECT_EQ(Cell(board.Tanks[0]), "1 100");
  EXPECT_EQ(Cell(board.Tanks2[0]), "1 100");
  engine.RunFrames(60 * 2);
  ASSERT_FALSE(board.Tallying());
  EXPECT_EQ(Cell(board.Tanks[0]), "3 300");
  EXPECT_EQ(Cell(board.Tanks2[0]), "1 100") << "no kill tallied that never happened";
  EXPECT_EQ(Cell(board.Tanks[1]), "0 0");
  EXPECT_EQ(Cell(board.Tanks2[1]), "2 400");
  EXPECT_EQ(Cell(board.Tanks[2]), "1 300");
  EXPECT_EQ(Cell(board.Tanks2[3]), "1 400");
  EXPECT_EQ(Cell(board.Gifts[0]), "1 500");
  EXPECT_EQ(Cell(board.Gifts[1]), "0 0");
  EXPECT_EQ(Cell(board.Totals[0]), "4 1100");
  EXPECT_EQ(Cell(board.Totals[1]), "4 900");
  EXPECT_EQ(board.total, 8);
  EXPECT_EQ(board.PlayerScore, 2000);
}

TEST_F(TallyTest, AKeyOrATapSkipsToTheTotalsAndTheButtonsStayAsTheyWere) {
  BuildFor(1);
  tank->Kills = {12, 10, 10, 15};
  controller->GameState = 2;
  GamePopup& popup = *controller->GamePopup;
  for (int skipWith = 0; skipWith < 2; ++skipWith) {
    SCOPED_TRACE(skipWith ? "tap" : "key");
    popup.ShowGameover();
    GameBoard& board = *popup.GameoverTally;
    engine.RunFrames(40);
    ASSERT_TRUE(board.Tallying());
    if (skipWith == 0) {
      Key(Key::Enter, true);
      engine.Frame();
      Key(Key::Enter, false);
    } else {
      TapObject(board.Owner());  // the panel, away from its buttons
    }
    engine.Frame();
    EXPECT_FALSE(board.Tallying());
    EXPECT_EQ(Cell(board.Tanks[3]), "15 6000");
    EXPECT_EQ(Cell(board.Totals[0]), "47 12200");
    EXPECT_TRUE(popup.GameoverPopup->FindChild("ButtonRestart")->ActiveSelf());
    EXPECT_EQ(popup.CurrentPopup.Get(), popup.GameoverPopup.Get());
  }
}

}  // namespace
}  // namespace tb

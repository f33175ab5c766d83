// The turn sequence in scripted games on the board screen: a word dragged
// onto the centre and submitted, a rejected move, the exchange and the
// right clicks, "Stop", and the end of the game once the bag is empty.
// Before every press the game must account for all its tiles.
#include "game/core/turns.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/rack.h"
#include "game/core/state.h"
#include "game/core/tileset.h"
#include "platform/cp437/cp437.h"
#include "tests/game/game_fixture.h"
#include "tests/game/play_fixture.h"

namespace lexikulo {
namespace {
using testing::Answer;
using testing::Click;
using testing::Dismiss;
using testing::DragFromSlot;
using testing::ExpectConsistentAtEveryPress;
using testing::Presses;
using testing::PressStop;
using testing::PressWeiter;

int CommittedSquares() {
  int count = 0;
  for (int x = 1; x <= kBoardSize; ++x)
    for (int y = 1; y <= kBoardSize; ++y) count += Game.Committed[x][y] != 0;
  return count;
}

std::string LayHallo() {
  std::string script;
  for (int s = 1; s <= 5; ++s) script += DragFromSlot(s, 5 + s, 8);
  return script;
}

class Turns : public ::testing::Test {
 protected:
  void SetUp() override { testing::UseWords({"HALLO", "BERATUNGEN"}); }
  void TearDown() override { host::Shutdown(); }
};

TEST_F(Turns, AWordOnTheCentreIsScoredAndTheRackRefilled) {
  testing::StartPlay({"ANNA", "BERT"}, LayHallo() + PressWeiter() + PressStop());
  testing::SetRack("HALLOER");
  RunTurns();
  ASSERT_EQ(Presses().size(), 7u);
  const testing::TPress& afterMove = Presses()[6];  // BERT's "Stop"
  EXPECT_EQ(afterMove.Game.CurrentPlayer, 2);
  EXPECT_EQ(afterMove.Game.Scores[1], 18);
  EXPECT_EQ(afterMove.Game.WordLog[1].Word, "HALLO");
  EXPECT_EQ(afterMove.Game.WordLog[1].Points, 18);
  EXPECT_EQ(afterMove.Work.LaidCount, 0);
  EXPECT_EQ(TilesInBag(), 88);
  for (int s = 1; s <= kRackSlots; ++s) EXPECT_EQ(Game.RackFilled[s], 1) << s;
  EXPECT_EQ(CommittedSquares(), 5);
  EXPECT_EQ(Game.Board[8][8], 'L');
  EXPECT_TRUE(Work.GameOver);
  EXPECT_EQ(Game.CurrentPlayer, 1);  // the turn loop moved on after BERT
  ExpectConsistentAtEveryPress();
}

TEST_F(Turns, ARejectedMoveReturnsTheTilesAndKeepsTheTurn) {
  // H and A with a gap: "Ein Buchstabe liegt ohne Verbindung", clicked away.
  testing::StartPlay({"ANNA", "BERT"}, DragFromSlot(1, 7, 8) + DragFromSlot(2, 9, 8) +
                                           PressWeiter() + Dismiss() + PressStop());
  testing::SetRack("HALLOER");
  RunTurns();
  ASSERT_EQ(Presses().size(), 5u);
  const testing::TPress& atStop = Presses()[4];
  EXPECT_EQ(atStop.Game.CurrentPlayer, 1);
  EXPECT_EQ(atStop.Work.LaidCount, 0);
  EXPECT_EQ(atStop.Game.Board[7][8], ' ');
  EXPECT_EQ(atStop.Game.Board[9][8], ' ');
  for (int s = 1; s <= kRackSlots; ++s) EXPECT_EQ(atStop.Game.RackFilled[s], 1) << s;
  EXPECT_EQ(atStop.Game.Scores[1], 0);
  EXPECT_TRUE(atStop.Work.MoveRejected);
  ExpectConsistentAtEveryPress();
}

TEST_F(Turns, OneExchangeATurnAndRightClicksElsewhereDoNothing) {
  testing::StartPlay({"ANNA", "BERT"},
                     Click(510, 251, true)            // slot 3: exchanged
                         + Click(510, 281, true)      // slot 4: not any more
                         + Click(560, 300, true)      // beside the rack: nothing
                         + Click(200, 200, true)      // the board, nothing laid: a pass
                         + DragFromSlot(1, 8, 8)      // BERT lays a tile ...
                         + Click(510, 191, true)      // ... and slot 1 is empty: nothing
                         + Click(510, 221, true)      // slot 2: exchanged
                         + PressStop() + Dismiss());  // the lone H
  testing::SetRack("HALLOER");
  const auto rackAtStart = Game.Rack;
  RunTurns();
  ASSERT_EQ(Presses().size(), 9u);
  const auto& p = Presses();
  EXPECT_NE(p[1].Game.Rack[3], rackAtStart[3]);
  EXPECT_EQ(p[1].Game.InBag[rackAtStart[3]], 1);  // the old tile went back
  EXPECT_FALSE(p[1].Work.ExchangeAllowed);
  EXPECT_EQ(p[2].Game.Rack, p[1].Game.Rack);
  EXPECT_EQ(p[3].Game.Rack, p[1].Game.Rack);
  EXPECT_EQ(p[3].Game.CurrentPlayer, 1);
  EXPECT_EQ(p[4].Game.CurrentPlayer, 2);
  EXPECT_TRUE(p[4].Work.ExchangeAllowed);
  EXPECT_EQ(p[6].Game.Rack, p[4].Game.Rack);
  EXPECT_TRUE(p[6].Work.ExchangeAllowed);
  EXPECT_NE(p[7].Game.Rack[2], p[6].Game.Rack[2]);
  EXPECT_EQ(TilesInBag(), 93);
  ExpectConsistentAtEveryPress();
}

TEST_F(Turns, ARightClickOnTheBoardSubmitsTheLaidTiles) {
  testing::StartPlay({"ANNA", "BERT"}, LayHallo() + Click(100, 300, true, 6000) + PressStop());
  testing::SetRack("HALLOER");
  RunTurns();
  EXPECT_EQ(Game.Scores[1], 18);
  EXPECT_EQ(CommittedSquares(), 5);
  ASSERT_EQ(Presses().size(), 7u);
  EXPECT_EQ(Presses()[6].Game.CurrentPlayer, 2);
  ExpectConsistentAtEveryPress();
}

TEST_F(Turns, StopCommitsTheLaidTilesAndEndsTheGame) {
  testing::StartPlay({"ANNA", "BERT"}, LayHallo() + PressStop());
  testing::SetRack("HALLOER");
  RunTurns();
  EXPECT_TRUE(Work.GameOver);
  EXPECT_TRUE(Work.BagEmpty);
  EXPECT_EQ(Game.Scores[1], 18);
  EXPECT_EQ(CommittedSquares(), 5);
  // "Stop" handed the turn to BERT, the turn loop back to ANNA; "Zurück"
  // steps back once, to BERT, whose turn it is after the committed move.
  EXPECT_EQ(Game.CurrentPlayer, 1);
  ExpectConsistentAtEveryPress();
}

TEST_F(Turns, StopWithARejectedMoveKeepsThePlayer) {
  testing::StartPlay({"ANNA", "BERT"}, DragFromSlot(1, 8, 8) + PressStop() + Dismiss());
  testing::SetRack("HALLOER");
  RunTurns();
  EXPECT_TRUE(Work.GameOver);
  EXPECT_EQ(CommittedSquares(), 0);
  EXPECT_EQ(Game.CurrentPlayer, 2);  // only the turn loop moved on: back to ANNA after "Zurück"
  ExpectConsistentAtEveryPress();
}

TEST_F(Turns, ARightButtonHeldDownPassesOnce) {
  testing::StartPlay({"ANNA", "BERT", "CARL"},
                     "move 200 200\ndown right\nwait 2000\nup right\nwait 500\n" + PressStop());
  RunTurns();
  ASSERT_EQ(Presses().size(), 2u);
  EXPECT_EQ(Presses()[1].Game.CurrentPlayer, 2);
}

// 98 tiles committed (rows 1 to 6 full, BERATUNG on row 8), E and N on the
// rack, the bag empty.
void BoardWithTheBagEmpty() {
  testing::SetRack("EN");
  testing::CommitFromBag(1, 8, false, "BERATUNG");
  for (int y = 1; y <= 6; ++y) {
    for (int x = 1; x <= kBoardSize; ++x) {
      for (int n = 1; n <= kTileCount; ++n) {
        if (Game.InBag[n] == 1) {
          testing::CommitFromBag(x, y, false, cp437::ToUtf8(std::string(1, TileLetter(n))));
          break;
        }
      }
    }
  }
  ASSERT_EQ(TilesInBag(), 0);
  Work.BagEmpty = true;
  SaveRackSnapshot();
}

TEST_F(Turns, WithTheBagEmptyAHumanAndTheComputerPlayOn) {
  testing::UseWords({"HALLO"});  // nothing that the computer could lay
  testing::StartPlay({"ANNA", "COMPUTER"},
                     PressWeiter() + Click(540, 410, false, 10000) + PressStop());
  BoardWithTheBagEmpty();
  RunTurns();
  ASSERT_EQ(Presses().size(), 3u);
  EXPECT_EQ(Presses()[1].Game.CurrentPlayer, 1);  // ANNA again after the computer
  EXPECT_FALSE(Presses()[1].Work.GameOver);
  EXPECT_EQ(Presses()[2].Game.CurrentPlayer, 1);
  EXPECT_TRUE(Work.GameOver);
  ExpectConsistentAtEveryPress();
}

TEST_F(Turns, WithTheBagEmptyACommitThatEmptiesTheRackEndsTheGame) {
  testing::StartPlay({"ANNA", "BERT"},
                     DragFromSlot(1, 9, 8) + DragFromSlot(2, 10, 8) + PressWeiter());
  BoardWithTheBagEmpty();
  RunTurns();
  EXPECT_TRUE(Work.GameOver);
  EXPECT_EQ(Game.Scores[1], 13);  // BERATUNGEN: 3 + 1 + 1 + 1 + 1 + 1 + 1 + 2 + 1 + 1
  EXPECT_EQ(CommittedSquares(), 100);
  EXPECT_EQ(Game.CurrentPlayer, 2);
  ExpectConsistentAtEveryPress();
}

TEST_F(Turns, AGameOfComputersEndsAfterTheFirstMoveWithTheBagEmpty) {
  testing::StartPlay({"COMPUTER", "COMPUTER"}, "");
  BoardWithTheBagEmpty();
  RunTurns();
  EXPECT_TRUE(Work.GameOver);
  EXPECT_EQ(Game.CurrentPlayer, 2);
}

}  // namespace
}  // namespace lexikulo

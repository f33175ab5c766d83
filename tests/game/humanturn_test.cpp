// The human turn in scripted games: tiles dragged between rack and board
// (moved, taken back, dropped on occupied squares, clamped at the edges),
// the panel buttons acting on release or on leaving the column, the paid
// hint's price and the demonstration's way back into the turn.
#include "game/core/humanturn.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "game/core/rack.h"
#include "game/core/state.h"
#include "game/core/turns.h"
#include "tests/game/game_fixture.h"
#include "tests/game/play_fixture.h"
#include "tests/support/test_support.h"

namespace lexikulo {
namespace {
using testing::Answer;
using testing::Click;
using testing::Dismiss;
using testing::Drag;
using testing::DragFromSlot;
using testing::DragFromSquare;
using testing::ExpectConsistentAtEveryPress;
using testing::Presses;
using testing::PressStop;
using testing::SoundLog;
using testing::Tones;

class HumanTurn : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseWords({"HALLO"});
    std::filesystem::remove(SoundLog());
  }
  void TearDown() override { host::Shutdown(); }
  void Play(const std::string& script, const char* rack = "HALLOER") {
    testing::StartPlay({"ANNA", "BERT"}, script, SoundLog().string());
    testing::SetRack(rack);
    RunTurns();
  }
};

TEST_F(HumanTurn, ALaidTileMovesOnTheBoardAndBackToTheRack) {
  Play(DragFromSlot(1, 8, 8) + DragFromSquare(8, 8, 9, 9) +
       Drag(28 * 9 + 14, 28 * 9 + 14, 470, 200) + PressStop());
  ASSERT_EQ(Presses().size(), 4u);
  const auto& moved = Presses()[2];
  EXPECT_EQ(moved.Work.LaidCount, 1);
  EXPECT_EQ(moved.Game.LaidX[1], 9);
  EXPECT_EQ(moved.Game.LaidY[1], 9);
  EXPECT_EQ(moved.Game.Board[9][9], 'H');
  EXPECT_EQ(moved.Game.Board[8][8], ' ');
  const auto& back = Presses()[3];
  EXPECT_EQ(back.Work.LaidCount, 0);
  EXPECT_EQ(back.Game.RackFilled[1], 1);
  EXPECT_EQ(back.Game.Board[9][9], ' ');
  ExpectConsistentAtEveryPress();
}

TEST_F(HumanTurn, OfTwoEqualLettersOneGoesBack) {
  Play(DragFromSlot(3, 8, 8) + DragFromSlot(4, 9, 8) + Drag(28 * 8 + 14, 28 * 8 + 14, 470, 200) +
       PressStop() + Dismiss());  // Stop submits the lone L: its message
  ASSERT_GE(Presses().size(), 4u);
  const auto& back = Presses()[3];
  EXPECT_EQ(back.Work.LaidCount, 1);
  EXPECT_EQ(back.Game.LaidX[1], 9);  // the entry behind moved down
  EXPECT_EQ(back.Game.RackFilled[3] + back.Game.RackFilled[4], 1);
  ExpectConsistentAtEveryPress();
}

TEST_F(HumanTurn, DropsOnOccupiedSquaresGoBack) {
  Play(DragFromSlot(1, 8, 8) + DragFromSlot(2, 8, 8)  // beep: back to slot 2
       + DragFromSlot(3, 9, 8) + DragFromSquare(9, 8, 8, 8) +
       Dismiss()                                    // "Das war nicht ganz korrekt !"
       + PressStop() + Dismiss() + Answer(false));  // HL: unknown, not accepted
  ASSERT_GE(Presses().size(), 6u);
  const auto& atStop = Presses()[5];
  EXPECT_EQ(atStop.Game.RackFilled[2], 1);
  EXPECT_EQ(atStop.Work.LaidCount, 2);
  EXPECT_EQ(atStop.Game.Board[8][8], 'H');
  EXPECT_EQ(atStop.Game.Board[9][8], 'L');
  EXPECT_EQ(Tones(1000), 1);
  ExpectConsistentAtEveryPress();
}

TEST_F(HumanTurn, TilesStickToTheEdgesWithABeep) {
  Play(DragFromSlot(1, 0, 0) + Drag(510, 221, 300, 5) + Drag(510, 251, 300, 470) +
       Drag(510, 281, 5, 200) + PressStop() + Dismiss());
  ASSERT_GE(Presses().size(), 5u);
  const auto& laid = Presses()[4];
  ASSERT_EQ(laid.Work.LaidCount, 4);
  const int expected[4][2] = {{1, 1}, {11, 1}, {11, 15}, {1, 7}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(laid.Game.LaidX[i + 1], expected[i][0]) << i;
    EXPECT_EQ(laid.Game.LaidY[i + 1], expected[i][1]) << i;
  }
  EXPECT_EQ(Tones(1000), 4);
  ExpectConsistentAtEveryPress();
}

TEST_F(HumanTurn, CommittedTilesCannotBeMoved) {
  testing::StartPlay({"ANNA", "BERT"}, DragFromSquare(8, 8, 9, 9) + PressStop());
  testing::CommitFromBag(6, 8, false, "HALLO");
  RunTurns();
  EXPECT_EQ(Game.Board[8][8], 'L');
  EXPECT_EQ(Game.Board[9][9], ' ');
  ExpectConsistentAtEveryPress();
}

TEST_F(HumanTurn, APanelButtonActsWhenThePointerLeavesTheColumn) {
  // Held on "Stop", then off the panel to the right: the game ends.
  Play("move 540 60\ndown left\nwait 300\nmove 600 60\nwait 300\nup left\nwait 3000\n");
  EXPECT_TRUE(Work.GameOver);
  ASSERT_EQ(Presses().size(), 1u);
}

TEST_F(HumanTurn, APanelButtonReleasedOverTheRackDoesNothing) {
  Play("move 540 60\ndown left\nwait 300\nmove 540 250\nwait 300\nup left\nwait 3000\n" +
       PressStop());
  ASSERT_EQ(Presses().size(), 2u);
  EXPECT_FALSE(Presses()[1].Work.GameOver);
  EXPECT_EQ(Presses()[1].Game.RackFilled, Presses()[0].Game.RackFilled);
  EXPECT_TRUE(Work.GameOver);
  ExpectConsistentAtEveryPress();
}

TEST_F(HumanTurn, StatistikKeepsTheTurn) {
  // The right click beside the rack ends the statistics (the pointer is kept
  // in the panel) and would do nothing in the turn.
  Play(Click(540, 20, false, 3000) + Click(560, 300, true, 8000) + PressStop());
  ASSERT_EQ(Presses().size(), 3u);
  EXPECT_EQ(Presses()[2].Game.CurrentPlayer, 1);
  EXPECT_FALSE(Presses()[2].Work.GameOver);
  ExpectConsistentAtEveryPress();
}

TEST_F(HumanTurn, TheHintCostsByTheLevel) {
  struct Case {
    int complexity, depth, score;
    bool yes;
    int after;
  } cases[] = {
      {5, 100, 25, true, 5},    // level 150: 20 points
      {5, 100, 25, false, 25},  // NEIN
      {5, 100, 19, true, 19},   // too few points
      {15, 200, 70, true, 10},  // level 350: 60 points
      {10, 100, 45, true, 5},   // level 200: 40 points
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.complexity * 10 + c.depth);
    std::string script = Click(540, 100) + Answer(c.yes, 8000);
    if (c.score < 20 && c.yes) script += Dismiss();  // "Sie haben nicht genügend Punkte !"
    testing::StartPlay({"ANNA", "BERT"}, script + PressStop());
    testing::SetRack("HALLOER");
    Settings.Complexity = static_cast<std::uint8_t>(c.complexity);
    Settings.SearchDepth = static_cast<std::uint8_t>(c.depth);
    Game.Scores[1] = static_cast<std::uint16_t>(c.score);
    testing::UseWords({"QUARZ"});  // the hint finds nothing to propose
    RunTurns();
    EXPECT_EQ(Game.Scores[1], c.after);
    EXPECT_FALSE(Work.QuietMode);
    ExpectConsistentAtEveryPress();
  }
}

TEST_F(HumanTurn, NoHintWithTilesLaid) {
  Play(DragFromSlot(1, 8, 8) + Click(540, 100) + Dismiss()  // the message
       + DragFromSquare(8, 8, 17, 7) + PressStop());
  ASSERT_EQ(Presses().size(), 5u);
  EXPECT_EQ(Presses()[3].Game.Scores[1], 0);
  EXPECT_EQ(Presses()[3].Work.LaidCount, 1);
  ExpectConsistentAtEveryPress();
}

TEST_F(HumanTurn, AfterTheDemonstrationTheTurnGoesOnUnchanged) {
  Play(DragFromSlot(1, 8, 8) + DragFromSquare(8, 8, 17, 7)  // a move tried and taken back
       + Click(540, 140, false, 5000) + Click(300, 300, true, 8000) + PressStop());
  ASSERT_EQ(Presses().size(), 5u);
  const auto& before = Presses()[2];  // the press on "Demo"
  const auto& after = Presses()[4];
  EXPECT_TRUE(before.Consistent);
  EXPECT_TRUE(after.Consistent) << after.Why;
  EXPECT_EQ(after.Game.Board, before.Game.Board);
  EXPECT_EQ(after.Game.Rack, before.Game.Rack);
  EXPECT_EQ(after.Game.RackFilled, before.Game.RackFilled);
  EXPECT_EQ(after.Game.Scores, before.Game.Scores);
  EXPECT_EQ(after.Game.CurrentPlayer, 1);
  EXPECT_FALSE(after.Work.QuietMode);
  EXPECT_FALSE(std::filesystem::exists(testsupport::ScratchDir() / "lexikulo.$$$"));
}

}  // namespace
}  // namespace lexikulo

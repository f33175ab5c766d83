// The evaluation screen: the chart's bars, the words in their players'
// colours and the letters left, the buttons at the end of a game and
// during one, and "Zurück" back into the game.
#include "game/core/evaluation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/core/rack.h"
#include "game/core/state.h"
#include "game/core/tileset.h"
#include "platform/graph/graph.h"
#include "tests/game/game_fixture.h"
#include "tests/game/play_fixture.h"

namespace lexikulo {
namespace {
using testing::EntryColour;
using testing::PixelAt;

// Pixels of `colour` in the rectangle.
int AreaCount(int x1, int y1, int x2, int y2, int colour) {
  const auto screen = host::CaptureScreen(false);
  const std::uint32_t rgb = EntryColour(colour);
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      auto p = screen.At(x, y);
      count += ((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]) == rgb;
    }
  }
  return count;
}

int ColumnCount(int x, int y1, int y2, int colour) {
  return AreaCount(x, y1, x, y2, colour);
}

std::vector<std::uint8_t> Area(int x1, int y1, int x2, int y2) {
  const auto screen = host::CaptureScreen(false);
  std::vector<std::uint8_t> pixels;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) pixels.push_back(screen.At(x, y)[0]);
  return pixels;
}

class Evaluation : public ::testing::Test {
 protected:
  void Start(const std::string& script) {
    testing::FreshMachine(script);
    testing::EnterGraphics();
    Game.PlayerCount = 3;
    Game.PlayerNames[1].Assign("A");
    Game.PlayerNames[2].Assign("B");
    Game.PlayerNames[3].Assign("COMPUTER");
    testing::EmptyBoard();
  }
  void TearDown() override { host::Shutdown(); }
};

TEST_F(Evaluation, TallScoresAreDrawnRedAtAThird) {
  Start("");
  Game.Scores = {0, 379, 390, 0, 0};
  ShowScoreChart();
  // 379: yellow from y 400 up to 21; nothing above the bar's top face.
  EXPECT_GT(ColumnCount(30, 25, 399, 14), 150);
  EXPECT_EQ(ColumnCount(30, 0, 12, 14), 0);
  EXPECT_EQ(ColumnCount(30, 25, 399, 4), 0);
  // 390: red from 400 up to 270.
  EXPECT_GT(ColumnCount(130, 275, 399, 4), 50);
  EXPECT_EQ(ColumnCount(130, 100, 260, 4), 0);
  EXPECT_EQ(ColumnCount(130, 275, 399, 14), 0);
}

TEST_F(Evaluation, WordsInTheirPlayersColoursAndTheLettersLeft) {
  Start("");
  for (int k = 1; k <= 70; ++k) {
    Game.WordLog[k].Word.Assign("HAUS");
    Game.WordLog[k].Player = static_cast<std::uint8_t>(1 + k % 3);
    Game.WordLog[k].Points = 12;
  }
  Game.WordLog[23].Word.Assign("");                // the list ends here
  for (int n = 1; n <= 5; ++n) Game.InBag[n] = 0;  // every A drawn
  Game.InBag[20] = 0;                              // and one E
  ShowWordsAndRest();
  // Grey fields with the words in their players' colours: entry 1 of
  // player 2, entry 2 of player 3, entry 21 of player 1 heading the second
  // column, which ends with entry 22.
  EXPECT_EQ(PixelAt(106, 21), EntryColour(8));
  EXPECT_GT(AreaCount(105, 20, 200, 38, 15), 20);
  EXPECT_GT(AreaCount(105, 40, 200, 58, 12), 20);
  EXPECT_GT(AreaCount(205, 20, 300, 38, 14), 20);
  EXPECT_EQ(PixelAt(206, 41), EntryColour(8));
  EXPECT_EQ(PixelAt(206, 61), EntryColour(0));
  EXPECT_EQ(PixelAt(306, 21), EntryColour(0));

  // The counts, compared with the numbers written on a clean screen.
  const auto a = Area(50, 20, 70, 35), e = Area(50, 80, 70, 95), ae = Area(50, 410, 70, 425),
             total = Area(100, 455, 140, 475);
  graph::ClearDevice();
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 5);
  graph::SetColor(14);
  graph::OutTextXY(50, 20, "0");
  graph::OutTextXY(50, 80, "14");
  graph::OutTextXY(50, 410, "1");
  graph::OutTextXY(100, 455, "94");
  EXPECT_EQ(a, Area(50, 20, 70, 35));
  EXPECT_EQ(e, Area(50, 80, 70, 95));
  EXPECT_EQ(ae, Area(50, 410, 70, 425));
  EXPECT_EQ(total, Area(100, 455, 140, 475));
}

TEST_F(Evaluation, TheLogFillsFourColumnsAndOneFieldBeyond) {
  Start("");
  for (int k = 1; k <= 99; ++k) Game.WordLog[k].Word.Assign("HAUS");
  ShowWordsAndRest();
  EXPECT_EQ(PixelAt(306, 20 * 14 + 1), EntryColour(8));  // entry 54
  EXPECT_EQ(PixelAt(306, 20 * 15 + 1), EntryColour(0));
  EXPECT_EQ(PixelAt(406, 20 * 14 + 1), EntryColour(8));  // entry 68
  EXPECT_EQ(PixelAt(506, 21), EntryColour(8));           // entry 69
  EXPECT_EQ(PixelAt(506, 41), EntryColour(0));           // and no more
}

TEST_F(Evaluation, DuringAGameEndeOrARightClickReturns) {
  for (const char* script : {"wait 500\nclick 100 100 right\n", "wait 500\nclick 440 410\n"}) {
    SCOPED_TRACE(script);
    Start(script);
    Game.CurrentPlayer = 2;
    ShowEvaluation();
    EXPECT_FALSE(Work.NewGameRequested);
    EXPECT_EQ(Game.CurrentPlayer, 2);
    EXPECT_EQ(Game.PlayerCount, 3);
  }
}

TEST_F(Evaluation, TheToggleNamesTheOtherPage) {
  // "Wörter", then "Wertung"; each press shows the other page.
  Start("wait 500\nclick 440 370\nwait 1000\nclick 440 370\nwait 1000\nclick 440 410\n");
  Game.WordLog[1].Word.Assign("HAUS");
  ShowEvaluation();
  EXPECT_EQ(PixelAt(190, 30), EntryColour(0));  // the chart again, no word fields
  EXPECT_GT(ColumnCount(0, 60, 390, 14), 300);  // player 1's axis
}

TEST_F(Evaluation, AtTheEndOfAGameRightClicksAreIgnored) {
  Start("wait 500\nclick 100 100 right\nwait 500\nclick 440 330\n");
  Work.GameFinished = Work.GameOver = true;
  ShowEvaluation();
  EXPECT_TRUE(Work.NewGameRequested);
  EXPECT_TRUE(Work.GameFinished);
}

TEST_F(Evaluation, BeendenLeavesTheGameFinished) {
  Start("wait 500\nclick 440 410\n");
  Work.GameFinished = Work.GameOver = true;
  ShowEvaluation();
  EXPECT_FALSE(Work.NewGameRequested);
  EXPECT_TRUE(Work.GameFinished);
}

TEST_F(Evaluation, ZurueckResumesAGameWithTilesLeft) {
  struct Case {
    const char* what;
    bool bagEmpty, rackEmpty, resumes;
  } cases[] = {
      {"ended by Stop", false, false, true},
      {"bag empty, tiles on the rack", true, false, true},
      {"bag and rack empty", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start("wait 500\nclick 440 290\n");
    Game.Board[8][8] = 'E';
    Game.Committed[8][8] = 20;
    Game.InBag[20] = 0;
    testing::SetRack(c.rackEmpty ? "" : "HAUS");
    if (c.bagEmpty) {
      for (int n = 1; n <= kTileCount; ++n) Game.InBag[n] = 0;
    }
    Game.CurrentPlayer = 1;  // the turn loop moved on after player 3
    Work.GameFinished = Work.GameOver = Work.BagEmpty = Work.TurnDone = true;
    ShowEvaluation();
    EXPECT_FALSE(Work.GameFinished);
    EXPECT_EQ(Work.GameOver, !c.resumes);
    EXPECT_EQ(Work.BagEmpty, !c.resumes);
    EXPECT_EQ(Game.CurrentPlayer, 3);
    // The board screen is back: the tile on the centre, the rack, the panel.
    EXPECT_GT(AreaCount(226, 226, 250, 250, 14), 300);
    EXPECT_EQ(AreaCount(501, 181, 519, 201, 14) > 150, !c.rackEmpty);
    EXPECT_GT(AreaCount(501, 401, 579, 419, 14), 600);  // "WEITER"
  }
}

TEST_F(Evaluation, TheDemonstrationShowsOnePlayer) {
  Start("wait 500\nclick 100 100 right\n");
  Work.QuietMode = true;  // the demonstration plays
  ShowEvaluation();
  EXPECT_EQ(Game.PlayerCount, 1);
  EXPECT_EQ(Game.PlayerNames[1], "Demo");
}

// A loaded game may hold any bytes; the pages show it within bounds (the
// sanitizer build checks) and only look: the record stays as it was.
TEST_F(Evaluation, ThePagesOfAnyRecordLeaveItAsItWas) {
  Start("");
  std::mt19937 rng(11);
  for (int round = 0; round < 100; ++round) {
    TGameImage image;
    for (auto& b : image) b = static_cast<std::uint8_t>(rng());
    DeserializeGameState(image.data(), Game);
    const TGameImage before = SerializeGameState(Game);
    ShowScoreChart();
    ShowWordsAndRest();
    ASSERT_EQ(SerializeGameState(Game), before) << round;
  }
}

}  // namespace
}  // namespace lexikulo

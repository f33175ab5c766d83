// Move scoring: a rejected move's tiles back on the rack (with the bag
// empty, exactly the slots filled at the start of the turn), the total with
// the seven-tile bonus as a byte, the word log and its limit, the quiet
// trial, the move-value bar and the fanfare, as the recording front end
// sees them.
#include "game/core/scoring.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/core/rack.h"
#include "game/core/state.h"
#include "game/core/tileset.h"
#include "game/core/validate.h"
#include "tests/core/rules_fixture.h"
#include "tests/support/files_fixture.h"

namespace lexikulo {
namespace {
using testing::kAcross;
using testing::kDown;
using testing::Place;
constexpr testing::TPlace C = testing::TPlace::kCommitted, L = testing::TPlace::kLaid;

class ScoreMoveTest : public testing::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    ResetAllState();
    testing::UseWords({"HALLO", "BERATEN", "ALT", "SEIL", "QUAXYJEN", "XYLOM", "QYMX"});
    Game.PlayerCount = 2;
    NewMove();
  }

  // An empty board with player 2, who has 100 points, to move; what the
  // scoring shows from now on is recorded.
  void NewMove() {
    testing::EmptyBoard();
    Game.CurrentPlayer = 2;
    Game.Scores[2] = 100;
    shown_ = &testing::RecordView();
  }

  // Lays the tile of rack slot `slot` on (x, y), as a drag from the rack does.
  void LayFromSlot(int slot, int x, int y) {
    Game.Board[x][y] = TileLetter(Game.Rack[slot]);
    Game.RackFilled[slot] = 0;
    ++Work.LaidCount;
    Game.LaidX[Work.LaidCount] = static_cast<std::uint8_t>(x);
    Game.LaidY[Work.LaidCount] = static_cast<std::uint8_t>(y);
  }

  const std::vector<std::string>& Shown() const { return shown_->Calls; }
  testing::TRecorder* shown_ = nullptr;
};

TEST_F(ScoreMoveTest, ARejectedMoveGoesBackToItsSlots) {
  for (bool computer : {false, true}) {
    SCOPED_TRACE(computer ? "computer" : "human");
    NewMove();
    testing::FillRack("BERATEN");
    Work.QuietMode = true;  // no message to click away
    Work.ComputerMoving = computer;
    LayFromSlot(2, 8, 8);   // E
    LayFromSlot(5, 10, 8);  // T, with a gap
    ScoreMove();
    EXPECT_TRUE(Work.MoveRejected);
    EXPECT_EQ(Work.LaidCount, 0);
    EXPECT_EQ(Game.Board[8][8], ' ');
    EXPECT_EQ(Game.Board[10][8], ' ');
    EXPECT_EQ(Game.LaidX[1] + Game.LaidX[2] + Game.LaidY[1] + Game.LaidY[2], 0);
    for (int s = 1; s <= kRackSlots; ++s) EXPECT_EQ(Game.RackFilled[s], 1) << s;
    EXPECT_EQ(Game.Scores[2], 100);
    EXPECT_TRUE(Game.WordLog[1].Word.Empty());
    EXPECT_TRUE(testing::GameIsConsistent());
    // A human's squares are shown empty again and the tiles go back onto the
    // rack on the screen; a computer's trial was never shown, so nothing is
    // drawn again for it.
    std::vector<std::string> expected = {"MarkBarForRedraw 1"};
    if (!computer) {
      expected.insert(expected.end(), {"SquareChanged 8 8", "SquareChanged 10 8", "SlotChanged 2",
                                       "SlotChanged 5"});
    }
    EXPECT_EQ(Shown(), expected);
  }
}

TEST_F(ScoreMoveTest, WithTheBagEmptyARejectedMoveRestoresTheTurnsRack) {
  testing::FillRack("BERA");  // the bag ran empty: slots 5 to 7 stayed empty
  for (int n = 1; n <= kTileCount; ++n) Game.InBag[n] = 0;
  Work.BagEmpty = Work.QuietMode = true;
  SaveRackSnapshot();
  LayFromSlot(1, 8, 8);
  LayFromSlot(3, 10, 8);
  ScoreMove();
  EXPECT_TRUE(Work.MoveRejected);
  const std::array<std::uint8_t, 8> expected = {0, 1, 1, 1, 1, 0, 0, 0};
  EXPECT_EQ(Game.RackFilled, expected);
}

TEST_F(ScoreMoveTest, AValidMoveIsBookedWithItsWords) {
  Place(8, 8, kDown, "HAUS", C);
  Place(9, 11, kAcross, "EI", C);
  Place(11, 10, kDown, "ALT", L);
  Game.WordLog[1].Word.Assign("HAUS");
  ScoreMove();
  EXPECT_FALSE(Work.MoveRejected);
  EXPECT_EQ(Game.Scores[2], 118);  // ALT 8 and SEIL 10
  // Only the words that scored, behind the words already logged.
  EXPECT_EQ(Game.WordLog[2].Word, "ALT");
  EXPECT_EQ(Game.WordLog[2].Player, 2);
  EXPECT_EQ(Game.WordLog[2].Points, 8);
  EXPECT_EQ(Game.WordLog[3].Word, "SEIL");
  EXPECT_EQ(Game.WordLog[3].Points, 10);
  EXPECT_TRUE(Game.WordLog[4].Word.Empty());
  // The tiles stay laid for the commit.
  EXPECT_EQ(Work.LaidCount, 3);
  // The move-value bar, drawn afresh, stands at 4 x 18 pixels.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"MarkBarForRedraw 1", "DrawBar 1 72"}));
}

TEST_F(ScoreMoveTest, TotalsAreBytesWithTheBonusForSevenTiles) {
  struct Case {
    const char* what;
    int total;
  } cases[] = {
      {"seven tiles: 20 and the bonus", 70},
      {"seven tiles over two triple words: 228 and 50 wrap", 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewMove();
    if (c.total == 70) {
      Place(2, 8, kAcross, "BERATEN", L);
    } else {
      // (10 + 1 + 1 + 8 + 10 + 6 + 1 + 1) x 6, the X committed; the board
      // needs only the centre taken to count as a later move.
      Place(8, 8, kAcross, "A", C);
      Place(1, 1, kAcross, "QUA.YJEN", L);
      Place(4, 1, kAcross, "X", C);
    }
    Work.QuietMode = true;
    ScoreMove();
    EXPECT_EQ(Work.TrialScore, c.total);
    EXPECT_EQ(Game.Scores[2], 100);  // a trial books nothing
    Work.QuietMode = false;
    ScoreMove();
    EXPECT_EQ(Game.Scores[2], 100 + c.total);
  }
}

TEST_F(ScoreMoveTest, TheLogKeepsNinetyNineWords) {
  for (int k = 1; k <= 98; ++k) Game.WordLog[k].Word.Assign("HALLO");
  Place(8, 8, kDown, "HAUS", C);
  Place(9, 11, kAcross, "EI", C);
  Place(11, 10, kDown, "ALT", L);
  ScoreMove();
  EXPECT_EQ(Game.WordLog[99].Word, "ALT");
  EXPECT_TRUE(Game.WordLog[100].Word.Empty());
  EXPECT_EQ(Game.Scores[2], 118);
  ScoreMove();  // the 100th word is scored but not logged
  EXPECT_TRUE(Game.WordLog[100].Word.Empty());
  EXPECT_EQ(Game.Scores[2], 136);
}

// Above 50 points the bar stands full and the fanfare sounds, for a trial
// too; the bar then shows the move's own value for a move booked.
TEST_F(ScoreMoveTest, TheFanfarePlaysAboveFiftyPoints) {
  Place(6, 8, kAcross, "XYLOM", L);  // (8 + 10 + 2 + 2 + 3) x 2
  ScoreMove();
  EXPECT_EQ(Game.Scores[2], 150);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"MarkBarForRedraw 1", "DrawBar 1 200"}));

  // Q on the triple letter 30, Y 10, the committed M 3, X 8.
  NewMove();
  Place(6, 8, kAcross, "XYLOM", C);
  Place(10, 6, kDown, "QY.X", L);
  Work.QuietMode = true;
  ScoreMove();
  EXPECT_EQ(Work.TrialScore, 51);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"MarkBarForRedraw 1", "DrawBar 1 200", "Fanfare"}));

  NewMove();
  Place(6, 8, kAcross, "XYLOM", C);
  Place(10, 6, kDown, "QY.X", L);
  ScoreMove();
  EXPECT_EQ(Game.Scores[2], 151);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"MarkBarForRedraw 1", "DrawBar 1 200", "Fanfare",
                                               "DrawBar 1 200"}));
}

// A loaded game may hold any bytes. Whatever they are, a quiet trial books
// nothing, and a rejected one takes back no more than its laid squares.
TEST_F(ScoreMoveTest, AQuietTrialOfAnyRecordBooksNothing) {
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    TGameImage image;
    for (auto& b : image) b = static_cast<std::uint8_t>(rng());
    DeserializeGameState(image.data(), Game);
    Work.LaidCount = static_cast<std::uint8_t>(round % 3 == 0 ? rng() : rng() % 8);
    Work.BagEmpty = rng() % 2 != 0;
    Work.ComputerMoving = rng() % 2 != 0;
    Work.QuietMode = true;
    const std::uint8_t result = ValidateMove();
    EXPECT_TRUE(result == kValidMove || result >= 250) << round << ": " << int{result};
    const TGameState before = Game;
    ScoreMove();
    EXPECT_EQ(Game.Scores, before.Scores) << round;
    for (int k = 1; k <= kWordLogSize; ++k) {
      ASSERT_EQ(Game.WordLog[k].Word.View(), before.WordLog[k].Word.View()) << round;
    }
    EXPECT_EQ(Game.Committed, before.Committed) << round;
    if (!Work.MoveRejected) {
      EXPECT_EQ(Game.Board, before.Board) << round;
      continue;
    }
    EXPECT_EQ(Work.LaidCount, 0) << round;
    for (int x = 0; x <= kBoardSize + 1; ++x) {
      for (int y = 0; y <= kBoardSize + 1; ++y) {
        if (Game.Board[x][y] == before.Board[x][y]) continue;
        bool laid = false;
        for (int i = 1; i <= kMaxLaid; ++i)
          laid = laid || (before.LaidX[i] == x && before.LaidY[i] == y);
        EXPECT_TRUE(laid && Game.Board[x][y] == kEmptySquare) << round << ": " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace lexikulo

// The move search on no screen: the moves it chooses on small positions
// with a dictionary of a few words, the exchange instead of a move and
// before a second pass, the hint's proposals, the interruption, the end of
// a computer move, and any record searched within bounds. The recording
// front end answers the questions and says when to stop.
#include "game/computer/movesearch.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "game/computer/computerturn.h"
#include "game/core/rack.h"
#include "game/core/state.h"
#include "game/core/tileset.h"
#include "game/dictionary/dictionary.h"
#include "platform/cp437/cp437.h"
#include "tests/core/rules_fixture.h"

namespace lexikulo {
namespace {
using testing::NewSquares;
using testing::RackText;
using testing::SetPosition;
using testing::TWord;

// The search as a computer player's turn runs it, without the end of the game.
void SearchAsComputer() {
  Work.QuietMode = true;
  Work.ComputerMoving = true;
  ComputerMove();
}

bool InBagAfter(std::uint8_t tile) {
  return Game.InBag[tile] == 1;
}

class SearchTest : public ::testing::Test {
 protected:
  void TearDown() override { CloseDictionary(); }
  // The state as at start, a dictionary of the UTF-8 words given, and the
  // recording front end.
  testing::TRecorder& Start(const std::vector<std::string>& words) {
    ResetAllState();
    testing::UseWords(words);
    return testing::RecordView();
  }
};

// ---- The choice ----

TEST(ExchangeChoice, GivesBackDuplicatesElseTheMostValuable) {
  struct Case {
    const char* letters;  // UTF-8; "&" for the letters of the move found
    int most_valuable, exchanged;
  } cases[] = {
      // E and T twice; the first of them, E, is a vowel: the most valuable
      // tile decides, and all four are worth 1.
      {"EE&&&TT", 1, 1}, {"NNNAEIX", 7, 1},  // three of a letter, even a consonant's value aside
      {"BBÄÄAAE", 3, 1},                     // a consonant twice
      {"ÄÄEEQAA", 5, 1},                     // an umlaut counts as a consonant
      {"AAEEIOQ", 7, 7},                     // a vowel twice: the most valuable
      {"ABCDEFG", 3, 3},                     // C and F both 4: the first
      {"&&&&&&Q", 7, 7}, {"&&&&&&&", 0, 0}, {"", 0, 0},
  };
  for (const Case& c : cases) {
    const std::string letters = cp437::FromUtf8(c.letters);
    EXPECT_EQ(MostValuableTile(letters), c.most_valuable) << c.letters;
    EXPECT_EQ(ChooseExchangeTile(letters), c.exchanged) << c.letters;
  }
}

// Moves a computer player chooses. Squares are "column,row,letter".
TEST_F(SearchTest, ChoosesTheBestMoveAndTheFirstOfEqualOnes) {
  const std::string q9 = "QQQQQQQQQ";
  const std::string column1 = q9 + "XA";
  const std::string longWord = "A" + column1;  // 1 + 90 + 8 + 1 = 100 points of letters
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::vector<TWord> board;
    const char* rack;
    std::vector<std::string> laid;
    int score;
  } cases[] = {
      // Only row 8 is searched; AUS is found before HAUS, and of the equal
      // HAUS placements the one found last is tried first.
      {"first move", {"HAUS", "AUS"}, {}, "HAUSXYZ", {"8,8,H", "9,8,A", "10,8,U", "11,8,S"}, 10},
      {"a column before any row", {"AN"}, {{8, 8, true, "A"}}, "NXYZQJV", {"8,9,N"}, 2},
      {"the word found later first", {"AN", "NA"}, {{8, 8, true, "A"}}, "NXYZQJV", {"8,7,N"}, 2},
      // A on the triple word square: 300 points, a byte of 44.
      {"300 points count as 44",
       {longWord, "QQQQX"},
       {{8, 8, true, "E"}, {1, 2, true, column1.c_str()}, {10, 3, true, "QQQQ"}},
       "AXEEEEE",
       {"10,7,X"},
       48},
      {"300 points booked as 44",
       {longWord},
       {{8, 8, true, "E"}, {1, 2, true, column1.c_str()}},
       "AXEEEEE",
       {"1,1,A"},
       44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.words);
    SetPosition(c.board, c.rack);
    const TGameState before = Game;
    SearchAsComputer();
    EXPECT_EQ(NewSquares(before), c.laid);
    EXPECT_EQ(Game.Scores[2], c.score);
    EXPECT_FALSE(Work.GameOver);
    for (int s = 1; s <= kRackSlots; ++s) EXPECT_TRUE(Game.RackFilled[s]) << "refilled " << s;
  }
}

TEST_F(SearchTest, ExchangesTheMostValuableTileWhenNothingFits) {
  testing::TRecorder& shown = Start({"AN"});
  SetPosition({{8, 8, true, "A"}}, "XYZQJVB");
  const TGameState before = Game;
  SearchAsComputer();
  EXPECT_TRUE(NewSquares(before).empty());
  EXPECT_TRUE(InBagAfter(before.Rack[2]));  // Y, the first of the two worth 10
  EXPECT_NE(Game.Rack[2], before.Rack[2]);
  EXPECT_EQ(Game.Scores[2], 0);
  EXPECT_EQ(shown.Matching("SlotRefilled"), std::vector<std::string>{"SlotRefilled 2"});
}

// Above level 300 a computer player exchanges one tile before a second
// pass, unless the first pass's move uses all seven.
TEST_F(SearchTest, ExchangesBeforeASecondPassAtTheHighestLevels) {
  struct Case {
    const char* word;
    bool exchanged;
  } cases[] = {{"NARS", true}, {"EENRSTTA", false}};
  for (const Case& c : cases) {
    testing::TRecorder& shown = Start({c.word});
    SetPosition({{8, 8, true, "A"}}, "EENRSTT");
    Settings.Complexity = 15;
    Settings.SearchDepth = 200;
    const TGameState before = Game;
    SearchAsComputer();
    // The first pass's move lays N, R and S; the first E goes back.
    EXPECT_EQ(InBagAfter(before.Rack[1]), c.exchanged) << c.word;
    for (int s = 2; s <= kRackSlots; ++s) EXPECT_FALSE(InBagAfter(before.Rack[s])) << c.word << s;
    EXPECT_FALSE(NewSquares(before).empty()) << c.word;
    EXPECT_EQ(shown.Matching("PassStarted").size(), c.exchanged ? 2u : 1u) << c.word;
    EXPECT_EQ(shown.Matching("SecondPassStarting").size(), c.exchanged ? 1u : 0u) << c.word;
  }
}

// A computer player's trials are not shown; the move it plays is, tile by
// tile from its slot, and then committed.
TEST_F(SearchTest, ShowsThePlayedMoveButNoTrialOfAComputerPlayer) {
  testing::TRecorder& shown = Start({"AN"});
  SetPosition({{8, 8, true, "A"}}, "NXYZQJV");
  SearchAsComputer();
  EXPECT_EQ(shown.Matching("TileShown"), std::vector<std::string>{"TileShown 8 9 1 move"});
  EXPECT_EQ(shown.Matching("TileCommitted"), std::vector<std::string>{"TileCommitted 8 9"});
  EXPECT_EQ(shown.Calls.front(), "SearchStarted");
  EXPECT_EQ(shown.Calls.back(), "MoveFinished");
}

// A rejected trial's squares are drawn again only where the trial was shown:
// in the demonstration, not for a computer player. Both trials of N beside
// the A form "NX" with the X below or beside them.
TEST_F(SearchTest, ARejectedTrialIsDrawnAgainOnlyWhereItWasShown) {
  for (bool computer : {true, false}) {
    testing::TRecorder& shown = Start({"AN"});
    SetPosition({{8, 8, true, "A"}, {9, 9, true, "X"}}, "NYZQJVW");
    Game.CurrentPlayer = computer ? 2 : 1;
    Work.QuietMode = true;
    Work.ComputerMoving = computer;
    ComputerMove();
    const auto trials = shown.Matching("TileShown");
    const auto redrawn = shown.Matching("SquareChanged");
    EXPECT_EQ(trials.size(), computer ? 0u : 2u) << computer;
    EXPECT_EQ(redrawn.size(), computer ? 0u : 2u) << computer;
  }
}

// ---- The hint ----

class HintTest : public SearchTest {
 protected:
  // ANNA asks for a hint and answers the proposals in turn (then "NEIN").
  testing::TRecorder& Hint(std::deque<bool> answers) {
    testing::TRecorder& shown = Start({"AN"});
    shown.Answers = std::move(answers);
    SetPosition({{8, 8, true, "A"}}, "NXYZQJV");
    Game.CurrentPlayer = 1;
    Work.HintMode = true;
    before_ = Game;
    ComputerMove();
    return shown;
  }
  TGameState before_;
};

TEST_F(HintTest, NeinToEveryProposalLeavesBoardAndRack) {
  const testing::TRecorder& shown = Hint({});
  EXPECT_EQ(shown.Matching("Question").size(), 2u);  // AN down column 8 and across row 8
  EXPECT_EQ(SerializeGameState(Game), SerializeGameState(before_));
  EXPECT_EQ(Work.LaidCount, 0);
  EXPECT_FALSE(Work.HintMode);
  EXPECT_FALSE(Work.QuietMode);
  EXPECT_EQ(shown.Matching("HintEnded").size(), 1u);
}

TEST_F(HintTest, JaLeavesTheProposalLaid) {
  const testing::TRecorder& shown = Hint({true});
  ASSERT_EQ(Work.LaidCount, 1);
  EXPECT_EQ(Game.LaidX[1], 8);
  EXPECT_EQ(Game.LaidY[1], 9);  // the first proposal: AN down column 8
  EXPECT_EQ(Game.Board[8][9], 'N');
  EXPECT_EQ(Game.Committed[8][9], 0);
  EXPECT_EQ(RackText(), ".XYZQJV");
  EXPECT_FALSE(Work.HintMode);
  // The proposal was shown in white before the question.
  const std::vector<std::string> expected = {"TileShown 8 9 1 trial",
                                             "Question Dieses Wort legen ? "};
  EXPECT_EQ(shown.Matching("TileShown").front(), expected[0]);
  EXPECT_EQ(shown.Matching("Question"), std::vector<std::string>{expected[1]});
}

// ---- The interruption and the end of a move ----

// Once the front end says stop, the search returns at once: the
// interruption has finished the move, so the search does not.
TEST_F(SearchTest, ReturnsAtOnceWhenTheFrontEndStopsIt) {
  for (int at : {0, 1, 40}) {
    testing::TRecorder& shown = Start({"AN"});
    shown.StopAfter = at;
    SetPosition({{8, 8, true, "A"}}, "NXYZQJV");
    const TGameState before = Game;
    SearchAsComputer();
    EXPECT_EQ(shown.Checks, at + 1) << at;
    EXPECT_EQ(SerializeGameState(Game), SerializeGameState(before)) << at;
    EXPECT_TRUE(shown.Matching("MoveFinished").empty()) << at;
    EXPECT_EQ(Work.LaidCount, 0) << at;
  }
}

TEST_F(SearchTest, AnEmptyRackOrAPendingStopEndsTheGameWhenTheBagIsEmpty) {
  struct Case {
    const char* name;
    const char* rack;
    bool stopPending, computer, over;
  } cases[] = {
      {"rack empty", "", false, true, true},
      {"tiles left", "AB", false, true, false},
      {"Stop pending", "AB", true, true, true},
      {"Stop pending in a demonstration", "AB", true, false, false},
  };
  for (const Case& c : cases) {
    testing::TRecorder& shown = Start({"AN"});
    shown.StopPending = c.stopPending;
    SetPosition({{8, 8, true, "A"}}, c.rack);
    for (int n = 1; n <= kTileCount; ++n) Game.InBag[n] = 0;
    Work.BagEmpty = true;
    Work.ComputerMoving = c.computer;
    Work.QuietMode = true;
    FinishComputerMove();
    EXPECT_EQ(Work.GameOver, c.over) << c.name;
    EXPECT_EQ(Work.SavedRackFilled, Game.RackFilled) << c.name;
  }
}

// A loaded game may hold any bytes. Whatever they are, the search and the
// end of the move stay within bounds (the sanitizer build checks), leave no
// tile laid, and take no committed square away.
TEST_F(SearchTest, SearchesAnyRecordAndLeavesNothingLaid) {
  std::mt19937 rng(11);
  for (int round = 0; round < 30; ++round) {
    Start({"AN", "NA", "HAUS", "EN"});
    TGameImage image;
    for (auto& b : image) b = static_cast<std::uint8_t>(rng() % 4 == 0 ? 'A' + rng() % 26 : rng());
    DeserializeGameState(image.data(), Game);
    Work.LaidCount = static_cast<std::uint8_t>(rng() % 16);
    Work.BagEmpty = rng() % 2;
    const TGameState before = Game;
    if (round % 2 == 0) {
      SearchAsComputer();
    } else {
      ComputerMove();  // as a demonstration move
    }
    EXPECT_EQ(Work.LaidCount, 0) << round;
    for (int i = 1; i <= kMaxLaid; ++i) {
      EXPECT_EQ(Game.LaidX[i] + Game.LaidY[i], 0) << round << ": laid entry " << i;
    }
    for (int x = 1; x <= kBoardSize; ++x) {
      for (int y = 1; y <= kBoardSize; ++y) {
        if (before.Committed[x][y] != 0) {
          EXPECT_NE(Game.Committed[x][y], 0) << round << ": " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace lexikulo

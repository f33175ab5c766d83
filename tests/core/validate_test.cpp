// Move validation: board positions with their result, words and points;
// the messages of a rejected move; the question whether to accept an
// unknown word, with the user word list written or left alone and its
// failures shown, a full disk among them. On the recording front end: no
// screen.
#include "game/core/validate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/state.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "tests/core/rules_fixture.h"
#include "tests/support/files_fixture.h"
#include "tests/support/test_support.h"

namespace lexikulo {
namespace {
using testing::kAcross;
using testing::kDown;
using testing::Place;
constexpr testing::TPlace C = testing::TPlace::kCommitted, L = testing::TPlace::kLaid;

void UseTheWords() {
  testing::UseWords(
      {"HALLO", "ALS", "BAU", "BAUM", "UM", "BERATEN", "BERATUNG", "SEIL", "ALT", "QUÄXYÖJV"});
}

struct TPlacement {
  int x, y;
  bool down;
  const char* word;
  testing::TPlace how;
};

struct TCase {
  const char* what;
  std::vector<TPlacement> board;
  int result;
  std::vector<const char*> words;  // main word, then the cross words
  std::vector<int> points;
};

// The user word list is read from the current directory: every test starts
// without one.
class ValidateMoveTest : public testing::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    ResetAllState();
    UseTheWords();
  }
  // The placements `board` on an empty board, everything else as at start.
  void Arrange(const std::vector<TPlacement>& board) {
    ResetAllState();
    testing::EmptyBoard();
    for (const TPlacement& p : board) Place(p.x, p.y, p.down, p.word, p.how);
  }
};

TEST_F(ValidateMoveTest, PositionsWithTheirWordsAndPoints) {
  const TCase cases[] = {
      {"L shape", {{5, 5, kDown, "A.B", L}, {7, 5, kAcross, "C", L}}, 255, {}, {}},
      {"first move on row 8",
       {{6, 8, kAcross, "HALLO", L}},
       0,
       {"HALLO", "H", "A", "L", "L", "O"},
       {18, 0, 0, 0, 0, 0}},  // (2 + 1 + 2 + 2 + 2) x 2 for the centre
      {"first move on row 3", {{6, 3, kAcross, "HALLO", L}}, 250, {}, {}},
      {"single tile on the centre", {{8, 8, kAcross, "A", L}}, 254, {}, {}},
      {"no contact", {{6, 8, kAcross, "HALLO", C}, {2, 2, kAcross, "ALS", L}}, 251, {}, {}},
      {"gap", {{6, 8, kAcross, "HALLO", C}, {2, 8, kAcross, "AL.S", L}}, 253, {}, {}},
      {"lone tile before a gap",
       {{6, 8, kAcross, "HALLO", C}, {3, 8, kAcross, "B.A", L}},
       254,
       {},
       {}},  // the lone-tile check comes first
      {"gap bridged by a committed letter",
       {{6, 8, kAcross, "HALLO", C}, {8, 7, kDown, "A.S", L}},
       0,
       {"ALS", "A", "HALLO", "S"},
       {4, 0, 0, 0}},  // the L without premium; HALLO is looked up but earns nothing
      {"single tile below a committed tile reads down",
       {{6, 8, kAcross, "BAU", C}, {8, 9, kAcross, "M", L}},
       0,
       {"UM", "BAU", "M"},
       {4, 0, 0}},
      {"single tile right of a committed tile reads across",
       {{6, 8, kAcross, "BAU", C}, {9, 8, kAcross, "M", L}},
       0,
       {"BAUM", "B", "A", "U", "M"},
       {8, 0, 0, 0, 0}},
      {"two double words",
       {{4, 8, kAcross, "HALLO", C}, {5, 5, kDown, "BER.TEN", L}},
       0,
       {"BERATEN", "B", "E", "R", "HALLO", "T", "E", "N"},
       {36, 0, 0, 0, 0, 0, 0, 0}},  // 9 x 4
      {"a double and a triple word",
       {{1, 8, kAcross, "BERATUNG", L}},
       0,
       {"BERATUNG", "B", "E", "R", "A", "T", "U", "N", "G"},
       {60, 0, 0, 0, 0, 0, 0, 0, 0}},  // (3 + 1 + 1 + 2 + 1 + 1 + 1 + 2) x 5
      {"cross word on a word premium",
       {{8, 8, kDown, "HAUS", C}, {9, 11, kAcross, "EI", C}, {11, 10, kDown, "ALT", L}},
       0,
       {"ALT", "A", "SEIL", "T"},
       {8, 0, 10, 0}},  // both words doubled by the L on (11, 11)
      {"over 255 points wraps",
       {{1, 8, kAcross, "QUÄXYÖJV", L}},
       0,
       {"QUÄXYÖJV", "Q", "U", "Ä", "X", "Y", "Ö", "J", "V"},
       {59, 0, 0, 0, 0, 0, 0, 0, 0}},  // 63 x 5 = 315
      {"unknown word", {{7, 8, kAcross, "HUT", L}}, 252, {}, {}},
      {"unknown cross word",
       {{6, 8, kAcross, "HALLO", C}, {5, 9, kAcross, "ALT", L}},
       252,
       {},
       {}},  // the L under the H forms "HL"
  };
  // Each case as a plain validation, then as the move search's trials see
  // it: the committed words on a fixed board, the laid tiles on it, the
  // validation twice (the second from what the first kept).
  for (const TCase& c : cases) {
    for (int run = 0; run < 3; ++run) {
      SCOPED_TRACE(std::string(c.what) + (run == 0 ? "" : ", board fixed, validation ") +
                   (run == 0 ? "" : std::to_string(run)));
      std::optional<TFixedBoard> fixed;
      Arrange({});
      for (testing::TPlace how : {C, L}) {
        if (how == L && run > 0) fixed.emplace();
        for (const TPlacement& p : c.board) {
          if (p.how == how) Place(p.x, p.y, p.down, p.word, p.how);
        }
      }
      Work.QuietMode = true;
      if (run == 2) ValidateMove();
      ASSERT_EQ(ValidateMove(), c.result);
      if (c.result != 0) continue;
      for (std::size_t k = 0; k < Words.size(); ++k) {
        const std::string word = k < c.words.size() ? cp437::FromUtf8(c.words[k]) : "";
        EXPECT_EQ(Words[k], word) << k;
        EXPECT_EQ(WordPoints[k], k < c.points.size() ? c.points[k] : 0) << k;
      }
    }
  }
}

// What a fixed board keeps ends with it, and a board with a letter not
// committed (which a trial may take away) keeps nothing. ALS down through
// the L of HALLO; a T left of the S makes the unknown cross word "TS".
TEST_F(ValidateMoveTest, AFixedBoardKeepsNoCrossWordBeyondItsBoard) {
  Arrange({{6, 8, kAcross, "HALLO", C}});
  Work.QuietMode = true;
  const auto trial = [] {
    Place(8, 7, kDown, "A.S", L);
    const int result = ValidateMove();
    for (int i = 1; i <= Work.LaidCount; ++i) Game.Board[Game.LaidX[i]][Game.LaidY[i]] = ' ';
    Work.LaidCount = 0;
    return result;
  };
  {
    const TFixedBoard fixed;
    EXPECT_EQ(trial(), kValidMove);
  }
  Place(7, 9, kAcross, "T", C);
  {
    const TFixedBoard fixed;
    EXPECT_EQ(trial(), kUnknownWord);
  }
  Game.Committed[7][9] = 0;  // a T that is not committed: nothing is kept
  {
    const TFixedBoard fixed;
    EXPECT_EQ(trial(), kUnknownWord);
    Game.Board[7][9] = ' ';
    EXPECT_EQ(trial(), kValidMove);
  }
}

// A human player's rejected move says why; a computer's trial says nothing.
TEST_F(ValidateMoveTest, ARejectionShowsItsMessageToAHumanOnly) {
  const struct {
    std::vector<TPlacement> board;
    const char* message;
  } cases[] = {
      {{{5, 5, kDown, "A.B", L}, {7, 5, kAcross, "C", L}},
       "Die Buchstaben wurden nicht in einer Spalte/Zeile gelegt"},
      {{{6, 3, kAcross, "HALLO", L}}, "Das erste Wort muß das mittlere Feld berühren !"},
      {{{6, 8, kAcross, "HALLO", C}, {2, 2, kAcross, "ALS", L}},
       "Mindestens ein Buchstabe hat keine Verbindung zu bereits gelegten"},
      {{{8, 8, kAcross, "A", L}}, "Ein Buchstabe liegt ohne Verbindung"},
      {{{6, 8, kAcross, "HALLO", C}, {2, 8, kAcross, "AL.S", L}},
       "Die Buchstaben ergeben kein ZUSAMMENHÄNGENDES Wort"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    for (bool quiet : {false, true}) {
      Arrange(c.board);
      testing::TRecorder& shown = testing::RecordView();
      Work.QuietMode = quiet;
      EXPECT_GE(ValidateMove(), 250);
      const std::vector<std::string> expected = {std::string("Message ") + c.message};
      EXPECT_EQ(shown.Calls, quiet ? std::vector<std::string>{} : expected);
    }
  }
}

TEST_F(ValidateMoveTest, LooksUpTheUserListAfterTheDictionary) {
  Arrange({{7, 8, kAcross, "HUT", L}});
  Work.QuietMode = true;
  testsupport::WriteText(testsupport::ScratchDir() / "lexikulo.neu", "BAUM\r\nHUT\r\n");
  EXPECT_EQ(ValidateMove(), kUnknownWord);  // the list is only read once it is known to exist
  Work.UserListExists = true;
  EXPECT_EQ(ValidateMove(), kValidMove);
  EXPECT_EQ(WordPoints[0], 8);
}

// ---- A human player asked about an unknown word ----

const std::filesystem::path& ListPath() {
  static const auto path = testsupport::ScratchDir() / "lexikulo.neu";
  return path;
}

class AcceptWord : public ValidateMoveTest {
 protected:
  void WriteList(const std::string& text) {
    testsupport::WriteText(ListPath(), text);
    Work.UserListExists = true;
  }
  // The first move HUT, which no list knows, validated for a human player
  // who answers `yes`; what was shown and asked goes to Shown().
  int ValidateHut(bool yes) {
    const bool listExists = Work.UserListExists;
    Arrange({{7, 8, kAcross, "HUT", L}});
    Work.UserListExists = listExists;
    shown_ = &testing::RecordView();
    shown_->Answers = {yes};
    return ValidateMove();
  }
  const std::vector<std::string>& Shown() const { return shown_->Calls; }
  testing::TRecorder* shown_ = nullptr;
};

const std::string kNotInDictionary = "Message \"HUT\" steht nicht im Wörterbuch !";
const std::string kAccept = "Question \"HUT\" gelten lassen ?";

TEST_F(AcceptWord, NoLeavesTheListAlone) {
  EXPECT_EQ(ValidateHut(false), kUnknownWord);
  EXPECT_FALSE(std::filesystem::exists(ListPath()));
  WriteList("BAUM\r\n");
  EXPECT_EQ(ValidateHut(false), kUnknownWord);
  EXPECT_EQ(testsupport::ReadText(ListPath()), "BAUM\r\n");
  EXPECT_EQ(Shown(), (std::vector<std::string>{kNotInDictionary, kAccept}));
}

TEST_F(AcceptWord, YesAppendsTheWordAndTheMoveIsValid) {
  WriteList("BAUM\r\n");
  EXPECT_EQ(ValidateHut(true), kValidMove);
  EXPECT_EQ(testsupport::ReadText(ListPath()), "BAUM\r\nHUT\r\n");
  EXPECT_EQ(WordPoints[0], 8);
  EXPECT_EQ(Shown(), (std::vector<std::string>{kNotInDictionary, kAccept}));
  // Without a list the word starts one.
  std::filesystem::remove(ListPath());
  Work.UserListExists = false;
  EXPECT_EQ(ValidateHut(true), kValidMove);
  EXPECT_TRUE(Work.UserListExists);
  EXPECT_EQ(testsupport::ReadText(ListPath()), "HUT\r\n");
}

TEST_F(AcceptWord, AStoreThatFailsShowsWhyAndRejects) {
  struct Case {
    bool listExists;
    std::function<void()> fault;
    const char* message;
  } cases[] = {
      {false, [] { dos::faults::FailCreate("lexikulo.neu", dos::kAccessDenied); },
       "Nicht genug Speicherplatz vorhanden oder Schreibschutz !"},
      {true, [] { dos::faults::SetFreeSpace(4); },  // HUT and CR LF need 5
       "Nicht genug Speicherplatz vorhanden !"},
      {true, [] { dos::faults::FailOpen("lexikulo.neu", dos::kAccessDenied); },
       "Fehler beim Schreiben (Schreibschutz ?) !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ResetAllState();
    dos::faults::Reset();
    std::filesystem::remove(ListPath());
    if (c.listExists) WriteList("BAUM\r\n");
    c.fault();
    EXPECT_EQ(ValidateHut(true), kUnknownWord);
    EXPECT_EQ(Shown(), (std::vector<std::string>{kNotInDictionary, kAccept,
                                                 std::string("Message ") + c.message}));
    dos::faults::Reset();
    if (c.listExists) {
      EXPECT_EQ(testsupport::ReadText(ListPath()), "BAUM\r\n");
    } else {
      EXPECT_FALSE(std::filesystem::exists(ListPath()));
    }
  }
}

// A disk that fills up while the word is written: the player is told, the
// list is as it was (or not there), and the move counts.
TEST_F(AcceptWord, AFullDiskLosesTheWordButNotTheMove) {
  for (bool listExists : {true, false}) {
    SCOPED_TRACE(listExists);
    ResetAllState();
    std::filesystem::remove(ListPath());
    if (listExists) WriteList("BAUM\r\n");
    dos::faults::LimitWrites("lexikulo.neu", 2);
    EXPECT_EQ(ValidateHut(true), kValidMove);
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{kNotInDictionary, kAccept,
                                        "Message Das Wort konnte nicht gespeichert werden !"}));
    EXPECT_EQ(WordPoints[0], 8);
    dos::faults::Reset();
    EXPECT_EQ(Work.UserListExists, listExists);
    if (listExists) {
      EXPECT_EQ(testsupport::ReadText(ListPath()), "BAUM\r\n");
    } else {
      EXPECT_FALSE(std::filesystem::exists(ListPath()));
    }
  }
}

}  // namespace
}  // namespace lexikulo

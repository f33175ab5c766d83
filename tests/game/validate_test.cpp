// Move validation: board positions with their result, words and points;
// the question whether to accept an unknown word, with the user word list
// written or left alone and its failures shown, a full disk among them.
#include "game/core/validate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/core/state.h"
#include "game/ui/buttons.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/host/host.h"
#include "platform/host/test_hooks.h"
#include "tests/game/game_fixture.h"
#include "tests/game/play_fixture.h"
#include "tests/support/test_support.h"

namespace lexikulo {
namespace {
using testing::Place;
using testing::TPlace;

constexpr TPlace C = TPlace::kCommitted, L = TPlace::kLaid;
constexpr bool kAcross = false, kDown = true;

void UseTheWords() {
  testing::UseWords(
      {"HALLO", "ALS", "BAU", "BAUM", "UM", "BERATEN", "BERATUNG", "SEIL", "ALT", "QUÄXYÖJV"});
}

struct TPlacement {
  int x, y;
  bool down;
  const char* word;
  TPlace how;
};

struct TCase {
  const char* what;
  std::vector<TPlacement> board;
  int result;
  std::vector<const char*> words;  // main word, then the cross words
  std::vector<int> points;
};

TEST(ValidateMove, PositionsWithTheirWordsAndPoints) {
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
  UseTheWords();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAllState();
    testing::EmptyBoard();
    Work.QuietMode = true;
    for (const TPlacement& p : c.board) Place(p.x, p.y, p.down, p.word, p.how);
    ASSERT_EQ(ValidateMove(), c.result);
    if (c.result != 0) continue;
    for (std::size_t k = 0; k < Words.size(); ++k) {
      const std::string word = k < c.words.size() ? cp437::FromUtf8(c.words[k]) : "";
      EXPECT_EQ(Words[k], word) << k;
      EXPECT_EQ(WordPoints[k], k < c.points.size() ? c.points[k] : 0) << k;
    }
  }
}

TEST(ValidateMove, LooksUpTheUserListAfterTheDictionary) {
  UseTheWords();
  ResetAllState();
  testing::EmptyBoard();
  Work.QuietMode = true;
  Place(7, 8, kAcross, "HUT", L);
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

// The lower strip of the screen.
std::vector<std::uint8_t> Strip() {
  std::vector<std::uint8_t> strip;
  auto screen = host::CaptureScreen(false);
  for (int y = 454; y < 480; ++y)
    for (int x = 28; x <= 448; ++x) strip.push_back(screen.At(x, y)[0]);
  return strip;
}

// The first move HUT, which no list knows, validated for a human player on
// a fresh screen that the script clicks; `strip` receives the lower strip
// as it stands when click number `at` comes.
int ValidateHut(const std::string& script, int at = 0, std::vector<std::uint8_t>* strip = nullptr) {
  host::THeadlessConfig config;
  config.script = script;
  int clicks = 0;
  const bool listExists = Work.UserListExists;
  testing::FreshMachine(config);
  host::testing::CheckBeforePress([&] {
    if (++clicks == at) *strip = Strip();
  });
  testing::EnterGraphics();
  testing::EmptyBoard();
  Work.UserListExists = listExists;
  Place(7, 8, kAcross, "HUT", L);
  return ValidateMove();
}

// The lower strip while a message (or a question) with `text` waits.
std::vector<std::uint8_t> StripOf(const std::string& text, bool question = false) {
  std::vector<std::uint8_t> strip;
  host::THeadlessConfig config;
  config.script = "wait 1000\nclick 200 467\n";
  testing::FreshMachine(config);
  host::testing::CheckBeforePress([&] { strip = Strip(); });
  testing::EnterGraphics();
  if (question) {
    Question(text);
  } else {
    Message(text);
  }
  return strip;
}

class AcceptWord : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTheWords();
    dos::faults::Reset();
    std::filesystem::remove(ListPath());
    ResetAllState();
  }
  void TearDown() override {
    dos::faults::Reset();
    host::Shutdown();
  }
  void WriteList(const std::string& text) {
    testsupport::WriteText(ListPath(), text);
    Work.UserListExists = true;
  }
};

// One click for the message, one for the answer.
constexpr const char* kSayYes = "wait 1000\nclick 200 467\nwait 1000\nclick 338 467\n";
constexpr const char* kSayNo = "wait 1000\nclick 200 467\nwait 1000\nclick 415 467\n";

TEST_F(AcceptWord, NoLeavesTheListAlone) {
  EXPECT_EQ(ValidateHut(kSayNo), kUnknownWord);
  EXPECT_FALSE(std::filesystem::exists(ListPath()));
  WriteList("BAUM\r\n");
  EXPECT_EQ(ValidateHut(kSayNo), kUnknownWord);
  EXPECT_EQ(testsupport::ReadText(ListPath()), "BAUM\r\n");
}

TEST_F(AcceptWord, YesAppendsTheWordAndTheMoveIsValid) {
  WriteList("BAUM\r\n");
  EXPECT_EQ(ValidateHut(kSayYes), kValidMove);
  EXPECT_EQ(testsupport::ReadText(ListPath()), "BAUM\r\nHUT\r\n");
  EXPECT_EQ(WordPoints[0], 8);
  // Without a list the word starts one.
  std::filesystem::remove(ListPath());
  Work.UserListExists = false;
  EXPECT_EQ(ValidateHut(kSayYes), kValidMove);
  EXPECT_TRUE(Work.UserListExists);
  EXPECT_EQ(testsupport::ReadText(ListPath()), "HUT\r\n");
}

TEST_F(AcceptWord, TheMessageAndTheQuestionNameTheWord) {
  const auto message = StripOf("\"HUT\" steht nicht im W\x94rterbuch !");
  const auto question = StripOf("\"HUT\" gelten lassen ?", true);
  ASSERT_NE(message, question);
  std::vector<std::uint8_t> shown;
  ValidateHut(kSayNo, 1, &shown);
  EXPECT_EQ(shown, message);
  ValidateHut(kSayNo, 2, &shown);
  EXPECT_EQ(shown, question);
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
    const std::vector<std::uint8_t> expected = StripOf(c.message);
    ResetAllState();
    dos::faults::Reset();
    std::filesystem::remove(ListPath());
    if (c.listExists) WriteList("BAUM\r\n");
    c.fault();
    std::vector<std::uint8_t> shown;
    EXPECT_EQ(ValidateHut(std::string(kSayYes) + "wait 1000\nclick 200 467\n", 3, &shown),
              kUnknownWord);
    EXPECT_EQ(shown, expected);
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
  const std::vector<std::uint8_t> expected = StripOf("Das Wort konnte nicht gespeichert werden !");
  for (bool listExists : {true, false}) {
    SCOPED_TRACE(listExists);
    ResetAllState();
    std::filesystem::remove(ListPath());
    if (listExists) WriteList("BAUM\r\n");
    dos::faults::LimitWrites("lexikulo.neu", 2);
    std::vector<std::uint8_t> shown;
    EXPECT_EQ(ValidateHut(std::string(kSayYes) + "wait 1000\nclick 200 467\n", 3, &shown),
              kValidMove);
    EXPECT_EQ(shown, expected);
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

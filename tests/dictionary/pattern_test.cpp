// The pattern search: the placements TryWord accepts, the walk's order and
// pruning, the limit and the order of the hand-out, the first move and the
// hint, and the words of the user list.
#include "game/dictionary/pattern.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/view.h"
#include "game/dictionary/dictionary.h"
#include "platform/cp437/cp437.h"
#include "tests/dictionary/agreement.h"
#include "tests/dictionary/fixture.h"
#include "tests/support/test_support.h"

namespace lexikulo {
namespace {

using dicttest::UseBytes;

// A line from up to 15 characters of UTF-8, padded with spaces.
TLine L(std::string_view utf8) {
  TLine line;
  line.fill(kEmptySquare);
  std::string text = cp437::FromUtf8(utf8);
  std::copy_n(text.begin(), std::min(text.size(), line.size()), line.begin());
  return line;
}

std::string Text(const TLine& line) {
  return cp437::ToUtf8(std::string(line.begin(), line.end()));
}

// The stored candidates, entry 1 first, trailing spaces dropped.
std::vector<std::string> Stored(std::uint8_t count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    std::string text = Text(Candidates[i]);
    lines.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
  }
  return lines;
}

// Every candidate NextCandidate hands out for the line, with the results.
std::vector<std::pair<std::string, int>> HandOut(const TLine& line, std::string_view rack,
                                                 const TLine& marks) {
  std::vector<std::pair<std::string, int>> out;
  std::uint8_t count = 0;
  int result = 2;
  while (result == 2) {
    TLine m = marks;
    result = NextCandidate(line, cp437::FromUtf8(rack), m, count);
    if (result > 0) {
      std::string text = Text(m);
      out.emplace_back(text.substr(0, text.find_last_not_of(' ') + 1), result);
    }
  }
  return out;
}

class PatternTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    std::filesystem::remove(testsupport::ScratchDir() / "lexikulo.neu");
  }
  void TearDown() override {
    ResetAllState();  // the view with it
    CloseDictionary();
  }
};

TEST_F(PatternTest, TryWordPlacements) {
  struct Case {
    const char* name;
    const char* line;
    const char* marks;
    const char* word;
    const char* rack;
    int complexity;
    std::vector<std::string> stored;
  } cases[] = {
      {"novelty", "   HAUS", "", "HAUS", "E", 5, {}},
      {"extension", "   HAUS", "", "HAUSE", "E", 5, {"   HAUSE"}},
      {"letter just after the span", "   HAUS", "  &", "EN", "EN", 5, {}},
      {"letter just before the span", "   HAUS", "       &", "EN", "EN", 5, {}},
      {"anchor with empty ends",
       "   HAUS",
       "         &",
       "EN",
       "EN",
       5,
       {"   HAUS EN", "   HAUS  EN"}},
      {"touches nothing", "", "", "EN", "EN", 5, {}},
      {"anchor, complexity 0", "", "    &", "EN", "EN", 0, {}},
      {"anchor, complexity 1", "", "    &", "EN", "EN", 1, {"   EN", "    EN"}},
      {"two anchors, complexity 1", "", "    &&", "EIN", "EIN", 1, {"  EIN", "     EIN"}},
      {"15 letters exactly", "ABCDEFGH", "", "ABCDEFGHIJKLMNO", "ONMLKJI", 5, {"ABCDEFGHIJKLMNO"}},
      {"rack too short", "", "   &", "EE", "E", 5, {}},
      {"letters on the line", "  H U", "", "HAUS", "SA", 5, {"  HAUS"}},
      {"wrong letter on the line", "  H X", "", "HAUS", "SAU", 5, {}},
      {"first move, short word",
       "",
       "       8",
       "HAU",
       "UAH",
       0,
       {"     HAU", "      HAU", "       HAU"}},
      {"first move, long word stays on the line",
       "",
       "       8",
       "ABCDEFGHI",
       "ABCDEFGHI",
       0,
       {"ABCDEFGHI", " ABCDEFGHI", "  ABCDEFGHI", "   ABCDEFGHI", "    ABCDEFGHI", "     ABCDEFGHI",
        "      ABCDEFGHI"}},
      {"longer than the line", "", "       8", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", 0, {}},
  };
  for (const Case& c : cases) {
    Settings.Complexity = static_cast<std::uint8_t>(c.complexity);
    std::uint8_t count = 0;
    TryWord(L(c.marks), cp437::FromUtf8(c.word), L(c.line), cp437::FromUtf8(c.rack), count);
    EXPECT_EQ(Stored(count), c.stored) << c.name;
  }
}

// The worked example's tree: E (EN, ER) and N (NE, NEN). N under E is a
// word end without continuations, followed by its sibling R.
const dicttest::Bytes kExample = {0x81, 0x16, 0xC0, 0x6A, 0x4B, 0x43, 0xC8};

TEST_F(PatternTest, WalkOrderAndPruning) {
  UseBytes(kExample);
  const TLine first = L("       8");
  // N is not available, its sibling R still is.
  EXPECT_EQ(HandOut(L(""), "ER", first),
            (std::vector<std::pair<std::string, int>>{{"       ER", 2}, {"      ER", 1}}));
  // Words in file order, each at every start; handed out last found first.
  EXPECT_EQ(HandOut(L(""), "NE", first),
            (std::vector<std::pair<std::string, int>>{
                {"       NE", 2}, {"      NE", 2}, {"       EN", 2}, {"      EN", 1}}));
  EXPECT_EQ(HandOut(L(""), "NEN", first).size(), 7u);  // NEN at 6, 7 and 8 too
  EXPECT_TRUE(HandOut(L(""), "RR", first).empty());
}

// E at squares 3, 8 and 13 and a rack of N: EN fits three times, NE three
// times; the walk meets EN first.
TEST_F(PatternTest, LimitAndHandOutOrder) {
  UseBytes(kExample);
  const TLine line = L("  E    E    E");
  static std::vector<int> progress;  // a plain function as the view's hook
  progress.clear();
  TView view;
  view.CandidateProgress = [](int n) { progress.push_back(n); };
  SetView(view);
  Settings.SearchDepth = 3;
  EXPECT_EQ(HandOut(line, "N", L("")),
            (std::vector<std::pair<std::string, int>>{
                {"  E    E    EN", 2}, {"  E    EN   E", 2}, {"  EN   E    E", 1}}));
  EXPECT_EQ(progress, (std::vector<int>{0, 1, 2}));

  Settings.SearchDepth = 2;  // the third placement is found, shown, and taken back
  progress.clear();
  EXPECT_EQ(HandOut(line, "N", L("")).size(), 2u);
  EXPECT_EQ(progress, (std::vector<int>{0, 1, 2}));

  Settings.SearchDepth = 4;
  EXPECT_EQ(HandOut(line, "N", L("")).front().first, " NE    E    E");

  Work.HintMode = true;  // the hint collects up to 200, whatever the depth
  Settings.SearchDepth = 1;
  EXPECT_EQ(HandOut(line, "N", L("")).size(), 6u);
}

// The hint and the first move count Complexity as 15 while they collect,
// and leave it as it was.
TEST_F(PatternTest, HintAllowsEveryCrossWord) {
  UseBytes(kExample);
  Settings.Complexity = 0;
  const TLine marks = L("    &&");
  EXPECT_TRUE(HandOut(L(""), "EN", marks).empty());
  Work.HintMode = true;
  EXPECT_EQ(HandOut(L(""), "EN", marks).size(), 6u);  // EN and NE at 4, 5, 6
  EXPECT_EQ(Settings.Complexity, 0);
}

// A file of one zero byte: the word "Ü", then beyond the end an endless
// chain of "Ü" siblings. Where "Ü" fits, each of them offers it again up to
// the limit; where it does not, the walk leaves the chain at once.
TEST_F(PatternTest, NodesBeyondTheEnd) {
  UseBytes({0x00});
  const auto first = HandOut(L(""), "Ü", L("       8"));
  ASSERT_EQ(first.size(), 200u);
  EXPECT_EQ(first.front().first, "       Ü");
  EXPECT_TRUE(HandOut(L(""), "Ü", L("")).empty());
  EXPECT_TRUE(HandOut(L(""), "A", L("       8")).empty());
}

TEST_F(PatternTest, UserWordsJoinTheCandidates) {
  UseBytes(kExample);
  testsupport::WriteText(testsupport::ScratchDir() / "lexikulo.neu",
                         "NE\r\n\r\nRENNE\r\nNENNENNENNENNENNEN\r\nEN");
  const TLine first = L("       8");
  Work.UserListExists = true;
  // NE again from the list; RENNE lacks letters; the long word has no place.
  EXPECT_EQ(HandOut(L(""), "EN", first),
            (std::vector<std::pair<std::string, int>>{{"       EN", 2},
                                                      {"      EN", 2},
                                                      {"       NE", 2},
                                                      {"      NE", 2},
                                                      {"       NE", 2},
                                                      {"      NE", 2},
                                                      {"       EN", 2},
                                                      {"      EN", 1}}));
  // The line's letters count for the user words too.
  const TLine line = L("NENNENNENNENNEN");
  EXPECT_TRUE(HandOut(line, "N", L("")).empty());
  Work.UserListExists = false;
  EXPECT_EQ(HandOut(L(""), "EN", first).size(), 4u);
}

// On the built dictionary the walk leaves out whole subtrees by the line's
// letters, the rack and the placement rules; it must still collect exactly
// what TryWord makes of every spellable word of the listing, in its order,
// from the decoded tree and from the bits alike. The lines are the kinds a
// game meets: anchors only, one word, letters scattered, a crowded line,
// letters near both ends, the first move.
TEST_F(PatternTest, BuiltDictionaryCollectsWhatTryWordMakesOfEachWord) {
  const auto path = dicttest::DosPath(testsupport::BinaryDir() / "gamedir" / "lexikulo.bit");
  const std::string ae = cp437::FromUtf8("Ä"), ue = cp437::FromUtf8("Ü");
  const std::string rack = "NR" + ae + "TSE" + ue;
  const std::vector<dicttest::TLineCase> cases = {
      {"               ", "    &&  &      ", "EINRSTL"},
      {"   HAUS        ", "  &    &       ", "EINRSTL"},
      {"  T  BAUM  E   ", " & &&    && &  ", "AEGINRS"},
      {"RAT SEE BOOT AN", "               ", "EINSTUR"},
      {"E      R      N", " &&        &&  ", rack.c_str()},
      {"    SCH        ", "   &   &&&     ", "EEILNRT"},
      {"               ", "       8       ", "ERNSTAG"},
  };
  for (TDictionaryReads reads : {TDictionaryReads::kDecoded, TDictionaryReads::kFlatCopy}) {
    UseDictionary(TBitFile::Init(path, 0, true), reads);
    const std::vector<std::string> listed = dicttest::Listed();
    for (int complexity : {0, 2, 15}) {
      std::vector<dicttest::TLineCase> set = cases;
      for (auto& c : set) c.Complexity = complexity;
      EXPECT_EQ(dicttest::PatternDisagreement(set, listed), "") << "complexity " << complexity;
    }
  }
}

}  // namespace
}  // namespace lexikulo

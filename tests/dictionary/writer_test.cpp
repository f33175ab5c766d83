// The dictionary writer and the tool lexikulo-dict: normalising, the exact
// bytes of the worked example, the node order, and the round trip through
// the game's reader with shared continuation lists and wide links.
#include "tools/lexikulo-dict/dict_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

#include "game/dictionary/dictcheck.h"
#include "game/dictionary/dictionary.h"
#include "platform/cp437/cp437.h"
#include "tests/dictionary/fixture.h"
#include "tests/support/test_support.h"

namespace lexikulo {
namespace {

using dicttest::Bytes;
using dicttest::kExample;
using dicttest::Listed;
using dicttest::UseBytes;

class WriterTest : public testing::Test {
 protected:
  void TearDown() override { CloseDictionary(); }
};

TEST_F(WriterTest, Normalising) {
  struct Case {
    const char* in;
    const char* out;  // nullptr: dropped
  } cases[] = {
      {"Haus", "HAUS"},
      {"häuser", "HÄUSER"},
      {"Öl", "ÖL"},
      {"Straße", "STRASSE"},
      {"Übermaß", "ÜBERMASS"},
      {"Gym", "GYM"},
      {"Abc", "ABC"},
      {"ABC", nullptr},
      {"GmbH", nullptr},
      {"ÄU", nullptr},
      {"Hz", nullptr},
      {"Schritt", "SCHRITT"},
      {"a", nullptr},
      {"", nullptr},
      {"x-beliebig", nullptr},
      {"Café", nullptr},
      {"Kindergartenzeit", nullptr},           // 16 letters
      {"Kindergartenzei", "KINDERGARTENZEI"},  // 15 letters
      {"Fußballschuhes", "FUSSBALLSCHUHES"},   // 15 with SS as two
      {"Großstadtgebiet", nullptr},            // 16 with SS as two
      {"abc1", nullptr},
      {"\xff\xfe", nullptr},
  };
  for (const Case& c : cases) {
    auto word = NormalizeWord(c.in);
    if (c.out == nullptr) {
      EXPECT_FALSE(word.has_value()) << c.in;
    } else {
      EXPECT_EQ(word, cp437::FromUtf8(c.out)) << c.in;
    }
  }
}

// The tree in front of the file's trailer (whose bytes the check's tests
// show).
Bytes Tree(Bytes file) {
  file.resize(file.size() - kTrailerSize);
  return file;
}

TEST_F(WriterTest, WorkedExampleBytes) {
  EXPECT_EQ(Tree(WriteDictionary({"EN", "ER", "NE", "NEN"})), kExample);
  EXPECT_EQ(Tree(WriteDictionary({"NEN", "ER", "EN", "NE", "ER"})), kExample);
  EXPECT_EQ(Tree(WriteDictionary({"N"})), Bytes{0xC8});
  EXPECT_THROW(WriteDictionary({}), std::invalid_argument);
  EXPECT_THROW(WriteDictionary({"EN", "E1"}), std::invalid_argument);
  EXPECT_THROW(WriteDictionary({"EN", ""}), std::invalid_argument);
}

// Within a list the node with more words below comes first; ties go in
// alphabet order. A word comes before the longer words through it.
TEST_F(WriterTest, NodeOrder) {
  UseBytes(WriteDictionary({"B", "AB", "ABC", "AC", "ACE", "ACD"}));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"AC", "ACD", "ACE", "AB", "ABC", "B"}));
}

// Stems that are words, each continued by the same endings: the endings'
// list is worth sharing, and the file is long enough for 16- and 32-bit
// links. The input is unsorted and holds duplicates.
std::vector<std::string> SampleWords() {
  std::mt19937 rng(5);
  const std::string letters = cp437::FromUtf8("ABDEGHKLMNRSTUWZÄÖÜ");
  const char* endings[] = {"", "E", "EN", "ER", "ES", "UNG", "UNGEN", "LICH", "LICHE", "LICHEN"};
  std::vector<std::string> words;
  for (int i = 0; i < 2500; ++i) {
    std::string stem;
    for (std::size_t n = 3 + rng() % 4; n > 0; --n) stem += letters[rng() % letters.size()];
    for (const char* ending : endings) words.push_back(stem + ending);
    if (i % 7 == 0) words.push_back(stem);
    if (i % 5 == 0) words.push_back(stem.substr(0, 2) + "Q");
  }
  std::shuffle(words.begin(), words.end(), rng);
  return words;
}

TEST_F(WriterTest, RoundTripWithSharedListsAndWideLinks) {
  std::vector<std::string> words = SampleWords();
  TWriterStats stats;
  const Bytes bytes = WriteDictionary(words, &stats);
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  EXPECT_EQ(stats.Words, words.size());
  EXPECT_GT(stats.SharedLists, 0u);
  EXPECT_GT(stats.LinkedEnds, 1000u);
  EXPECT_GT(stats.LinkWidths[2], 0u);
  EXPECT_GT(stats.LinkWidths[3], 0u);
  EXPECT_LT(stats.Nodes, stats.TreeNodes);

  const Bytes plain = WriteDictionary(words, nullptr, false);
  EXPECT_LT(bytes.size(), plain.size());
  for (const Bytes& file : {bytes, plain}) {
    UseBytes(file);
    std::vector<std::string> listed = Listed();
    std::sort(listed.begin(), listed.end());
    EXPECT_TRUE(listed == words);
    std::size_t missing =
        std::count_if(words.begin(), words.end(), [](const std::string& w) { return !IsWord(w); });
    EXPECT_EQ(missing, 0u);
    EXPECT_FALSE(IsWord(words[0] + "Q"));
  }
}

std::string RunTool(const std::string& arguments) {
  const auto tool = testsupport::BinaryDir() / "bin" / "lexikulo-dict";
  const auto out = testsupport::ScratchDir() / "tool.out";
  EXPECT_EQ(testsupport::RunCommand(tool.string() + " " + arguments, out), 0) << arguments;
  return testsupport::ReadText(out);
}

TEST_F(WriterTest, ToolBuildsListsAndLooksUp) {
  testsupport::WriteText(testsupport::ScratchDir() / "a.txt", "nen\nER\r\nEr\nne\n\nADAC\n");
  testsupport::WriteText(testsupport::ScratchDir() / "b.txt", "en\nGrüße\nHz\nNen\n");
  std::string report = RunTool("build a.txt b.txt -o ex.bit");
  EXPECT_NE(report.find("read 9 words, kept 5, dropped 4 (1 of them duplicates)"),
            std::string::npos)
      << report;
  EXPECT_EQ(RunTool("list ex.bit"), "EN\nER\nNE\nNEN\nGRÜSSE\n");
  testsupport::WriteBytes(testsupport::ScratchDir() / "example.bit", kExample);
  EXPECT_EQ(RunTool("list example.bit"), "EN\nER\nNE\nNEN\n");
  EXPECT_EQ(RunTool("lookup example.bit EN ER NE NEN E N ENE RE NENE en"),
            "EN 1\nER 1\nNE 1\nNEN 1\nE 0\nN 0\nENE 0\nRE 0\nNENE 0\nen 0\n");
  // The three bytes on which the lookup and the listing would differ.
  testsupport::WriteBytes(testsupport::ScratchDir() / "damaged.bit", {0xE8, 0x03, 0xE8});
  const auto tool = testsupport::BinaryDir() / "bin" / "lexikulo-dict";
  const auto err = testsupport::ScratchDir() / "tool.err";
  for (const char* command : {" list damaged.bit", " lookup damaged.bit K"}) {
    EXPECT_EQ(testsupport::RunCommand(tool.string() + command, {}, err), 1) << command;
    EXPECT_EQ(testsupport::ReadText(err), "lexikulo-dict: damaged.bit is damaged\n");
  }
}

}  // namespace
}  // namespace lexikulo

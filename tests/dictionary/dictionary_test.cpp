// The dictionary reader: the worked example of EN, ER, NE and NEN, the node
// forms, damaged files, the fast reads against the bit-by-bit reads, and
// the built lexikulo.bit with its trailer.
#include "game/dictionary/dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <set>

#include "game/dictionary/dictcheck.h"
#include "platform/cp437/cp437.h"
#include "tests/dictionary/fixture.h"
#include "tests/support/test_support.h"
#include "tools/lexikulo-dict/dict_writer.h"

namespace lexikulo {
namespace {

using dicttest::BitBytes;
using dicttest::Bytes;
using dicttest::kExample;
using dicttest::UseBytes;

class DictionaryTest : public testing::Test {
 protected:
  void TearDown() override { CloseDictionary(); }
};

struct TNode {
  int kind;
  char letter;
  std::int32_t child, sibling;
  bool operator==(const TNode&) const = default;
  friend void PrintTo(const TNode& n, std::ostream* os) {
    *os << "{kind " << n.kind << ", letter " << int(static_cast<unsigned char>(n.letter))
        << ", child " << n.child << ", sibling " << n.sibling << "}";
  }
};

TNode NodeAt(std::int32_t pos) {
  TNode node{};
  node.kind = ReadNode(pos, node.letter, node.child, node.sibling);
  return node;
}

void ExpectWords(const std::vector<std::pair<std::string, bool>>& cases) {
  for (const auto& [word, expected] : cases) {
    EXPECT_EQ(IsWord(cp437::FromUtf8(word)), expected) << word;
  }
}

TEST_F(DictionaryTest, WorkedExample) {
  for (TDictionaryReads reads : dicttest::kEveryReads) {
    UseBytes(kExample, 0, reads);
    ExpectWords({{"EN", true},
                 {"ER", true},
                 {"NE", true},
                 {"NEN", true},
                 {"E", false},
                 {"N", false},
                 {"ENE", false},
                 {"RE", false},
                 {"NENE", false},
                 {"", false},
                 {"en", false},
                 {"1EN", false},
                 {" EN", false},
                 {"NEn", false}});
    EXPECT_EQ(NodeAt(0), (TNode{kContinuationsOnly, 'E', 16, 38}));
    EXPECT_EQ(NodeAt(16), (TNode{kWordEnd, 'N', 0, 30}));
    EXPECT_EQ(NodeAt(30), (TNode{kWordEnd, 'R', 0, 0}));
    EXPECT_EQ(NodeAt(38), (TNode{kContinuationsOnly, 'N', 41, 0}));
    EXPECT_EQ(NodeAt(41), (TNode{kWordEndAndMore, 'E', 48, 0}));
    EXPECT_EQ(NodeAt(48), (TNode{kWordEnd, 'N', 0, 0}));
  }
}

TEST_F(DictionaryTest, OneByteFileOfOneWord) {
  UseBytes({0xC8});
  ExpectWords({{"N", true}, {"NN", false}, {"A", false}});
}

TEST_F(DictionaryTest, EveryLetterCodeDecodes) {
  for (int index = 0; index < kLetterCount; ++index) {
    std::string bits;
    for (int b = LetterCodes[index].Length - 1; b >= 0; --b)
      bits += (LetterCodes[index].Value >> b) & 1 ? '1' : '0';
    for (const char* tail : {"00000000000000", "11111111111111"}) {
      UseBytes(BitBytes(bits + tail));
      std::int64_t pos = 0;
      EXPECT_EQ(DecodeLetter(pos), LetterOf(index)) << bits;
      EXPECT_EQ(pos, LetterCodes[index].Length) << bits;
    }
  }
  UseBytes(BitBytes("0111 1111 1111 1111 11"));  // a code cannot begin with 0
  std::int64_t pos = 0;
  EXPECT_EQ(DecodeLetter(pos), kLetterUe);
  EXPECT_EQ(pos, 14);
}

TEST_F(DictionaryTest, LinkWidths) {
  struct Case {
    const char* bits;
    std::int64_t end, target;
  } cases[] = {
      {"00 0101", 6, 11},
      {"01 00010110", 10, 32},
      {"10 0000000100000000", 18, 274},
      {"11 00000000000000000000000000000001", 34, 35},
      {"11 11111111111111111111111111111111", 34, 34 + 0xFFFFFFFFll},
  };
  for (const Case& c : cases) {
    UseBytes(BitBytes(c.bits));
    std::int64_t pos = 0;
    EXPECT_EQ(ReadLink(pos), c.target) << c.bits;
    EXPECT_EQ(pos, c.end) << c.bits;
  }
}

// The node forms, each in a small file written bit by bit.
TEST_F(DictionaryTest, NodeForms) {
  struct Case {
    const char* name;
    const char* bits;
    TNode first;
    std::vector<std::pair<std::string, bool>> words;
  } cases[] = {
      // A with a sibling C, a word end whose continuation B follows at once.
      {"sibling and inline continuations",
       "1010100 00 00 1110 011 10011011 010 10011000 010",
       {kWordEndAndMore, 'A', 18, 29},
       {{"A", true}, {"AB", true}, {"C", true}, {"B", false}, {"CB", false}}},
      // A word end whose continuations lie 3 bits further on.
      {"continuations elsewhere",
       "1010100 011 00 00 0011 111 10011011 010",
       {kWordEndAndMore, 'A', 21, 0},
       {{"A", true}, {"AB", true}}},
      // The marker's second bit is not examined.
      {"marker 01",
       "1010100 011 01 00 0011 111 10011011 010",
       {kWordEndAndMore, 'A', 21, 0},
       {{"A", true}, {"AB", true}}},
      // A second sibling marker after the link: a word end, nothing more.
      {"two markers",
       "1000 00 00 0000 00 110 010",
       {kWordEnd, 'E', 0, 12},
       {{"E", true}, {"EN", false}, {"N", false}}},
      // A sibling link past the signed 32-bit range counts as none.
      {"overflowing link",
       "1000 00 11 11111111111111111111111111111111 010",
       {kWordEnd, 'E', 0, 0},
       {{"E", true}, {"N", false}}},
  };
  for (const Case& c : cases) {
    for (TDictionaryReads reads : dicttest::kEveryReads) {
      UseBytes(BitBytes(c.bits), 0, reads);
      EXPECT_EQ(NodeAt(0), c.first) << c.name;
      ExpectWords(c.words);
    }
  }
}

// Beyond the end every node reads as a word-end "Ü" with a sibling 22 bits
// on, up to the 32-bit limit; lookups answer without walking that chain.
TEST_F(DictionaryTest, NodesBeyondTheEnd) {
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  for (TDictionaryReads reads : dicttest::kEveryReads) {
    UseBytes({0x00}, 0, reads);
    EXPECT_EQ(NodeAt(8), (TNode{kWordEnd, kLetterUe, 0, 30}));
    EXPECT_EQ(NodeAt(max - 30), (TNode{kWordEnd, kLetterUe, 0, max - 8}));
    EXPECT_EQ(NodeAt(max - 10), (TNode{kWordEnd, kLetterUe, 0, 0}));
    ExpectWords({{"Ü", true}, {"A", false}, {"ÜÜ", false}, {"ÜA", false}});
    UseBytes(BitBytes("1000 011"), 0, reads);  // E, a word end whose continuations are all beyond
    ExpectWords({{"E", true}, {"EÜ", true}, {"EN", false}, {"EÜÜ", false}});
  }
}

// Collects ReadNode at `positions` and IsWord of `words` with the current
// dictionary.
std::vector<TNode> Nodes(const std::vector<std::int32_t>& positions) {
  std::vector<TNode> nodes;
  for (std::int32_t pos : positions) nodes.push_back(NodeAt(pos));
  return nodes;
}
std::vector<bool> Lookups(const std::vector<std::string>& words) {
  std::vector<bool> found;
  for (const std::string& word : words) found.push_back(IsWord(word));
  return found;
}

// The decoded tree is made where it can mirror the bits, and every reader
// answers alike on each file: the listing and the lookups.
TEST_F(DictionaryTest, DecodedTreeOnlyWhereItMirrorsTheBits) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool decoded;
  } cases[] = {
      {"worked example", kExample, true},
      // A word end with its continuations behind a link (a shared list).
      {"continuations elsewhere", BitBytes("1010100 011 00 00 0011 111 10011011 010"), true},
      // E, a second sibling marker (a word end, nothing more), its sibling N.
      {"second sibling marker", BitBytes("1000 00 00 0010 00 110 010"), true},
      {"link past the 32-bit range", BitBytes("1000 00 11 11111111111111111111111111111111 010"),
       true},
      // E, then E again as its sibling: the lookup takes the first.
      {"a letter twice in a list", BitBytes("1000 00 00 0011 010 1000 010"), false},
      {"continuations beyond the file", BitBytes("1000 011"), false},
      {"sibling beyond the file", BitBytes("1000 00 01 11111111 010"), false},
      {"unsound sibling reaching past the end", BitBytes("1000 00 00 0000 00 110 010"), false},
  };
  const std::vector<std::string> probes = {"E", "EN", "EE", "A", "AB", "N", "\x9a", "E\x9a", "ENN"};
  for (const Case& c : cases) {
    UseBytes(c.bytes);
    EXPECT_EQ(DecodedTreeBytes() > 0, c.decoded) << c.name;
    const std::vector<std::string> listed = dicttest::Listed();
    const std::vector<bool> found = Lookups(probes);
    for (TDictionaryReads reads : {TDictionaryReads::kFlatCopy, TDictionaryReads::kBitByBit}) {
      UseBytes(c.bytes, 0, reads);
      EXPECT_EQ(DecodedTreeBytes(), 0u) << c.name;
      EXPECT_EQ(dicttest::Listed(), listed) << c.name;
      EXPECT_EQ(Lookups(probes), found) << c.name;
    }
  }
}

std::vector<std::string> RandomWords(std::mt19937& rng, int count) {
  static const std::string letters = cp437::FromUtf8("AEINRSTUÄÜÖQ");
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    std::string word;
    for (std::size_t n = 2 + rng() % 7; n > 0; --n) word += letters[rng() % letters.size()];
    words.push_back(word);
  }
  return words;
}

// The flat copy and the bit-by-bit reads through a small window agree on
// every position and word, on a sound file and on damaged copies of it.
TEST_F(DictionaryTest, FastReadsEqualWindowedReads) {
  std::mt19937 rng(11);
  std::vector<std::string> words = RandomWords(rng, 3000);
  const Bytes sound = WriteDictionary(words);
  std::vector<std::string> probes = RandomWords(rng, 500);
  probes.insert(probes.end(), words.begin(), words.begin() + 500);
  for (int variant = 0; variant < 4; ++variant) {
    Bytes bytes = sound;
    for (int flips = variant * 20; flips > 0; --flips)
      bytes[rng() % bytes.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
    std::vector<std::int32_t> positions;
    for (int i = 0; i < 3000; ++i)
      positions.push_back(static_cast<std::int32_t>(rng() % (bytes.size() * 8 + 100)));
    UseBytes(bytes);
    auto fast_nodes = Nodes(positions);
    auto fast_found = Lookups(probes);
    UseBytes(bytes, 200);
    ASSERT_LT(DictFile->WindowSize, DictFile->FileSize);
    EXPECT_EQ(Nodes(positions), fast_nodes) << "variant " << variant;
    EXPECT_EQ(Lookups(probes), fast_found) << "variant " << variant;
    if (variant == 0) {
      EXPECT_EQ(std::count(fast_found.begin() + 500, fast_found.end(), true), 500);
    }
  }
}

// The built dictionary decoded: the same words in the same order as from
// its bits, and the same answers to lookups of its words and of words one
// letter away.
TEST_F(DictionaryTest, BuiltDictionaryReadsAlikeDecoded) {
  const auto path = dicttest::DosPath(testsupport::BinaryDir() / "gamedir" / "lexikulo.bit");
  UseDictionary(TBitFile::Init(path, 0, true), TDictionaryReads::kDecoded);
  ASSERT_GT(DecodedTreeBytes(), 0u);
  const std::vector<std::string> listed = dicttest::Listed();
  std::mt19937 rng(5);
  std::vector<std::string> probes;
  for (std::size_t i = 0; i < listed.size(); i += 97) {
    probes.push_back(listed[i]);
    std::string changed = listed[i];
    changed[rng() % changed.size()] = LetterOf(static_cast<int>(rng() % kLetterCount));
    probes.push_back(changed);
    probes.push_back(listed[i] + LetterOf(static_cast<int>(rng() % kLetterCount)));
  }
  const std::vector<bool> found = Lookups(probes);
  UseDictionary(TBitFile::Init(path, 0, true), TDictionaryReads::kFlatCopy);
  EXPECT_EQ(dicttest::Listed(), listed);
  EXPECT_EQ(Lookups(probes), found);
}

// The built dictionary: the words a German player lays and expects to be
// accepted, and none of the names and abbreviations nobody accepts.
TEST_F(DictionaryTest, BuiltDictionaryHoldsTheWordsAPlayerExpects) {
  const auto path = testsupport::BinaryDir() / "gamedir" / "lexikulo.bit";
  const Bytes bytes = testsupport::ReadBytes(path);
  ASSERT_GT(bytes.size(), kTrailerSize);
  EXPECT_TRUE(DictionaryFileIsSound(bytes));
  auto file = TBitFile::Init(dicttest::DosPath(path), 0, true);
  ASSERT_NE(file, nullptr);
  UseDictionary(std::move(file));
  std::set<std::string> listed;
  std::size_t duplicates = 0;
  EXPECT_TRUE(ForEachWord([&](std::string_view word) {
    duplicates += !listed.insert(std::string(word)).second;
    return true;
  }));
  EXPECT_EQ(duplicates, 0u);
  EXPECT_GT(listed.size(), 250000u);
  // The trailer counts the words, and the tree is sound without it too.
  const auto at = bytes.end() - 8;
  EXPECT_EQ(at[0] | at[1] << 8 | at[2] << 16 | std::uint32_t{at[3]} << 24, listed.size());
  EXPECT_EQ(CheckTree(std::span(bytes).first(bytes.size() - kTrailerSize)).Words, listed.size());
  std::size_t missing = 0, i = 0;
  for (const std::string& word : listed) {
    if (i++ % 50 == 0) missing += !IsWord(word);
  }
  EXPECT_EQ(missing, 0u);
  ExpectWords({
      // Nouns in every case and number, compounds, loan words.
      {"HAUS", true},
      {"HAUSES", true},
      {"HÄUSER", true},
      {"HÄUSERN", true},
      {"STRASSE", true},
      {"KÜHLSCHRANK", true},
      {"KÜHLSCHRÄNKEN", true},
      {"TAXI", true},
      {"COMPUTER", true},
      {"MÜLLER", true},
      {"ESSEN", true},
      {"EIS", true},
      {"EISES", true},
      {"EISSES", false},
      // Verbs: finite forms, participles, the zu-infinitive, separable verbs joined.
      {"GING", true},
      {"GINGST", true},
      {"GEGANGEN", true},
      {"GINGEST", true},
      {"ABZUARBEITEN", true},
      {"ABARBEITETE", true},
      // Adjectives in every declension and comparison.
      {"SCHÖN", true},
      {"SCHÖNEM", true},
      {"SCHÖNER", true},
      {"SCHÖNSTEN", true},
      // Function words.
      {"AB", true},
      {"ZU", true},
      {"JE", true},
      {"UM", true},
      {"DOCH", true},
      {"EUCH", true},
      // People, places, countries, rivers, brands and companies.
      {"DONALD", false},
      {"SVEN", false},
      {"ANNA", false},
      {"HAYDN", false},
      {"MADRID", false},
      {"WEIMAR", false},
      {"BERLIN", false},
      {"KUBA", false},
      {"RHEIN", false},
      {"DEUTSCHLAND", false},
      {"ROSENHEIM", false},
      {"EDEKA", false},
      {"SONY", false},
      {"OPEL", false},
      {"MICROSOFT", false},
      // Abbreviations, with a full stop or in capitals.
      {"EVTL", false},
      {"ETC", false},
      {"DEZ", false},
      {"ANZ", false},
      {"VORL", false},
      {"SA", false},
      {"CA", false},
      {"USW", false},
      {"PKW", false},
      {"ADAC", false},
  });
}

}  // namespace
}  // namespace lexikulo

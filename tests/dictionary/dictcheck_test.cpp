// The check of a dictionary file: sound trees written bit by bit and by the
// writer, a damaged tree for each rule, the bounds of the walks, the
// trailer, the readers' agreement on every damaged copy the check lets
// through, and the opening at start-up.
#include "game/dictionary/dictcheck.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/dictionary/dictionary.h"
#include "platform/cp437/cp437.h"
#include "tests/dictionary/agreement.h"
#include "tests/dictionary/fixture.h"
#include "tests/support/test_support.h"
#include "tools/lexikulo-dict/dict_writer.h"

namespace lexikulo {
namespace {

using dicttest::BitBytes;
using dicttest::Bytes;
using dicttest::kExample;

class DictionaryCheck : public testing::Test {
 protected:
  void TearDown() override { CloseDictionary(); }
};

// The tree of a written file, without its trailer.
Bytes TreeOf(Bytes file) {
  file.resize(file.size() - kTrailerSize);
  return file;
}

std::string Binary(std::uint32_t value, int width) {
  std::string bits;
  for (int b = width - 1; b >= 0; --b) bits += (value >> b) & 1 ? '1' : '0';
  return bits;
}

// Lists 0 to `last` of two nodes A and B each, both word ends that link to
// the next list, which is thus shared (the last list's two end there): the
// unfolded tree doubles with every list, 2^(last + 2) - 2 nodes and words.
Bytes DoublingTree(int last) {
  const std::string a = "1010100", b = "10011011", link8 = "01";
  std::string bits;
  for (int k = 0; k < last; ++k) {
    bits += a + "00" + link8 + Binary(15, 8) + "01100" + link8 + Binary(23, 8);
    bits += b + "01100" + link8 + Binary(0, 8);
  }
  return BitBytes(bits + a + "00" + link8 + Binary(3, 8) + "010" + b + "010");
}

// One word of `length` E's, each E a word end too.
Bytes ChainOfE(int length) {
  std::string bits;
  for (int k = 1; k < length; ++k) bits += "1000 011";
  return BitBytes(bits + "1000 010");
}

TEST_F(DictionaryCheck, SoundTreesAndTheirWords) {
  struct Case {
    const char* name;
    Bytes tree;
    std::uint32_t words;
  } cases[] = {
      {"the worked example", kExample, 4},
      {"one byte, the word N", {0xC8}, 1},
      // N, then R with the continuation E: N, R, RE.
      {"a list of two", BitBytes("110 00 00 0011 010  10010 011  1000 010"), 3},
      {"written", TreeOf(dicttest::DictionaryOf({"HAUS", "HAUSE", "HÄUSER", "MAUS", "ÖL"})), 5},
      {"2^24 - 2 nodes", DoublingTree(22), (1u << 24) - 2},
      {"a word of 255 letters", ChainOfE(255), 255},
  };
  for (const Case& c : cases) {
    const TTreeCheck check = CheckTree(c.tree);
    EXPECT_TRUE(check.Sound) << c.name;
    EXPECT_EQ(check.Words, c.words) << c.name;
    EXPECT_TRUE(DictionaryFileIsSound(c.tree)) << c.name;
  }
}

TEST_F(DictionaryCheck, DamagedTrees) {
  const Bytes written = TreeOf(dicttest::DictionaryOf({"HAUS", "HAUSE", "HÄUSER", "MAUS", "ÖL"}));
  Bytes example_and_a_byte = kExample;
  example_and_a_byte.push_back(0);
  struct Case {
    const char* name;
    Bytes tree;
  } cases[] = {
      {"all zeros", Bytes(64, 0)},
      {"a code that begins with 0", BitBytes("0111 1111 1111 1111 1100 0000")},
      {"a second sibling marker", BitBytes("1000 00 00 0000 00 110 010")},
      {"a link beyond the end", BitBytes("1000 00 00 1111 010")},
      {"a bit between two nodes", BitBytes("110 00 00 0100 010 1 10010 010")},
      {"a link into a node", BitBytes("110 00 00 0010 011 10010 010")},
      {"a byte behind the tree", example_and_a_byte},
      {"cut", Bytes(written.begin(), written.begin() + written.size() / 2)},
      {"the three bytes e8 03 e8", {0xE8, 0x03, 0xE8}},
      // N, then N again with the continuation E: the lookup stops at the
      // first N, the listing has NE.
      {"a letter twice in a list", BitBytes("110 00 00 0011 010  110 011  1000 010")},
      {"2^25 - 2 nodes", DoublingTree(23)},
      {"a word of 256 letters", ChainOfE(256)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(CheckTree(c.tree).Sound) << c.name;
    EXPECT_FALSE(DictionaryFileIsSound(c.tree)) << c.name;
  }
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    EXPECT_FALSE(DictionaryFileIsSound(dicttest::Pattern(1 + seed * 97, seed))) << seed;
  }
}

// Why a letter may stand only once in a list: the readers would disagree.
TEST_F(DictionaryCheck, ATwiceLetterSplitsTheReaders) {
  dicttest::UseBytes(BitBytes("110 00 00 0011 010  110 011  1000 010"));
  EXPECT_FALSE(IsWord("NE"));
  EXPECT_EQ(dicttest::Disagreement(), "a word is listed twice");
  dicttest::UseBytes(BitBytes("110 00 00 0011 010  10010 011  1000 010"));
  EXPECT_TRUE(IsWord("RE"));
  EXPECT_EQ(dicttest::Disagreement(), "");
}

TEST_F(DictionaryCheck, TheTrailerOfTheWorkedExample) {
  // The CRC-32 of the tree and the trailer's first 12 bytes, by a
  // reference implementation (zlib's crc32).
  const Bytes expected = {0x81, 0x16, 0xC0, 0x6A, 0x4B, 0x43, 0xC8, 'L',  'X',  'D',  'T', 7,
                          0,    0,    0,    4,    0,    0,    0,    0xCB, 0x6F, 0x73, 0x39};
  const Bytes file = WriteDictionary({"EN", "ER", "NE", "NEN"});
  EXPECT_EQ(file, expected);
  EXPECT_TRUE(DictionaryFileIsSound(file));

  struct Case {
    const char* name;
    std::size_t at;
    std::uint8_t flip;
  } damages[] = {
      {"a padding bit of the tree", 6, 0x01},  // the tree stays sound
      {"the tree's size", 11, 0x01},
      {"the word count", 15, 0x01},
      {"the CRC", 22, 0x80},
      {"the magic", 7, 0x20},
  };
  for (const Case& d : damages) {
    Bytes damaged = file;
    damaged[d.at] ^= d.flip;
    EXPECT_FALSE(DictionaryFileIsSound(damaged)) << d.name;
  }
  // Without its last byte the trailer is no trailer, and its other bytes
  // lie behind the tree.
  EXPECT_FALSE(DictionaryFileIsSound(Bytes(file.begin(), file.end() - 1)));
  // Without any of it the tree is sound on its own.
  EXPECT_TRUE(DictionaryFileIsSound(kExample));
}

// Bits flipped in a written tree: every copy that the check lets through
// reads alike with all three readers.
TEST_F(DictionaryCheck, EveryTreeItAcceptsReadsAlike) {
  std::mt19937 rng(3);
  const Bytes tree = TreeOf(dicttest::DictionaryOf(
      {"EN", "ER", "NE", "NEN", "NENNE", "RENNE", "ERNTE", "TEE", "SEE", "ÜBER", "NEST", "RAST"}));
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    Bytes copy = tree;
    for (int flips = 1 + round % 3; flips > 0; --flips)
      copy[rng() % copy.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
    if (!CheckTree(copy).Sound) continue;
    ++accepted;
    dicttest::UseBytes(copy);
    ASSERT_EQ(dicttest::Disagreement(), "") << "round " << round;
  }
  EXPECT_GT(accepted, 50);  // flips that keep a sound tree: padding, kinds, links
}

TEST_F(DictionaryCheck, OpeningAtStartUp) {
  const auto here = testsupport::ScratchDir() / "lexikulo.bit";
  std::filesystem::remove(here);
  EXPECT_EQ(OpenDictionary(), TDictionaryOpen::kMissing);
  EXPECT_EQ(DictFile, nullptr);
  struct Case {
    const char* name;
    Bytes file;
    TDictionaryOpen opened;
  } cases[] = {
      {"empty", {}, TDictionaryOpen::kMissing},
      {"written", WriteDictionary({"EN", "ER"}), TDictionaryOpen::kOpened},
      {"a bare tree", kExample, TDictionaryOpen::kOpened},
      {"zeros", Bytes(1000, 0), TDictionaryOpen::kDamaged},
      {"random bytes", dicttest::Pattern(5000, 7), TDictionaryOpen::kDamaged},
      {"cut", Bytes(kExample.begin(), kExample.begin() + 5), TDictionaryOpen::kDamaged},
  };
  for (const Case& c : cases) {
    testsupport::WriteBytes(here, c.file);
    EXPECT_EQ(OpenDictionary(), c.opened) << c.name;
    EXPECT_EQ(DictFile != nullptr, c.opened == TDictionaryOpen::kOpened) << c.name;
    if (DictFile) {
      EXPECT_TRUE(IsWord("EN")) << c.name;
    }
    CloseDictionary();
  }
}

}  // namespace
}  // namespace lexikulo

// The cached file and the bit file: the block chain, the window and its
// reloads, byte and bit reads at and beyond the end, both bit orders.
#include "game/dictionary/bitfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/dictionary/fixture.h"

namespace lexikulo {
namespace {

using dicttest::Bytes;
using dicttest::Pattern;
using dicttest::WriteFresh;

std::unique_ptr<TBitFile> Open(const Bytes& bytes, std::int32_t max_size = 0, bool msb = true) {
  auto file = TBitFile::Init(WriteFresh(bytes), max_size, msb);
  EXPECT_NE(file, nullptr);
  return file;
}

int BitOf(const Bytes& bytes, std::int64_t n, bool msb) {
  if (n >= static_cast<std::int64_t>(bytes.size()) * 8) return 0;
  int shift = msb ? 7 - static_cast<int>(n % 8) : static_cast<int>(n % 8);
  return (bytes[static_cast<std::size_t>(n / 8)] >> shift) & 1;
}

TEST(BitFileTest, OneByteFileYieldsItsBitsThenZeros) {
  auto file = Open({0xA5});
  EXPECT_EQ(file->BitCount, 0);
  for (int expected : {1, 0, 1, 0, 0, 1, 0, 1}) {
    EXPECT_FALSE(file->Eof());
    EXPECT_EQ(file->ReadBit(), expected);
  }
  EXPECT_TRUE(file->Eof());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(file->ReadBit(), 0);
}

TEST(BitFileTest, BitOrders) {
  struct Case {
    bool msb;
    std::uint8_t byte;
    std::vector<int> bits;
  } cases[] = {
      {false, 0x01, {1, 0, 0, 0, 0, 0, 0, 0}},
      {true, 0x01, {0, 0, 0, 0, 0, 0, 0, 1}},
      {false, 0xC2, {0, 1, 0, 0, 0, 0, 1, 1}},
      {true, 0xC2, {1, 1, 0, 0, 0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    auto file = Open({c.byte, 0xFF}, 0, c.msb);
    for (int bit : c.bits) EXPECT_EQ(file->ReadBit(), bit) << int(c.byte) << " msb " << c.msb;
  }
}

TEST(BitFileTest, SeekBitAtOrBeyondTheEnd) {
  auto file = Open({0xFF, 0xFF});
  for (std::int32_t pos : {16, 17, 1000}) {
    file->SeekBit(pos);
    EXPECT_TRUE(file->Eof()) << pos;
    EXPECT_EQ(file->ReadBit(), 0) << pos;
  }
  file->SeekBit(15);
  EXPECT_EQ(file->ReadBit(), 1);
  EXPECT_TRUE(file->Eof());
}

TEST(BitFileTest, ConstructionFailsOnMissingOrEmptyFile) {
  EXPECT_EQ(TBitFile::Init("missing.bit", 0, true), nullptr);
  EXPECT_EQ(TCachedFile::Init(WriteFresh({}), 0), nullptr);
}

TEST(CachedFileTest, RemainderGoesIntoTheHeadBlock) {
  const Bytes bytes = Pattern(65531);
  auto file = Open(bytes);
  ASSERT_NE(file->Blocks, nullptr);
  TCacheBlock* head = file->Blocks.get();
  TCacheBlock* second = head->Next.get();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(head->Size, 1);
  EXPECT_EQ(second->Size, 65530);
  EXPECT_EQ(second->Next, nullptr);
  file->Seek(0);
  EXPECT_EQ(file->CurBlock, head);
  EXPECT_EQ(file->ReadByte(), bytes[0]);
  EXPECT_EQ(file->CurBlock, second);
  EXPECT_EQ(file->ReadByte(), bytes[1]);
  file->Seek(65530);
  EXPECT_EQ(file->CurBlock, second);
  EXPECT_EQ(file->CurOffset, 65529);
  EXPECT_EQ(file->ReadByte(), bytes[65530]);
  EXPECT_EQ(file->ReadByte(), kEndOfFileByte);
}

TEST(CachedFileTest, SeekOutsideTheFile) {
  const Bytes bytes = Pattern(40);
  auto file = Open(bytes);
  file->Seek(-5);
  EXPECT_EQ(file->Position, 0);
  EXPECT_EQ(file->ReadByte(), bytes[0]);
  for (std::int32_t pos : {40, 41, 1 << 30}) {
    file->Seek(pos);
    EXPECT_EQ(file->Position, 40);
    EXPECT_TRUE(file->TCachedFile::Eof());
    EXPECT_EQ(file->ReadByte(), kEndOfFileByte);
    EXPECT_EQ(file->ReadByte(), kEndOfFileByte);
    EXPECT_EQ(file->Position, 40);
  }
}

TEST(CachedFileTest, WindowReloadsWhereTheSeekGoes) {
  const Bytes bytes = Pattern(1000);
  auto file = Open(bytes, 100);
  EXPECT_EQ(file->WindowSize, 100);
  struct Case {
    std::int32_t seek, window_start;
  } cases[] = {
      {50, 0},     // inside: no reload
      {500, 500},  // beyond: starts at the byte
      {950, 900},  // near the end: ends at the end of the file
      {920, 900},  // inside again
      {10, 10},    // before: reloads too
  };
  for (const Case& c : cases) {
    file->Seek(c.seek);
    EXPECT_EQ(file->WindowStart, c.window_start) << c.seek;
    EXPECT_EQ(file->ReadByte(), bytes[static_cast<std::size_t>(c.seek)]) << c.seek;
  }
}

// Sequential reads cross block ends and window ends; the window here is two
// blocks (4,470 and 65,530 bytes) of a file three times as long.
TEST(CachedFileTest, SequentialReadAcrossBlocksAndWindows) {
  const Bytes bytes = Pattern(210000);
  auto file = Open(bytes, 70000);
  ASSERT_NE(file->Blocks->Next, nullptr);
  EXPECT_EQ(file->Blocks->Size, 4470);
  file->Seek(0);
  std::size_t mismatches = 0;
  for (std::uint8_t expected : bytes) mismatches += file->ReadByte() != expected;
  EXPECT_EQ(mismatches, 0u);
  EXPECT_EQ(file->ReadByte(), kEndOfFileByte);
}

// Mismatches of `check` at 3000 random bit positions of a 150,000-byte
// windowed file, in both bit orders: up to 64 bits beyond the end, and one
// seek in ten within 40 bits before it. `check` seeks and reads itself.
template <typename Check>
void ExpectFileBitsAtRandomSeeks(std::uint32_t pattern_seed, std::uint32_t seed, Check check) {
  const Bytes bytes = Pattern(150000, pattern_seed);
  const std::int64_t bits = static_cast<std::int64_t>(bytes.size()) * 8;
  std::mt19937 rng(seed);
  for (bool msb : {true, false}) {
    auto file = Open(bytes, 70000, msb);
    std::size_t mismatches = 0;
    for (int i = 0; i < 3000; ++i) {
      std::int64_t pos = rng() % (bits + 64);
      if (i % 10 == 0) pos = bits - 1 - static_cast<std::int64_t>(rng() % 40);
      mismatches += check(*file, bytes, pos, msb, rng);
    }
    EXPECT_EQ(mismatches, 0u) << "msb " << msb;
  }
}

// Random bit seeks on a windowed file give the file's bits, in both orders,
// up to and beyond the end.
TEST(BitFileTest, RandomBitReadsOnAWindowedFile) {
  ExpectFileBitsAtRandomSeeks(
      7, 3, [](TBitFile& file, const Bytes& bytes, std::int64_t pos, bool msb, std::mt19937&) {
        file.SeekBit(static_cast<std::int32_t>(pos));
        std::size_t mismatches = 0;
        for (std::int64_t n = pos; n < pos + 40; ++n)
          mismatches += file.ReadBit() != BitOf(bytes, n, msb);
        return mismatches;
      });
}

// Runs of bits read at once are the file's bits, the first highest, in
// both orders: across bytes, blocks and window reloads, and past the end
// (zeros), from any bit offset.
TEST(BitFileTest, RunsOfBitsOnAWindowedFile) {
  ExpectFileBitsAtRandomSeeks(
      11, 5, [](TBitFile& file, const Bytes& bytes, std::int64_t pos, bool msb, std::mt19937& rng) {
        const int count = 1 + static_cast<int>(rng() % 32);
        file.SeekBit(static_cast<std::int32_t>(pos));
        std::uint32_t expected = 0;
        for (std::int64_t n = pos; n < pos + count; ++n) {
          expected = expected << 1 | static_cast<std::uint32_t>(BitOf(bytes, n, msb));
        }
        std::size_t mismatches = file.ReadBits(count) != expected;
        mismatches += file.ReadBit() != BitOf(bytes, pos + count, msb);
        return mismatches;
      });
}

struct TBitState {
  std::int32_t position, window_start, block_start;
  std::uint16_t offset;
  std::uint8_t buffer, count;
  bool operator==(const TBitState&) const = default;
};

TBitState StateOf(const TBitFile& file) {
  return {file.Position,  file.WindowStart, file.CurBlock->StartPos,
          file.CurOffset, file.BitBuffer,   file.BitCount};
}

// BitsAt gives the file's bits and leaves the file as SeekBit and ReadBits
// leave a twin, step after step: inside a block, at its last bytes, across
// the block boundary of a two-block window, at the window's ends (reloads),
// in a window smaller than a run of 64 bits and at the file's end, in both
// bit orders. The one that reads at once was read whole first and then
// given its window (Rewindow), which leaves it as the twin's Init does.
TEST(BitFileTest, BitsAtReadsAsSeekAndReadBits) {
  struct Case {
    std::size_t size;
    std::int32_t window;
    std::vector<std::int32_t> bytes;  // seeks at every bit of 12 bytes from each
  } cases[] = {
      {40, 10, {0, 4, 26, 34}},
      {13, 3, {0, 1, 6}},
      {140000, 70000, {0, 4462, 69990, 139990, 60000, 4000}},
  };
  for (const Case& c : cases) {
    const Bytes bytes = Pattern(c.size, 9);
    for (bool msb : {true, false}) {
      auto fast = Open(bytes, 0, msb);
      fast->BitsAt(8 * static_cast<std::int32_t>(c.size) - 20, 64);
      ASSERT_TRUE(fast->Rewindow(c.window));
      auto twin = Open(bytes, c.window, msb);
      EXPECT_EQ(fast->WindowSize, c.window);
      std::size_t mismatches = !(StateOf(*fast) == StateOf(*twin));
      for (std::int32_t from : c.bytes) {
        for (std::int32_t pos = 8 * from; pos < 8 * (from + 12); ++pos) {
          for (int count : {0, 1, 7, 8, 9, 17, 25, 31, 32, 33, 47, 57, 63, 64}) {
            std::uint64_t expected = 0;
            for (std::int64_t n = pos; n < pos + count; ++n) {
              expected = expected << 1 | static_cast<std::uint64_t>(BitOf(bytes, n, msb));
            }
            mismatches += fast->BitsAt(pos, count) != expected;
            twin->SeekBit(pos);
            for (int left = count; left > 0; left -= 32) twin->ReadBits(std::min(left, 32));
            mismatches += !(StateOf(*fast) == StateOf(*twin));
          }
        }
      }
      EXPECT_EQ(mismatches, 0u) << c.size << " msb " << msb;
      for (int n = 0; n < 40; ++n) mismatches += fast->ReadBit() != twin->ReadBit();
      EXPECT_EQ(mismatches, 0u) << c.size << " msb " << msb;
    }
  }
}

}  // namespace
}  // namespace lexikulo

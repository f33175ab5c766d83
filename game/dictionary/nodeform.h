// Inside the dictionary library only: one node of the letter tree taken
// apart from any source of bits. The reader (ReadNode, over DictFile) and
// the check of a file's structure (over the bytes of a file) share it, so
// that what the check accepts is exactly what the reader reads.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "game/dictionary/dictionary.h"

namespace lexikulo::internal {

// The number of one bits; std::popcount is a library call where the
// instruction cannot be assumed.
inline int Ones(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555u);
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

// A letter code as the first 14 bits at a position give it: the letter's
// index and the code's length. Bits that begin with 0 (a damaged file)
// give "Ü" and 14.
struct TDecoded {
  std::uint8_t Index;
  std::uint8_t Length;
};
// The code for every 14 bits, made at compile time (dictionary.cpp).
extern const std::array<TDecoded, 1 << 14> kDecodeTable;

// The 64 bits of `bytes` from bit `pos` (not negative), the first one most
// significant; bits beyond the bytes read as 0.
// The last bytes' part, apart, so that the sanitizers guard its array only
// when it is used.
[[gnu::noinline]] inline std::uint64_t RunAtEnd(std::span<const std::uint8_t> bytes,
                                                std::int64_t pos) {
  std::uint8_t last[9] = {};
  std::copy(bytes.begin() + (pos >> 3), bytes.end(), last);
  return RunOf(last, static_cast<int>(pos & 7));
}

inline std::uint64_t RunAt(std::span<const std::uint8_t> bytes, std::int64_t pos) {
  const auto size = static_cast<std::int64_t>(bytes.size());
  const std::int64_t first = pos >> 3;
  if (first >= size) return 0;
  if (first + 9 <= size) return RunOf(bytes.data() + first, static_cast<int>(pos & 7));
  return RunAtEnd(bytes, pos);
}

// A node's fields. Child and Sibling are the links' targets as read (0 for
// none; they may lie beyond any file). End is the first bit after the
// node's own fields: where its inline continuations begin, or its next
// neighbour in the file. Sound is false for a letter code that begins with
// 0 and for a second sibling marker, forms only a damaged file holds.
// Linked says that the continuations lie behind a link (perhaps one of
// offset 0, right behind the node), where other nodes may lead as well.
struct TNodeFields {
  int Kind = kWordEnd;  // or kWordEndAndMore, kContinuationsOnly
  std::uint8_t Letter = 0;
  bool Sound = true;
  bool Linked = false;
  std::int64_t Child = 0;
  std::int64_t Sibling = 0;
  std::int64_t End = 0;
};

// The bits from a position on, 64 at a time from `run(pos)` (the 64 bits
// from pos, the first one most significant). Peek and Skip take only what
// the last Load holds, unchecked: a node's fields up to its continuation
// link take at most 55 bits, and that link is loaded afresh (ParseNode).
template <typename TRun>
class TBitCursor {
 public:
  TBitCursor(const TRun& run, std::int64_t pos) : run_(run), pos_(pos) { Load(); }

  void Load() { bits_ = run_(pos_); }
  // The next `count` (1 to 32) bits, the first one most significant.
  std::uint32_t Peek(int count) const { return static_cast<std::uint32_t>(bits_ >> (64 - count)); }
  // Past `count` (up to 32) bits.
  void Skip(int count) {
    bits_ <<= count;
    pos_ += count;
  }
  std::uint32_t Take(int count) {
    const std::uint32_t value = Peek(count);
    Skip(count);
    return value;
  }
  std::int64_t Pos() const { return pos_; }

 private:
  const TRun& run_;
  std::int64_t pos_;
  std::uint64_t bits_ = 0;  // the bits from pos_ on that the last Load gave
};

// A link (2-bit width selector, then 4, 8, 16 or 32 bits of offset): its
// target, the position after it plus the offset.
template <typename TRun>
std::int64_t TakeLink(TBitCursor<TRun>& at) {
  const int width = 4 << at.Take(2);
  const std::int64_t offset = at.Take(width);
  return at.Pos() + offset;
}

// The node at pos, from `run(pos)`. Its form is told by the 4 bits after
// the letter code; 5 are looked at, the most that one form skips. The
// first load holds the code (14 bits at most), the form, a sibling link
// (36 bits at most) and the form after it. Inline in every caller: each
// reads a node in its inner loop, with its own source of bits.
template <typename TRun>
[[gnu::always_inline]] inline TNodeFields ParseNode(const TRun& run, std::int64_t pos) {
  TBitCursor<TRun> at(run, pos);
  TNodeFields node;
  const std::uint32_t code = at.Peek(14);
  const TDecoded decoded = kDecodeTable[code];
  node.Letter = decoded.Index;
  node.Sound = (code >> 13) != 0;
  at.Skip(decoded.Length);
  std::uint32_t form = at.Peek(5) >> 1;
  if (form <= 3) {
    at.Skip(2);
    node.Sibling = TakeLink(at);
    form = at.Peek(5) >> 1;
  }
  switch (form) {
    case 0:
    case 1:
    case 2:
    case 3:
      node.Sound = false;  // a second sibling marker: a word end, nothing more
      break;
    case 4:
    case 5:
      at.Skip(3);  // 010; the fourth bit belongs to what follows
      break;
    case 6:
      at.Skip(5);  // 011 and the marker, whose second bit is not examined
      node.Kind = kWordEndAndMore;
      node.Linked = true;
      at.Load();
      node.Child = TakeLink(at);
      break;
    case 7:
      at.Skip(3);
      node.Kind = kWordEndAndMore;
      node.Child = at.Pos();
      break;
    default:
      node.Kind = kContinuationsOnly;
      node.Child = at.Pos();
  }
  node.End = at.Pos();
  return node;
}

}  // namespace lexikulo::internal

// Inside the dictionary library only: one node of the letter tree taken
// apart from any source of bits. The reader (ReadNode, over DictFile) and
// the check of a file's structure (over the bytes of a file) share it, so
// that what the check accepts is exactly what the reader reads.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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
const std::array<TDecoded, 1 << 14>& DecodeTable();

// Count (1 to 32) bits of `bytes` from bit `pos` (not negative), the first
// one most significant; bits beyond the bytes read as 0. Eight bytes from
// the byte of `pos` on hold them, as one big-endian number.
inline std::uint32_t BitsOf(std::span<const std::uint8_t> bytes, std::int64_t pos, int Count) {
  const auto size = static_cast<std::int64_t>(bytes.size());
  const std::int64_t first = pos >> 3;
  if (first >= size) return 0;
  std::uint64_t window = 0;
  if (first + 8 <= size) {
    std::memcpy(&window, bytes.data() + first, 8);
    if constexpr (std::endian::native == std::endian::little) window = __builtin_bswap64(window);
  } else {
    for (std::int64_t at = first; at < first + 8; ++at) {
      window = (window << 8) | (at < size ? bytes[at] : 0);
    }
  }
  const int shift = 64 - static_cast<int>(pos & 7) - Count;
  return static_cast<std::uint32_t>((window >> shift) & ((std::uint64_t{1} << Count) - 1));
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

// The bits from a position on, read from `bits(pos, count)` 32 at a time
// as they are needed: the fields of a node mostly come from one read.
template <typename TBits>
class TBitCursor {
 public:
  TBitCursor(const TBits& bits, std::int64_t pos) : bits_(bits), pos_(pos) {}

  // The next `count` (1 to 32) bits, the first one most significant.
  std::uint32_t Peek(int count) {
    if (count > have_) {
      run_ |= std::uint64_t{bits_(pos_ + have_, 32)} << (32 - have_);
      have_ += 32;
    }
    return static_cast<std::uint32_t>(run_ >> (64 - count));
  }
  // Past `count` bits, no more than the last Peek gave.
  void Skip(int count) {
    run_ <<= count;
    have_ -= count;
    pos_ += count;
  }
  std::uint32_t Take(int count) {
    const std::uint32_t value = Peek(count);
    Skip(count);
    return value;
  }
  std::int64_t Pos() const { return pos_; }

 private:
  const TBits& bits_;
  std::int64_t pos_;
  std::uint64_t run_ = 0;  // the bits from pos_ on, from the top
  int have_ = 0;           // how many of them are read (at most 63)
};

// A link (2-bit width selector, then 4, 8, 16 or 32 bits of offset): its
// target, the position after it plus the offset.
template <typename TBits>
std::int64_t TakeLink(TBitCursor<TBits>& at) {
  const int width = 4 << at.Take(2);
  const std::int64_t offset = at.Take(width);
  return at.Pos() + offset;
}

// The node at pos, from `bits(pos, count)`. Its form is told by the 4 bits
// after the letter code; 5 are looked at, the most that one form skips.
template <typename TBits>
TNodeFields ParseNode(const TBits& bits, std::int64_t pos) {
  TBitCursor<TBits> at(bits, pos);
  TNodeFields node;
  const std::uint32_t code = at.Peek(14);
  const TDecoded decoded = DecodeTable()[code];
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

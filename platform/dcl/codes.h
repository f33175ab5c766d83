// The fixed Huffman codes of the implode format and the tables built from
// them at compile time. The decoder (explode.cpp) and the compressor
// (implode.cpp) share this header; nothing outside platform/dcl uses it.
//
// The stream is read from the least significant bit of each byte up. A code
// of n bits is the canonical code of its symbol (symbols ordered by code
// length, then by value) with every bit inverted, sent most significant bit
// first. Extra bits and plain literals are sent as they are, low bit first.
//
// Operations:
//   StreamCodes  - the code word of every symbol in stream bit order; the
//                  compressor writes these.
//   IsComplete   - whether code lengths leave no bit pattern undecodable;
//                  checked once at compile time.
//   DecodeTable  - a lookup table from the next kBits stream bits to a
//                  symbol and its code length; the decoder reads with it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace dcl::codes {

// Code lengths of the literals (ASCII mode), by byte value.
inline constexpr std::array<std::uint8_t, 256> kLiteralBits = {
    11, 12, 12, 12, 12, 12, 12, 12, 12, 8,  7,  12, 12, 7,  12, 12,  //
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 13, 12, 12, 12, 12, 12,  //
    4,  10, 8,  12, 10, 12, 10, 8,  7,  7,  8,  9,  7,  6,  7,  8,   //
    7,  6,  7,  7,  7,  7,  8,  7,  7,  8,  8,  12, 11, 7,  9,  11,  //
    12, 6,  7,  6,  6,  5,  7,  8,  8,  6,  11, 9,  6,  7,  6,  6,   //
    7,  11, 6,  6,  6,  7,  9,  8,  9,  9,  11, 8,  11, 9,  12, 8,   //
    12, 5,  6,  6,  6,  5,  6,  6,  6,  5,  11, 7,  5,  6,  5,  5,   //
    6,  10, 5,  5,  5,  5,  8,  7,  8,  8,  10, 11, 11, 12, 12, 12,  //
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  //
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  //
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  //
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  //
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  //
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  //
    13, 12, 13, 13, 13, 12, 13, 13, 13, 12, 13, 13, 13, 13, 12, 13,  //
    13, 13, 12, 12, 12, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,
};

// Code lengths of the 16 length symbols, and what each symbol stands for:
// the copy length is kLengthBase + the next kLengthExtra bits. Symbol 0 is
// length 3 and symbol 1 length 2: the shortest code goes to the most common
// length.
inline constexpr std::array<std::uint8_t, 16> kLengthBits = {2, 3, 3, 3, 4, 4, 4, 5,
                                                             5, 5, 5, 6, 6, 6, 7, 7};
inline constexpr std::array<std::uint16_t, 16> kLengthBase = {3,  2,  4,  5,  6,  7,  8,   9,
                                                              10, 12, 16, 24, 40, 72, 136, 264};
inline constexpr std::array<std::uint8_t, 16> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0,
                                                              1, 2, 3, 4, 5, 6, 7, 8};

// Code lengths of the 64 distance symbols: the high bits of distance - 1.
// The low bits follow as they are: two for a copy of length 2, else as many
// as the header's dictionary byte says (4, 5 or 6).
inline constexpr std::array<std::uint8_t, 64> kDistanceBits = {
    2, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6,  //
    6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,  //
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,  //
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
};

inline constexpr int kMaxLiteralBits = 13;
inline constexpr int kMaxLengthBits = 7;
inline constexpr int kMaxDistanceBits = 8;

// Length symbol 15 with all eight extra bits set ends the stream.
inline constexpr unsigned kEndLength = 519;
inline constexpr unsigned kMinMatch = 2;
inline constexpr unsigned kMaxMatch = kEndLength - 1;
// A copy of length 2 carries only two low distance bits.
inline constexpr unsigned kMaxShortDistance = 64 << 2;
inline constexpr unsigned kMaxDictionaryBits = 6;
inline constexpr unsigned kMaxDistance = 64u << kMaxDictionaryBits;

template <std::size_t N>
constexpr std::array<std::uint16_t, N> StreamCodes(const std::array<std::uint8_t, N>& bits) {
  std::array<std::uint16_t, N> words{};
  unsigned code = 0;
  for (unsigned length = 1; length <= 16; ++length, code <<= 1) {
    for (std::size_t symbol = 0; symbol < N; ++symbol) {
      if (bits[symbol] != length) continue;
      // Invert the canonical code and reverse it, so that its first bit is
      // the lowest one the bit writer sends.
      unsigned inverted = ~code++ & ((1u << length) - 1);
      unsigned word = 0;
      for (unsigned i = 0; i < length; ++i) word |= ((inverted >> i) & 1u) << (length - 1 - i);
      words[symbol] = static_cast<std::uint16_t>(word);
    }
  }
  return words;
}

// True when the code lengths fill the code space exactly: then every bit
// pattern decodes to a symbol, and a decode table has no empty entry.
template <std::size_t N>
constexpr bool IsComplete(const std::array<std::uint8_t, N>& bits) {
  unsigned long space = 0;
  for (auto length : bits) space += 1ul << (16 - length);
  return space == 1ul << 16;
}
static_assert(IsComplete(kLiteralBits) && IsComplete(kLengthBits) && IsComplete(kDistanceBits));

// A table entry holds the symbol in its low 8 bits and the code length above.
inline constexpr unsigned kEntrySymbolMask = 0xFF;
inline constexpr unsigned kEntryLengthShift = 8;

template <int kBits, std::size_t N>
constexpr std::array<std::uint16_t, std::size_t{1} << kBits> DecodeTable(
    const std::array<std::uint8_t, N>& bits) {
  static_assert(N <= 256);
  const auto words = StreamCodes(bits);
  std::array<std::uint16_t, std::size_t{1} << kBits> table{};
  for (std::size_t symbol = 0; symbol < N; ++symbol) {
    const unsigned length = bits[symbol];
    // Every entry whose low `length` bits are the code word decodes to it.
    for (std::size_t high = 0; high < (std::size_t{1} << (kBits - length)); ++high) {
      table[words[symbol] | (high << length)] =
          static_cast<std::uint16_t>(symbol | (length << kEntryLengthShift));
    }
  }
  return table;
}

}  // namespace dcl::codes

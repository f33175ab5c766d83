// A bit-at-a-time stream builder for tests (see stream_writer.h); it shares
// only the code tables with the compressor.
#include "tests/dcl/stream_writer.h"

#include "platform/dcl/codes.h"

namespace dclsamples {
namespace c = dcl::codes;

StreamWriter::StreamWriter(unsigned mode, unsigned dictionary_bits)
    : mode_(mode), dictionary_bits_(dictionary_bits) {
  Put(mode, 8);
  Put(dictionary_bits, 8);
}

// The lowest bit goes first: Put(6, 3) appends 0, 1, 1. Bytes() fills each byte from its lowest
// bit too, so the two header values come out as plain bytes.
void StreamWriter::Put(unsigned value, unsigned n) {
  for (unsigned i = 0; i < n; ++i) bits_.push_back((value >> i) & 1);
}

StreamWriter& StreamWriter::Literal(std::uint8_t byte) {
  static constexpr auto kWords = c::StreamCodes(c::kLiteralBits);
  Put(0, 1);
  if (mode_ == 1) {
    Put(kWords[byte], c::kLiteralBits[byte]);
  } else {
    Put(byte, 8);
  }
  return *this;
}

StreamWriter& StreamWriter::Copy(unsigned length, unsigned distance) {
  static constexpr auto kLengthWords = c::StreamCodes(c::kLengthBits);
  static constexpr auto kDistanceWords = c::StreamCodes(c::kDistanceBits);
  unsigned s = 0;
  // Finds the symbol whose range, from its base over 2^extra lengths, holds `length`. The search
  // has no other end, so the length must be one the table covers.
  while (
      !(length >= c::kLengthBase[s] && length - c::kLengthBase[s] < (1u << c::kLengthExtra[s]))) {
    ++s;
  }
  Put(1, 1);
  Put(kLengthWords[s], c::kLengthBits[s]);
  Put(length - c::kLengthBase[s], c::kLengthExtra[s]);
  // The end code has no distance, so the 0 that End() passes is never reduced by one.
  if (length == c::kEndLength) return *this;
  // Length 2 keeps just two low bits. Distance 10 is stored as 9, giving high 2 and low 1; a
  // longer copy with 4 dictionary bits gives high 0 and low 9.
  unsigned low_bits = length == 2 ? 2 : dictionary_bits_;
  unsigned high = (distance - 1) >> low_bits;
  Put(kDistanceWords[high], c::kDistanceBits[high]);
  Put((distance - 1) & ((1u << low_bits) - 1), low_bits);
  return *this;
}

StreamWriter& StreamWriter::End() {
  return Copy(c::kEndLength, 0);
}

std::vector<std::uint8_t> StreamWriter::Bytes() const {
  std::vector<std::uint8_t> bytes((bits_.size() + 7) / 8);
  for (std::size_t i = 0; i < bits_.size(); ++i) {
    if (bits_[i]) bytes[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
  }
  return bytes;
}

}  // namespace dclsamples

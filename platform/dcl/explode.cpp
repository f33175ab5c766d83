// The decoder of the implode format. It runs entirely in the work area the
// caller lends: an input buffer and an output window that holds the last 4 KB
// of output (the largest dictionary) plus room to collect output before it
// goes to the write callback. Codes are decoded by table lookup on a 64-bit
// bit buffer, one lookup per code.
#include <cstdint>
#include <cstring>

#include "platform/dcl/codes.h"
#include "platform/dcl/dcl.h"

namespace dcl {
namespace {

namespace c = codes;

constexpr auto kLiteralTable = c::DecodeTable<c::kMaxLiteralBits>(c::kLiteralBits);
constexpr auto kLengthTable = c::DecodeTable<c::kMaxLengthBits>(c::kLengthBits);
constexpr auto kDistanceTable = c::DecodeTable<c::kMaxDistanceBits>(c::kDistanceBits);

constexpr std::size_t kInputSize = 2048;
constexpr std::size_t kWindowSize = kExplodeWorkSize - kInputSize;
// A copy of 8 bytes at a time may run up to 7 bytes past its end.
constexpr std::size_t kCopySlack = 8;
// Output is handed on once the window fills up to here, so that the longest
// copy still fits behind it.
constexpr std::size_t kFlushAt = kWindowSize - c::kMaxMatch - kCopySlack;
static_assert(kFlushAt > c::kMaxDistance);

// The most bits one literal or one copy takes: flag, length code and extra
// bits, distance code and low bits.
constexpr unsigned kMaxSymbolBits =
    1 + c::kMaxLengthBits + 8 + c::kMaxDistanceBits + c::kMaxDictionaryBits;

std::uint64_t LoadLittleEndian64(const unsigned char* p) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// The compressed stream as bits, low bit of each byte first.
class BitInput {
 public:
  BitInput(const ReadCallback& read, unsigned char* buffer) : read_(read), buffer_(buffer) {}

  // Makes at least kMaxSymbolBits bits available unless the input has ended.
  void Refill() {
    if (count_ >= kMaxSymbolBits) return;
    if (end_ - next_ >= 8) {
      // Bits above count_ already hold the bytes from next_ on, so loading
      // them again where they stand changes nothing.
      bits_ |= LoadLittleEndian64(next_) << count_;
      next_ += (63 - count_) >> 3;
      count_ |= 56;
      return;
    }
    RefillSlowly();
  }

  // The next bits, zero past the end of the input.
  std::uint64_t Peek() const { return bits_; }
  unsigned Available() const { return count_; }
  // Drops `n` bits; false when the input ended before them.
  bool Drop(unsigned n) {
    if (n > count_) return false;
    bits_ >>= n;
    count_ -= n;
    return true;
  }

 private:
  void RefillSlowly() {
    for (;;) {
      while (count_ <= 56 && next_ < end_) {
        bits_ |= std::uint64_t{*next_++} << count_;
        count_ += 8;
      }
      if (count_ >= kMaxSymbolBits || ended_) return;
      std::size_t got = read_(buffer_, kInputSize);
      if (got == 0) {
        ended_ = true;
        return;
      }
      next_ = buffer_;
      end_ = buffer_ + (got < kInputSize ? got : kInputSize);
    }
  }

  const ReadCallback& read_;
  unsigned char* buffer_;
  const unsigned char* next_ = nullptr;
  const unsigned char* end_ = nullptr;
  std::uint64_t bits_ = 0;
  unsigned count_ = 0;
  bool ended_ = false;
};

// The output: the dictionary the copies reach back into, and the bytes not
// yet handed to the write callback.
class Window {
 public:
  Window(const WriteCallback& write, unsigned char* buffer) : write_(write), buffer_(buffer) {}

  unsigned char* Next() { return buffer_ + pos_; }
  // Bytes of earlier output a copy may reach back to.
  std::size_t History() const { return pos_; }
  void Advance(std::size_t n) { pos_ += n; }
  bool Full() const { return pos_ >= kFlushAt; }

  // Hands on the collected output and keeps the last 4 KB as dictionary.
  bool Flush() {
    if (pos_ > written_ && !write_(buffer_ + written_, pos_ - written_)) return false;
    if (pos_ > c::kMaxDistance) {
      std::memmove(buffer_, buffer_ + pos_ - c::kMaxDistance, c::kMaxDistance);
      pos_ = c::kMaxDistance;
    }
    written_ = pos_;
    return true;
  }

 private:
  const WriteCallback& write_;
  unsigned char* buffer_;
  std::size_t pos_ = 0;
  std::size_t written_ = 0;
};

// Copies `length` bytes from `distance` back; overlapping copies repeat the
// last `distance` bytes, as the format wants.
void CopyMatch(unsigned char* to, std::size_t distance, std::size_t length) {
  const unsigned char* from = to - distance;
  if (distance >= 8) {
    for (std::size_t i = 0; i < length; i += 8) std::memcpy(to + i, from + i, 8);
  } else if (distance == 1) {
    std::memset(to, *from, length);
  } else {
    for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
  }
}

template <bool kAsciiLiterals>
int Decode(BitInput& in, Window& out, unsigned dictionary_bits) {
  for (;;) {
    in.Refill();
    const std::uint64_t bits = in.Peek();
    if ((bits & 1) == 0) {
      unsigned literal = (bits >> 1) & 0xFF;
      unsigned used = 9;
      if constexpr (kAsciiLiterals) {
        unsigned entry = kLiteralTable[(bits >> 1) & ((1u << c::kMaxLiteralBits) - 1)];
        literal = entry & c::kEntrySymbolMask;
        used = 1 + (entry >> c::kEntryLengthShift);
      }
      if (!in.Drop(used)) return kUnexpectedEnd;
      *out.Next() = static_cast<unsigned char>(literal);
      out.Advance(1);
    } else {
      unsigned entry = kLengthTable[(bits >> 1) & ((1u << c::kMaxLengthBits) - 1)];
      unsigned symbol = entry & c::kEntrySymbolMask;
      unsigned used = 1 + (entry >> c::kEntryLengthShift);
      unsigned extra = c::kLengthExtra[symbol];
      unsigned length = c::kLengthBase[symbol] + ((bits >> used) & ((1u << extra) - 1));
      used += extra;
      if (length == c::kEndLength) return in.Drop(used) ? kOk : kUnexpectedEnd;

      entry = kDistanceTable[(bits >> used) & ((1u << c::kMaxDistanceBits) - 1)];
      used += entry >> c::kEntryLengthShift;
      unsigned low_bits = length == 2 ? 2 : dictionary_bits;
      std::size_t distance = (((entry & c::kEntrySymbolMask) << low_bits) |
                              ((bits >> used) & ((1u << low_bits) - 1))) +
                             1;
      used += low_bits;
      if (!in.Drop(used)) return kUnexpectedEnd;
      if (distance > out.History()) return kBadData;
      CopyMatch(out.Next(), distance, length);
      out.Advance(length);
    }
    if (out.Full() && !out.Flush()) return kWriteFailed;
  }
}

// Reads one header byte; -1 when the input ended.
int HeaderByte(BitInput& in) {
  in.Refill();
  int value = static_cast<int>(in.Peek() & 0xFF);
  return in.Drop(8) ? value : -1;
}

}  // namespace

int explode(const ReadCallback& read, const WriteCallback& write, void* work,
            std::size_t work_size) {
  if (work == nullptr || work_size < kExplodeWorkSize) return kBadWorkArea;
  auto* area = static_cast<unsigned char*>(work);
  BitInput in(read, area);
  Window out(write, area + kInputSize);

  int mode = HeaderByte(in);
  if (mode < 0) return kUnexpectedEnd;
  if (mode > 1) return kBadLiteralMode;
  int dictionary_bits = HeaderByte(in);
  if (dictionary_bits < 0) return kUnexpectedEnd;
  if (dictionary_bits < 4 || dictionary_bits > 6) return kBadDictionarySize;

  int result = mode == 1 ? Decode<true>(in, out, static_cast<unsigned>(dictionary_bits))
                         : Decode<false>(in, out, static_cast<unsigned>(dictionary_bits));
  if (result != kOk) return result;
  return out.Flush() ? kOk : kWriteFailed;
}

}  // namespace dcl

// The compressor of the implode format. Its codes are fixed, so the exact
// cost in bits of every literal and every copy is known before anything is
// written. The compressor reads its input in blocks, finds the matches at
// every position with hash chains (a short one of its own for the copies of
// length 2), and chooses for each block the cheapest sequence of literals
// and copies by dynamic programming over positions.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/dcl/codes.h"
#include "platform/dcl/dcl.h"

namespace dcl {
namespace {

namespace c = codes;

// The small steps marked always_inline run for every byte of the input:
// the sanitizers' checks of the fuzz build make them look too large to
// inline, and a call for each cost a tenth of a compression there.

constexpr auto kLiteralWords = c::StreamCodes(c::kLiteralBits);
constexpr auto kLengthWords = c::StreamCodes(c::kLengthBits);
constexpr auto kDistanceWords = c::StreamCodes(c::kDistanceBits);

constexpr std::array<std::uint8_t, c::kEndLength + 1> kLengthSymbol = [] {
  std::array<std::uint8_t, c::kEndLength + 1> symbols{};
  for (unsigned s = 0; s < c::kLengthBase.size(); ++s) {
    for (unsigned i = 0; i < (1u << c::kLengthExtra[s]); ++i) {
      symbols[c::kLengthBase[s] + i] = static_cast<std::uint8_t>(s);
    }
  }
  return symbols;
}();

// Bits of a copy's flag, length code and extra bits, by copy length.
constexpr std::array<std::uint8_t, c::kEndLength + 1> kLengthCost = [] {
  std::array<std::uint8_t, c::kEndLength + 1> costs{};
  for (unsigned length = c::kMinMatch; length <= c::kEndLength; ++length) {
    unsigned s = kLengthSymbol[length];
    costs[length] = static_cast<std::uint8_t>(1 + c::kLengthBits[s] + c::kLengthExtra[s]);
  }
  return costs;
}();

// Input is parsed in blocks of this many bytes; copies do not cross the end
// of a block, which costs a few bits per block at most.
constexpr std::size_t kBlockSize = std::size_t{1} << 16;
constexpr std::size_t kBufferSize = c::kMaxDistance + kBlockSize;
constexpr unsigned kHashBits = 14;
constexpr unsigned kPairHashBits = 12;
// How many earlier positions with the same three-byte hash are tried.
constexpr unsigned kMaxChain = 64;
// A match this long is taken as it is: the positions it covers are not
// searched, which keeps runs and repeated blocks fast.
constexpr unsigned kNiceLength = 128;
constexpr std::int64_t kNowhere = std::numeric_limits<std::int64_t>::min() / 2;
constexpr std::uint32_t kUnreached = std::numeric_limits<std::uint32_t>::max();

// The compressed stream as bits, low bit of each byte first, handed to the
// write callback in chunks.
class BitOutput {
 public:
  explicit BitOutput(const WriteCallback& write) : write_(write) {}

  // Appends the low `n` bits of `value` (n <= 32).
  [[gnu::always_inline]] void Put(std::uint32_t value, unsigned n) {
    bits_ |= std::uint64_t{value} << count_;
    count_ += n;
    while (count_ >= 8) {
      bytes_[used_++] = static_cast<unsigned char>(bits_);
      bits_ >>= 8;
      count_ -= 8;
    }
    if (used_ >= kChunk) Flush();
  }

  // Pads the last byte with zero bits and hands on everything; false when a
  // write failed at any point.
  bool Finish() {
    if (count_ > 0) Put(0, 8 - count_);
    Flush();
    return !failed_;
  }
  bool Failed() const { return failed_; }

 private:
  static constexpr std::size_t kChunk = 8192;

  void Flush() {
    if (!failed_ && used_ > 0) failed_ = !write_(bytes_.data(), used_);
    used_ = 0;
  }

  const WriteCallback& write_;
  // A chunk and the few bytes that one Put may add past it.
  std::array<unsigned char, kChunk + 8> bytes_;
  std::size_t used_ = 0;
  std::uint64_t bits_ = 0;
  unsigned count_ = 0;
  bool failed_ = false;
};

struct Step {
  std::uint16_t length;    // 1 for a literal
  std::uint16_t distance;  // 0 for a literal
};

}  // namespace

// What the compressor keeps from one stream to the next: building the hash
// heads and the block's tables again for every stream cost more than
// compressing a small file.
struct Imploder::Tables {
  // The last 4 KB of input before the block (the dictionary), then the block.
  std::unique_ptr<unsigned char[]> buffer =
      std::make_unique_for_overwrite<unsigned char[]>(kBufferSize);

  // Stream positions, chained by the hash of the three bytes there (for
  // copies of 3 and more) and by the hash of the two bytes there (for copies
  // of 2, which reach back 256 bytes at most): the latest with each hash, and
  // for each position the one before it with the same hash.
  std::vector<std::int64_t> head = std::vector<std::int64_t>(std::size_t{1} << kHashBits, kNowhere);
  std::vector<std::int64_t> prev = std::vector<std::int64_t>(c::kMaxDistance, kNowhere);
  std::vector<std::int64_t> pair_head =
      std::vector<std::int64_t>(std::size_t{1} << kPairHashBits, kNowhere);
  std::vector<std::int64_t> pair_prev = std::vector<std::int64_t>(c::kMaxShortDistance, kNowhere);

  // Per position of the block: the cheapest cost in bits to reach it and
  // the last step on that way.
  std::unique_ptr<std::uint32_t[]> cost =
      std::make_unique_for_overwrite<std::uint32_t[]>(kBufferSize + 1);
  std::unique_ptr<Step[]> step = std::make_unique_for_overwrite<Step[]>(kBufferSize + 1);
  std::vector<Step> path;

  // Where the next stream starts: further on than any copy reaches, so that
  // the chains' entries of the streams before count as nowhere, as the
  // fresh tables' do, and are never cleared.
  std::int64_t next_start = 0;
};

namespace {

[[gnu::always_inline]] inline unsigned MatchLength(const unsigned char* a, const unsigned char* b,
                                                   unsigned limit) {
  unsigned n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; n + 8 <= limit; n += 8) {
      std::uint64_t x, y;
      std::memcpy(&x, a + n, 8);
      std::memcpy(&y, b + n, 8);
      if (x != y) return n + static_cast<unsigned>(std::countr_zero(x ^ y)) / 8;
    }
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

class Compressor {
 public:
  Compressor(LiteralMode mode, unsigned dictionary_bits, BitOutput& out, Imploder::Tables& tables)
      : ascii_(mode == LiteralMode::kAscii),
        dictionary_bits_(dictionary_bits),
        dictionary_size_(64u << dictionary_bits),
        out_(out),
        buffer_(tables.buffer.get()),
        base_(tables.next_start),
        inserted_(tables.next_start),
        head_(tables.head.data()),
        prev_(tables.prev.data()),
        pair_head_(tables.pair_head.data()),
        pair_prev_(tables.pair_prev.data()),
        cost_(tables.cost.get()),
        step_(tables.step.get()),
        path_(tables.path),
        next_start_(tables.next_start) {}
  // Also when a callback throws: the chains then hold this stream's
  // positions, which the next stream must not reach.
  ~Compressor() { next_start_ = base_ + static_cast<std::int64_t>(filled_) + c::kMaxDistance + 1; }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  void Run(const ReadCallback& read) {
    bool ended = false;
    while (!ended && !out_.Failed()) {
      std::size_t start = filled_;
      ended = Fill(read);
      if (filled_ == start) break;
      ParseBlock(start);
      EmitBlock(start);
      KeepHistory();
    }
    Put(1 | kLengthWords[15] << 1, 1 + c::kLengthBits[15]);
    Put(0xFF, 8);
  }

 private:
  // Reads until the block is full; true when the input has ended.
  bool Fill(const ReadCallback& read) {
    while (filled_ < kBufferSize) {
      std::size_t room = kBufferSize - filled_;
      std::size_t got = read(buffer_ + filled_, room);
      if (got == 0) return true;
      filled_ += std::min(got, room);
    }
    return false;
  }

  void KeepHistory() {
    std::size_t keep = std::min<std::size_t>(filled_, c::kMaxDistance);
    std::memmove(buffer_, buffer_ + filled_ - keep, keep);
    base_ += static_cast<std::int64_t>(filled_ - keep);
    filled_ = keep;
  }

  std::uint32_t LiteralCost(unsigned char byte) const {
    return 1u + (ascii_ ? c::kLiteralBits[byte] : 8u);
  }
  std::uint32_t DistanceCost(unsigned length, unsigned distance) const {
    unsigned low_bits = length == 2 ? 2 : dictionary_bits_;
    return c::kDistanceBits[(distance - 1) >> low_bits] + low_bits;
  }

  [[gnu::always_inline]] static unsigned Hash(const unsigned char* p) {
    std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    return (v * 2654435761u) >> (32 - kHashBits);
  }
  [[gnu::always_inline]] static unsigned PairHash(const unsigned char* p) {
    return ((p[0] | (p[1] << 8)) * 2654435761u) >> (32 - kPairHashBits);
  }
  [[gnu::always_inline]] const unsigned char* At(std::int64_t pos) const {
    return buffer_ + static_cast<std::size_t>(pos - base_);
  }

  // Enters every position before `pos` that has three bytes of input.
  void InsertUpTo(std::int64_t pos) {
    const std::int64_t end = base_ + static_cast<std::int64_t>(filled_);
    for (; inserted_ < pos && inserted_ + 2 < end; ++inserted_) {
      const unsigned char* p = At(inserted_);
      unsigned h = Hash(p);
      prev_[static_cast<std::size_t>(inserted_) & (c::kMaxDistance - 1)] = head_[h];
      head_[h] = inserted_;
      unsigned h2 = PairHash(p);
      pair_prev_[static_cast<std::size_t>(inserted_) & (c::kMaxShortDistance - 1)] = pair_head_[h2];
      pair_head_[h2] = inserted_;
    }
  }

  // The matches at `pos`, shortest first; each is longer and (as the chain
  // runs from near to far) at least as far back as the one before, so each
  // is the cheapest copy for the lengths between it and the one before.
  unsigned FindMatches(std::int64_t pos, unsigned limit) {
    unsigned count = 0;
    const unsigned char* here = At(pos);
    for (std::int64_t near = pair_head_[PairHash(here)]; pos - near <= c::kMaxShortDistance;
         near = pair_prev_[static_cast<std::size_t>(near) & (c::kMaxShortDistance - 1)]) {
      if (At(near)[0] == here[0] && At(near)[1] == here[1]) {
        matches_[count++] = {2, static_cast<std::uint16_t>(pos - near)};
        break;
      }
    }
    if (limit < 3) return count;
    unsigned best = 2;
    std::int64_t candidate = head_[Hash(here)];
    for (unsigned tries = 0; tries < kMaxChain && pos - candidate <= dictionary_size_; ++tries) {
      const unsigned char* there = At(candidate);
      if (there[best] == here[best]) {
        unsigned length = MatchLength(there, here, limit);
        if (length > best) {
          best = length;
          matches_[count++] = {static_cast<std::uint16_t>(length),
                               static_cast<std::uint16_t>(pos - candidate)};
          if (length >= limit || length >= kNiceLength) break;
        }
      }
      candidate = prev_[static_cast<std::size_t>(candidate) & (c::kMaxDistance - 1)];
    }
    return count;
  }

  [[gnu::always_inline]] void Relax(std::size_t from, unsigned length, unsigned distance,
                                    std::uint32_t cost) {
    std::uint32_t total = cost_[from] + cost;
    if (total < cost_[from + length]) {
      cost_[from + length] = total;
      step_[from + length] = {static_cast<std::uint16_t>(length),
                              static_cast<std::uint16_t>(distance)};
    }
  }

  // Relax for the copies from `from` of every length from `length` to
  // `last` at `distance`; returns the length after them.
  unsigned RelaxCopies(std::size_t from, unsigned length, unsigned last, unsigned distance) {
    const std::uint32_t reached = cost_[from] + DistanceCost(last, distance);
    std::uint32_t* const cost = cost_ + from;
    Step* const step = step_ + from;
    for (; length <= last; ++length) {
      const std::uint32_t total = reached + kLengthCost[length];
      if (total < cost[length]) {
        cost[length] = total;
        step[length] = {static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)};
      }
    }
    return length;
  }

  // Finds the cheapest way to write the bytes from buffer index `start` to
  // the end of the filled buffer.
  void ParseBlock(std::size_t start) {
    const std::size_t size = filled_ - start;
    std::fill(cost_, cost_ + size + 1, kUnreached);
    cost_[0] = 0;
    const std::int64_t first = base_ + static_cast<std::int64_t>(start);
    for (std::size_t i = 0; i < size;) {
      const std::int64_t pos = first + static_cast<std::int64_t>(i);
      InsertUpTo(pos);
      Relax(i, 1, 0, LiteralCost(*At(pos)));
      unsigned limit = static_cast<unsigned>(std::min<std::size_t>(c::kMaxMatch, size - i));
      unsigned count = limit >= 2 ? FindMatches(pos, limit) : 0;
      if (count > 0 && matches_[count - 1].length >= kNiceLength) {
        const Step& m = matches_[count - 1];
        Relax(i, m.length, m.distance, kLengthCost[m.length] + DistanceCost(m.length, m.distance));
        i += m.length;
        continue;
      }
      // Only the pair match may be as short as 2.
      unsigned length = count > 0 && matches_[0].length == 2 ? 2 : 3;
      for (unsigned k = 0; k < count; ++k) {
        length = RelaxCopies(i, length, matches_[k].length, matches_[k].distance);
      }
      ++i;
    }
  }

  void EmitBlock(std::size_t start) {
    path_.clear();
    for (std::size_t i = filled_ - start; i > 0; i -= step_[i].length) path_.push_back(step_[i]);
    const unsigned char* next = buffer_ + start;
    for (auto it = path_.rbegin(); it != path_.rend(); ++it) {
      if (it->distance == 0) {
        PutLiteral(*next);
      } else {
        PutCopy(it->length, it->distance);
      }
      next += it->length;
    }
  }

  void PutLiteral(unsigned char byte) {
    if (ascii_) {
      Put(std::uint32_t{kLiteralWords[byte]} << 1, 1 + c::kLiteralBits[byte]);
    } else {
      Put(std::uint32_t{byte} << 1, 9);
    }
  }

  void PutCopy(unsigned length, unsigned distance) {
    unsigned s = kLengthSymbol[length];
    Put(1 | std::uint32_t{kLengthWords[s]} << 1, 1 + c::kLengthBits[s]);
    Put(length - c::kLengthBase[s], c::kLengthExtra[s]);
    unsigned low_bits = length == 2 ? 2 : dictionary_bits_;
    unsigned high = (distance - 1) >> low_bits;
    Put(kDistanceWords[high], c::kDistanceBits[high]);
    Put((distance - 1) & ((1u << low_bits) - 1), low_bits);
  }

  [[gnu::always_inline]] void Put(std::uint32_t value, unsigned n) { out_.Put(value, n); }

  const bool ascii_;
  const unsigned dictionary_bits_;
  const std::int64_t dictionary_size_;
  BitOutput& out_;

  // The tables (see Imploder::Tables) and where in them this stream is.
  unsigned char* const buffer_;
  std::size_t filled_ = 0;
  std::int64_t base_;  // stream position of buffer_[0]
  std::int64_t inserted_;
  std::int64_t* const head_;
  std::int64_t* const prev_;
  std::int64_t* const pair_head_;
  std::int64_t* const pair_prev_;
  std::uint32_t* const cost_;
  Step* const step_;
  std::vector<Step>& path_;
  std::int64_t& next_start_;

  std::array<Step, kMaxChain + 1> matches_{};
};

}  // namespace

Imploder::Imploder() = default;
Imploder::~Imploder() = default;

int Imploder::Implode(const ReadCallback& read, const WriteCallback& write, LiteralMode mode,
                      std::size_t dictionary_size) {
  if (mode != LiteralMode::kBinary && mode != LiteralMode::kAscii) return kBadLiteralMode;
  unsigned dictionary_bits = 0;
  switch (dictionary_size) {
    case 1024:
      dictionary_bits = 4;
      break;
    case 2048:
      dictionary_bits = 5;
      break;
    case 4096:
      dictionary_bits = 6;
      break;
    default:
      return kBadDictionarySize;
  }
  BitOutput out(write);
  out.Put(static_cast<std::uint32_t>(mode), 8);
  out.Put(dictionary_bits, 8);
  if (!tables_) tables_ = std::make_unique<Tables>();
  Compressor(mode, dictionary_bits, out, *tables_).Run(read);
  return out.Finish() ? kOk : kWriteFailed;
}

int implode(const ReadCallback& read, const WriteCallback& write, LiteralMode mode,
            std::size_t dictionary_size) {
  return Imploder().Implode(read, write, mode, dictionary_size);
}

}  // namespace dcl

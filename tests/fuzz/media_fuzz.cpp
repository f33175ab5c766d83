// Any bytes as a compressed file of the installation media, expanded as the
// installer expands one: read in pieces of varying size, explode gives a
// result code, stays inside its exactly sized work area, and yields no
// more than the input can describe. Decoding what the compressor makes is
// the identity: what a stream expands to (its first kRoundTrip bytes)
// compressed again with the stream's own literal mode and dictionary size,
// or, where the input is no stream, the input itself compressed with the
// mode and size that its first byte names, expands to exactly what went
// in.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dcl/dcl.h"
#include "tests/fuzz/sandbox.h"
#include "tools/dcl-samples/samples.h"

namespace {

using dclsamples::Bytes;
using fuzzsupport::Require;

// A stream may expand to megabytes; the compressor takes its start.
constexpr std::size_t kRoundTrip = 4096;

// Explodes `size` bytes handed on `piece` bytes at a time; keeps the first
// `keep` bytes of what it yields in `start` and returns how many it yielded
// in all.
std::size_t Explode(const std::uint8_t* data, std::size_t size, std::size_t piece, std::size_t keep,
                    Bytes& start, int& result) {
  std::size_t next = 0;
  std::size_t yielded = 0;
  // Exactly the size explode asks for, so that the sanitizer sees any byte
  // it touches past it; kept for the run, as the installer keeps its buffer.
  static std::vector<unsigned char> work(dcl::kExplodeWorkSize);
  start.clear();
  result = dcl::explode(
      [&](unsigned char* buf, std::size_t room) {
        const std::size_t n = std::min({room, piece, size - next});
        if (n > 0) std::memcpy(buf, data + next, n);
        next += n;
        return n;
      },
      [&](const unsigned char* bytes, std::size_t n) {
        start.insert(start.end(), bytes, bytes + std::min(n, keep - start.size()));
        yielded += n;
        return true;
      },
      work.data(), work.size());
  return yielded;
}

void RequireRoundTrip(const Bytes& input, dcl::LiteralMode mode, std::size_t dictionary_size) {
  // One compressor for the whole run, as the media tool keeps one for all
  // its files: its streams do not depend on what it compressed before.
  static dcl::Imploder imploder;
  static Bytes stream, back;
  Require(imploder.Implode(input, stream, mode, dictionary_size) == dcl::kOk,
          "the compressor failed");
  // Handed on whole, in the work area kept for the run.
  int result = -1;
  const std::size_t yielded =
      Explode(stream.data(), stream.size(), stream.size(), input.size(), back, result);
  Require(result == dcl::kOk && yielded == input.size() && back == input,
          "decoding the compressed bytes does not give them back");
}

}  // namespace

// The buffers of the round trip are kept for the run, as the media tool
// keeps its own: under the sanitizers' allocator, which hands out fresh
// memory for each allocation and fills it, new ones for each input cost a
// fifth of the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int result = -1;
  static Bytes start, rest;
  const std::size_t yielded = Explode(data, size, 1 + size % 61, kRoundTrip, start, result);
  // Every copy takes at least 9 bits and yields at most 518 bytes.
  Require(result >= dcl::kOk && result <= dcl::kWriteFailed, "explode gave no result code");
  Require(yielded <= size * 8 / 9 * 518 + 518, "explode yielded more than the input holds");
  if (result == dcl::kOk) {
    const auto mode = data[0] == 1 ? dcl::LiteralMode::kAscii : dcl::LiteralMode::kBinary;
    RequireRoundTrip(start, mode, std::size_t{1} << (data[1] + 6));
  } else if (size > 0) {
    const auto mode = data[0] & 1 ? dcl::LiteralMode::kAscii : dcl::LiteralMode::kBinary;
    rest.assign(data + 1, data + size);
    RequireRoundTrip(rest, mode, std::size_t{1024} << ((data[0] >> 1) % 3));
  }
  return 0;
}

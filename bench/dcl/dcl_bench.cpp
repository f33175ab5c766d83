// Throughput of the implode-format decoder (bytes of output per second) and
// compressor (bytes of input per second), for text and binary data in both
// literal modes, and of zlib's inflate on the same data as the decoder's
// peer. Run: build/bench/dcl_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "bench/support/statistics.h"
#include "platform/dcl/dcl.h"
#include "tools/dcl-samples/samples.h"

namespace {

using dclsamples::Bytes;

// Both buffers are function-local statics, so the first call builds the two of them, 4 MiB each (4
// << 20 = 4,194,304 bytes), whichever one is asked for. The benchmarks call this before their
// loops, which keeps that cost out of the timing.
const Bytes& Input(bool text) {
  static const Bytes kText = dclsamples::Text(4 << 20, 11);
  static const Bytes kBinary = dclsamples::Binary(4 << 20, 12);
  return text ? kText : kBinary;
}

// Reads the second argument, so it suits only benchmarks registered with two.
dcl::LiteralMode Mode(const benchmark::State& state) {
  return state.range(1) != 0 ? dcl::LiteralMode::kAscii : dcl::LiteralMode::kBinary;
}

void SetLabel(benchmark::State& state) {
  state.SetLabel(std::string(state.range(0) != 0 ? "text" : "binary") + " data, " +
                 (state.range(1) != 0 ? "ascii" : "binary") + " literals");
}

void BM_Explode(benchmark::State& state) {
  const Bytes& input = Input(state.range(0) != 0);
  // Compressed once ahead of the loop, so that only decoding is timed.
  const Bytes stream = dclsamples::Implode(input, Mode(state), 4096);
  Bytes work(dcl::kExplodeWorkSize);
  for (auto _ : state) {
    // Both counters restart in each iteration, since every pass decodes the stream from its first
    // byte.
    std::size_t next = 0;
    std::size_t produced = 0;
    int result = dcl::explode(
        [&](unsigned char* buf, std::size_t size) {
          // The last piece may be short, and once the stream is used up n is 0. With 10,000 bytes
          // and requests of 4,096, the calls return 4,096, 4,096, 1,808 and then 0.
          std::size_t n = std::min(size, stream.size() - next);
          std::memcpy(buf, stream.data() + next, n);
          next += n;
          return n;
        },
        [&](const unsigned char* buf, std::size_t size) {
          benchmark::DoNotOptimize(buf);
          produced += size;
          return true;
        },
        work.data(), work.size());
    // Checks the status and the output's length; the bytes themselves are not compared.
    if (result != dcl::kOk || produced != input.size()) state.SkipWithError("explode failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
  SetLabel(state);
}

// The same data deflated by zlib (its default level) and inflated whole.
void BM_Inflate(benchmark::State& state) {
  const Bytes& input = Input(state.range(0) != 0);
  // The worst-case size, so the buffer cannot be too short; compress() then overwrites packed_size
  // with the real length, which uncompress() needs below.
  uLongf packed_size = compressBound(static_cast<uLong>(input.size()));
  Bytes packed(packed_size);
  if (compress(packed.data(), &packed_size, input.data(), static_cast<uLong>(input.size())) !=
      Z_OK) {
    return state.SkipWithError("deflate failed");
  }
  Bytes output(input.size());
  for (auto _ : state) {
    // Goes in as the buffer's capacity and comes out as the length written, so it is set afresh
    // for each call.
    uLongf produced = static_cast<uLongf>(output.size());
    if (uncompress(output.data(), &produced, packed.data(), packed_size) != Z_OK ||
        produced != input.size()) {
      state.SkipWithError("inflate failed");
    }
    benchmark::DoNotOptimize(output.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
  // SetLabel() would read a second argument, which this benchmark does not have.
  state.SetLabel(std::string(state.range(0) != 0 ? "text" : "binary") + " data, zlib level 6");
}

void BM_Implode(benchmark::State& state) {
  const Bytes& all = Input(state.range(0) != 0);
  // Only the first 1 MiB of the 4 MiB is compressed, and the throughput below counts this shorter
  // copy.
  const Bytes input(all.begin(), all.begin() + (1 << 20));
  for (auto _ : state) {
    int result = 0;
    Bytes stream = dclsamples::Implode(input, Mode(state), 4096, &result);
    benchmark::DoNotOptimize(stream.data());
    if (result != dcl::kOk) state.SkipWithError("implode failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
  SetLabel(state);
}

// Arguments: text data (1) or binary data (0); ascii literals (1) or binary (0).
BENCHMARK(BM_Explode)
    ->Apply(lexikulo::bench::MinAndMedian)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inflate)
    ->Apply(lexikulo::bench::MinAndMedian)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Implode)
    ->Apply(lexikulo::bench::MinAndMedian)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

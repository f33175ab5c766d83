// Benchmarks of the dictionary against the built lexikulo.bit: opening it
// with its check (and the check's parts), the decoding of its tree, IsWord
// on words drawn from it and on words it lacks (from the decoded tree, from
// the flat copy's bits, bit by bit, and a hash set of the same words as the
// peer), and the walks over the tree: the whole listing and the pattern
// search's collection on typical lines, decoded and from the bits.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/support/statistics.h"
#include "game/core/state.h"
#include "game/dictionary/decoded.h"
#include "game/dictionary/dictcheck.h"
#include "game/dictionary/dictionary.h"
#include "game/dictionary/pattern.h"
#include "platform/dcl/dcl.h"
#include "platform/dos/dos.h"

namespace {

using namespace lexikulo;
using lexikulo::bench::MinAndMedian;

std::string DictionaryPath() {
  return dos::FromHostPath(LEXIKULO_DICTIONARY_FILE).value_or("");
}

void Open(TDictionaryReads reads = TDictionaryReads::kDecoded) {
  UseDictionary(TBitFile::Init(DictionaryPath(), 0, true), reads);
}

// The reads of a benchmark's first argument.
constexpr TDictionaryReads kReads[] = {TDictionaryReads::kDecoded, TDictionaryReads::kFlatCopy,
                                       TDictionaryReads::kBitByBit};
constexpr const char* kReadsNames[] = {"decoded", "flat copy", "bit by bit"};

// Every 37th word of the dictionary, shuffled, and as many with one letter
// changed (mostly not words).
const std::vector<std::string>& Words(bool present) {
  static const auto sets = [] {
    Open();
    std::vector<std::string> words, absent;
    std::size_t n = 0;
    ForEachWord([&](std::string_view word) {
      if (n++ % 37 == 0) words.emplace_back(word);
      return true;
    });
    std::mt19937 rng(1);
    std::shuffle(words.begin(), words.end(), rng);
    for (std::string word : words) {
      word[rng() % word.size()] = LetterOf(static_cast<int>(rng() % kLetterCount));
      absent.push_back(word);
    }
    return std::pair{words, absent};
  }();
  return present ? sets.first : sets.second;
}

std::vector<std::uint8_t> FileBytes() {
  std::ifstream in(LEXIKULO_DICTIONARY_FILE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's own opening: the file read whole and checked (in the
// dictionary's directory, where the game looks for it).
void BM_OpenDictionary(benchmark::State& state) {
  std::string dir = dos::FSplit(DictionaryPath()).Dir;
  if (!dir.empty()) dir.pop_back();  // the closing backslash
  if (dos::ChDir(dir) != dos::kOk) {
    state.SkipWithError("no game directory");
    return;
  }
  for (auto _ : state) {
    if (OpenDictionary() != TDictionaryOpen::kOpened) state.SkipWithError("not opened");
    benchmark::DoNotOptimize(DictFile.get());
  }
}
BENCHMARK(BM_OpenDictionary)->Apply(MinAndMedian)->Unit(benchmark::kMillisecond);

// The parts of the opening: reading the file, the check of the tree's
// structure, the CRC-32 of the trailer.
void BM_ReadDictionary(benchmark::State& state) {
  for (auto _ : state) {
    Open();
    benchmark::DoNotOptimize(DictFile.get());
  }
}
BENCHMARK(BM_ReadDictionary)->Apply(MinAndMedian)->Unit(benchmark::kMillisecond);

void BM_CheckTree(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = FileBytes();
  const auto tree = std::span(bytes).first(bytes.size() - kTrailerSize);
  for (auto _ : state) {
    if (!CheckTree(tree).Sound) state.SkipWithError("unsound");
  }
}
BENCHMARK(BM_CheckTree)->Apply(MinAndMedian)->Unit(benchmark::kMillisecond);

void BM_Crc32(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = FileBytes();
  for (auto _ : state) benchmark::DoNotOptimize(dcl::Crc32(0, bytes.data(), bytes.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Crc32)->Apply(MinAndMedian)->Unit(benchmark::kMillisecond);

// The decoding that the first lookup or walk after the opening makes; the
// counter is the memory the decoded tree takes.
void BM_DecodeTree(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = FileBytes();
  std::size_t size = 0;
  for (auto _ : state) {
    const auto tree = internal::TDecodedTree::Decode(bytes);
    if (!tree) return state.SkipWithError("not decoded");
    size = tree->Bytes();
  }
  state.counters["KiB"] = static_cast<double>(size) / 1024;
}
BENCHMARK(BM_DecodeTree)->Apply(MinAndMedian)->Unit(benchmark::kMillisecond);

// Arguments: the reads (0 decoded, 1 flat copy, 2 bit by bit); words of
// the list (1) or changed words (0).
void BM_IsWord(benchmark::State& state) {
  const auto& words = Words(state.range(1) != 0);
  Open(kReads[state.range(0)]);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IsWord(words[i]));
    if (++i == words.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetLabel(std::string(kReadsNames[state.range(0)]) +
                 (state.range(1) ? ", words of the list" : ", changed words"));
}
BENCHMARK(BM_IsWord)->Apply(MinAndMedian)->ArgsProduct({{0, 1, 2}, {1, 0}});

// The peer of IsWord: a hash set of every word of the dictionary, asked
// for the same words in the same order.
void BM_HashSetLookup(benchmark::State& state) {
  const auto& words = Words(state.range(0) != 0);
  std::unordered_set<std::string> all;
  Open();
  ForEachWord([&](std::string_view word) {
    all.emplace(word);
    return true;
  });
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(all.count(words[i]));
    if (++i == words.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetLabel(state.range(0) ? "words of the list" : "changed words");
}
BENCHMARK(BM_HashSetLookup)->Apply(MinAndMedian)->Arg(1)->Arg(0);

// The whole tree walked in file order (the listing): argument the reads.
void BM_ListWords(benchmark::State& state) {
  Open(kReads[state.range(0)]);
  std::size_t words = 0;
  for (auto _ : state) {
    words = 0;
    ForEachWord([&](std::string_view) { return ++words != 0; });
  }
  state.SetLabel(std::string(kReadsNames[state.range(0)]) + ", " + std::to_string(words) +
                 " words");
}
BENCHMARK(BM_ListWords)->Apply(MinAndMedian)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One collection of a line's candidates, on typical lines and racks.
struct TLineCase {
  const char* name;
  const char* line;
  const char* marks;
  const char* rack;
  bool hint;
};
const TLineCase kLines[] = {
    {"first move", "               ", "       8       ", "ERNSTAG", false},
    {"one word", "   HAUS        ", "  &    &       ", "EINRSTL", false},
    {"one word, hint", "   HAUS        ", "  &    &       ", "EINRSTL", true},
    {"scattered letters", "  T  BAUM  E   ", " & &&    && &  ", "AEGINRS", false},
    {"crowded line", "RAT SEE BOOT AN", "               ", "EINSTUR", false},
};

// Arguments: the line; the reads (0 decoded, 1 flat copy).
void BM_CollectCandidates(benchmark::State& state) {
  const TLineCase& c = kLines[state.range(0)];
  Open(kReads[state.range(1)]);
  ResetAllState();
  Work.HintMode = c.hint;
  TLine line, marks;
  std::copy_n(c.line, kBoardSize, line.begin());
  std::copy_n(c.marks, kBoardSize, marks.begin());
  std::uint8_t count = 0;
  for (auto _ : state) {
    count = 0;
    CollectCandidates(line, marks, c.rack, count);
    benchmark::DoNotOptimize(count);
  }
  state.SetLabel(std::string(c.name) + ", " + kReadsNames[state.range(1)] + ", " +
                 std::to_string(count) + " candidates");
}
BENCHMARK(BM_CollectCandidates)
    ->Apply(MinAndMedian)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kLines) - 1, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// Benchmarks of the dictionary against the built lexikulo.bit: opening it
// with its check (and the check's parts), IsWord on words drawn from it and
// on words it lacks (with the fast reads and bit by bit), and the pattern
// search's collection on typical lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "bench/support/statistics.h"
#include "game/core/state.h"
#include "game/dictionary/dictcheck.h"
#include "game/dictionary/dictionary.h"
#include "game/dictionary/pattern.h"
#include "platform/dcl/dcl.h"
#include "platform/dos/dos.h"

namespace {

using namespace lexikulo;

std::string DictionaryPath() {
  return dos::FromHostPath(LEXIKULO_DICTIONARY_FILE).value_or("");
}

void Open(bool fast) {
  UseDictionary(TBitFile::Init(DictionaryPath(), 0, true), fast);
}

// Every 37th word of the dictionary, shuffled, and as many with one letter
// changed (mostly not words).
const std::vector<std::string>& Words(bool present) {
  static const auto sets = [] {
    Open(true);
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
BENCHMARK(BM_OpenDictionary)->Apply(lexikulo::bench::MinAndMedian)->Unit(benchmark::kMillisecond);

// The parts of the opening: reading the file, the check of the tree's
// structure, the CRC-32 of the trailer.
void BM_ReadDictionary(benchmark::State& state) {
  for (auto _ : state) {
    Open(true);
    benchmark::DoNotOptimize(DictFile.get());
  }
}
BENCHMARK(BM_ReadDictionary)->Apply(lexikulo::bench::MinAndMedian)->Unit(benchmark::kMillisecond);

std::vector<std::uint8_t> FileBytes() {
  std::ifstream in(LEXIKULO_DICTIONARY_FILE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_CheckTree(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = FileBytes();
  const auto tree = std::span(bytes).first(bytes.size() - kTrailerSize);
  for (auto _ : state) {
    if (!CheckTree(tree).Sound) state.SkipWithError("unsound");
  }
}
BENCHMARK(BM_CheckTree)->Apply(lexikulo::bench::MinAndMedian)->Unit(benchmark::kMillisecond);

void BM_Crc32(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = FileBytes();
  for (auto _ : state) benchmark::DoNotOptimize(dcl::Crc32(0, bytes.data(), bytes.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Crc32)->Apply(lexikulo::bench::MinAndMedian)->Unit(benchmark::kMillisecond);

void BM_IsWord(benchmark::State& state) {
  const bool fast = state.range(0) != 0;
  const auto& words = Words(state.range(1) != 0);
  Open(fast);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IsWord(words[i]));
    if (++i == words.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetLabel(std::string(fast ? "fast reads" : "bit by bit") +
                 (state.range(1) ? ", words of the list" : ", changed words"));
}
BENCHMARK(BM_IsWord)->Apply(lexikulo::bench::MinAndMedian)->ArgsProduct({{1, 0}, {1, 0}});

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

void BM_CollectCandidates(benchmark::State& state) {
  const TLineCase& c = kLines[state.range(0)];
  Open(true);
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
  state.SetLabel(std::string(c.name) + ", " + std::to_string(count) + " candidates");
}
BENCHMARK(BM_CollectCandidates)
    ->Apply(lexikulo::bench::MinAndMedian)
    ->DenseRange(0, std::size(kLines) - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

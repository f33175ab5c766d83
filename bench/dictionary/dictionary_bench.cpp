// Benchmarks of the dictionary against the built lexikulo.bit: opening it,
// IsWord on words drawn from it and on words it lacks (with the fast reads
// and bit by bit), and the pattern search's collection on typical lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game/core/state.h"
#include "game/dictionary/dictionary.h"
#include "game/dictionary/pattern.h"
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

void BM_OpenDictionary(benchmark::State& state) {
  for (auto _ : state) {
    Open(true);
    benchmark::DoNotOptimize(DictFile.get());
  }
}
BENCHMARK(BM_OpenDictionary)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_IsWord)->ArgsProduct({{1, 0}, {1, 0}});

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
    ->DenseRange(0, std::size(kLines) - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

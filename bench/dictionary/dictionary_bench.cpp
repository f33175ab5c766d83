// Benchmarks of the dictionary against the built lexikulo.bit: opening it,
// and IsWord on words drawn from it and on words it lacks, with the fast
// reads and bit by bit.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "game/dictionary/dictionary.h"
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

}  // namespace

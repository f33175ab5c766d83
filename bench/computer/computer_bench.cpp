// The median milliseconds of a computer move at the default level (150)
// and at the highest (350), over fixed positions: the game before every
// turn of two seeded games of computer players. The waits of the fanfare and the tile
// marks cost nothing (virtual time, sound off); with `screen` 1 everything
// is drawn as in the game, with 0 nothing is shown, as in the engine tool.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/computer/game_screen.h"
#include "bench/support/statistics.h"
#include "game/core/random.h"
#include "game/core/state.h"
#include "game/core/view.h"
#include "game/dictionary/dictionary.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "tools/lexikulo-engine/engine.h"

namespace {

using lexikulo::engine::TLevel;

const std::vector<lexikulo::TGameState>& Positions() {
  static const std::vector<lexikulo::TGameState> positions = [] {
    const auto path = dos::FromHostPath(LEXIKULO_DICTIONARY_FILE);
    if (!path || lexikulo::OpenDictionary(*path) != lexikulo::TDictionaryOpen::kOpened) {
      std::abort();
    }
    std::vector<lexikulo::TGameState> seen;
    for (std::uint32_t seed : {11u, 12u}) {
      lexikulo::engine::PlaySelfGame(
          seed, TLevel{}, [&](const lexikulo::TGameState& before, const std::string&, double) {
            seen.push_back(before);
          });
    }
    return seen;
  }();
  return positions;
}

// One iteration plays a move in every position; ms_per_move is the median
// of the moves' times alone (of all the repetition's iterations).
void ComputerMove(benchmark::State& state) {
  const TLevel level = state.range(0) == 350 ? TLevel{15, 200} : TLevel{5, 100};
  const auto& positions = Positions();
  lexikulo::engine::ResetEngine();
  if (state.range(1) != 0) lexikulo::bench::ShowGameScreen();
  std::vector<double> ms;
  for (auto _ : state) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      state.PauseTiming();
      lexikulo::Game = positions[i];
      lexikulo::engine::PrepareLoadedGame(level);
      lexikulo::RandSeed = static_cast<std::uint32_t>(i);
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      lexikulo::engine::PlayComputerTurn();
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
  }
  std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
  state.counters["ms_per_move"] = ms.empty() ? 0 : ms[ms.size() / 2];
}

// The green thinking bar as the search moves it, on the game screen: one
// update of a bar that rises 2 pixels a step to its full height and falls
// back, the way candidates are stored and then tried. With `looked` 1 a
// pixel is read after each update, which draws it; with 0 the updates wait
// for the next look, as during a search.
void ThinkingBar(benchmark::State& state) {
  lexikulo::engine::ResetEngine();
  lexikulo::bench::ShowGameScreen();
  const bool looked = state.range(0) != 0;
  int value = 0, step = 2;
  for (auto _ : state) {
    lexikulo::View().DrawBar(2, value);
    if (looked) benchmark::DoNotOptimize(graph::GetPixel(0, 0));
    if (value + step < 0 || value + step > 200) step = -step;
    value += step;
  }
  graph::FlushPendingDraw();
}

}  // namespace

BENCHMARK(ThinkingBar)
    ->Apply(lexikulo::bench::MinAndMedian)
    ->ArgName("looked")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kNanosecond);
BENCHMARK(ComputerMove)
    ->Apply(lexikulo::bench::MinAndMedian)
    ->ArgNames({"level", "screen"})
    ->Args({150, 0})
    ->Args({350, 0})
    ->Args({150, 1})
    ->Args({350, 1})
    ->Unit(benchmark::kMillisecond);

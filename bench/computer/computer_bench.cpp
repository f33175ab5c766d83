// Milliseconds per computer move at the default level (150) and at the
// highest (350), over fixed positions: the game before every turn of two
// seeded games of computer players. The waits of the fanfare and the tile
// marks cost nothing (virtual time, sound off); with `screen` 1 everything
// is drawn as in the game, with 0 nothing is shown, as in the engine tool.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "game/core/random.h"
#include "game/core/startup.h"
#include "game/core/state.h"
#include "platform/host/host.h"
#include "platform/mouse/mouse.h"
#include "tools/lexikulo-engine/engine.h"

namespace {

using lexikulo::engine::TLevel;

const std::vector<lexikulo::TGameState>& Positions() {
  static const std::vector<lexikulo::TGameState> positions = [] {
    if (!lexikulo::engine::OpenDictionaryAt(LEXIKULO_DICTIONARY_FILE)) std::abort();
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

// The game's screen on a headless machine with a mouse that never moves:
// everything the search shows is drawn (sound stays off).
void ShowScreen() {
  host::THeadlessConfig config;
  // No input ever comes; the script only keeps the machine from taking the
  // idleness for a stuck program (each wait is 11 days of virtual time).
  config.script = "wait 1000000000\nwait 1000000000\nwait 1000000000\n";
  config.script_name = "computer_bench";
  host::StartHeadless(config);
  mouse::MouseInit();
  lexikulo::InitGraphics();
  lexikulo::InstallGameView();
}

// One iteration plays a move in every position; ms_per_move is the time
// of the moves alone, divided by their number.
void ComputerMove(benchmark::State& state) {
  const TLevel level = state.range(0) == 350 ? TLevel{15, 200} : TLevel{5, 100};
  const auto& positions = Positions();
  lexikulo::engine::ResetEngine();
  if (state.range(1) != 0) ShowScreen();
  std::chrono::duration<double, std::milli> moving{0};
  for (auto _ : state) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      state.PauseTiming();
      lexikulo::Game = positions[i];
      lexikulo::engine::PrepareLoadedGame(level);
      lexikulo::RandSeed = static_cast<std::uint32_t>(i);
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      lexikulo::engine::PlayComputerTurn();
      moving += std::chrono::steady_clock::now() - start;
    }
  }
  state.counters["ms_per_move"] =
      moving.count() / static_cast<double>(state.iterations() * positions.size());
}

}  // namespace

BENCHMARK(ComputerMove)
    ->ArgNames({"level", "screen"})
    ->Args({150, 0})
    ->Args({350, 0})
    ->Args({150, 1})
    ->Args({350, 1})
    ->Unit(benchmark::kMillisecond);

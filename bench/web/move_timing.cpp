// Milliseconds per computer move at level 350 (complexity 15, depth 200),
// built both natively and for the web, so that the web edition's cost can
// be set against the native one in one run (bench/web/compare_moves.py).
// The positions are those of computer_bench: the game before every turn of
// two seeded games of computer players at the default level. Each move is
// played with the screen drawn, as in the game, and again without a
// screen, as in the engine tool (its null front end); the waits of the
// fanfare and the tile marks cost nothing (virtual time, sound off).
//
//   move_timing [DICTIONARY] [ROUNDS]    prints "screen S moves N ms_per_move X"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/computer/game_screen.h"
#include "game/core/random.h"
#include "game/core/state.h"
#include "game/dictionary/dictionary.h"
#include "platform/dos/dos.h"
#include "tools/lexikulo-engine/engine.h"

namespace {

using lexikulo::engine::TLevel;

std::vector<lexikulo::TGameState> Positions() {
  std::vector<lexikulo::TGameState> seen;
  for (std::uint32_t seed : {11u, 12u}) {
    lexikulo::engine::PlaySelfGame(
        seed, TLevel{}, [&](const lexikulo::TGameState& before, const std::string&, double) {
          seen.push_back(before);
        });
  }
  return seen;
}

double MsPerMove(const std::vector<lexikulo::TGameState>& positions, bool screen, int rounds) {
  lexikulo::engine::ResetEngine();
  if (screen) lexikulo::bench::ShowGameScreen();
  std::chrono::duration<double, std::milli> moving{0};
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      lexikulo::Game = positions[i];
      lexikulo::engine::PrepareLoadedGame(TLevel{15, 200});
      lexikulo::RandSeed = static_cast<std::uint32_t>(i);
      const auto start = std::chrono::steady_clock::now();
      lexikulo::engine::PlayComputerTurn();
      moving += std::chrono::steady_clock::now() - start;
    }
  }
  return moving.count() / static_cast<double>(rounds * positions.size());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dictionary = argc > 1 ? argv[1] : "lexikulo.bit";
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  return dos::RunMain([&] {
    if (lexikulo::OpenDictionary(dictionary) != lexikulo::TDictionaryOpen::kOpened) {
      std::fprintf(stderr, "move_timing: cannot read %s, or it is damaged\n", dictionary.c_str());
      return 2;
    }
    const std::vector<lexikulo::TGameState> positions = Positions();
    for (bool screen : {true, false}) {
      std::printf("screen %d moves %zu ms_per_move %.2f\n", screen ? 1 : 0,
                  positions.size() * static_cast<std::size_t>(rounds),
                  MsPerMove(positions, screen, rounds));
    }
    return 0;
  });
}

// The game's computer player run without a screen: the rules and the move
// search on the null front end of the view seam (nothing is shown, nothing
// is asked, nothing interrupts), one computer turn as the turn sequence
// plays it, what a turn did in one line of text, and whole games of two
// computer players.
// Used by the lexikulo-engine tool, its tests and the move search's
// benchmark.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/state.h"

namespace lexikulo::engine {

// The strength settings of a run; 5 and 100 are the game's defaults.
struct TLevel {
  int Complexity = 5;     // 0 to 15
  int SearchDepth = 100;  // 1 to 200
};

// The game's state as at program start, with the null front end: nothing
// the search decides depends on what is shown. A caller that wants the
// screen (the benchmark measures what drawing costs) installs its view
// afterwards.
void ResetEngine();

// The working variables as loading a saved game sets them, and the level.
void PrepareLoadedGame(const TLevel& level);

// One computer turn for the current player exactly as the turn sequence
// plays it (whatever the player's name), then the turn passes on.
void PlayComputerTurn();

// What the turn between `before` and the current game did:
// "move SCORE WORD[,WORD...] X,Y,L[ X,Y,L...]", "exchange SLOT" or "pass"
// (words and letters in UTF-8; the words booked are those of the last
// scored move that earned points).
std::string DescribeTurn(const TGameState& before);

// One game between two computer players from `seed`; `turn` sees every
// turn: the game before it, its description and its milliseconds. A game that has not ended
// after kMaxTurns turns is given up.
constexpr int kMaxTurns = 400;
struct TGameResult {
  std::uint16_t Score1 = 0, Score2 = 0;
  int Turns = 0;
  bool Finished = false;
};
using TTurnSeen = std::function<void(const TGameState& before, const std::string& line, double ms)>;
TGameResult PlaySelfGame(std::uint32_t seed, const TLevel& level, const TTurnSeen& turn);

// The seed of the time of day, for runs without --seed.
std::uint32_t SeedFromClock();

// Reads a game image (exactly 26514 bytes) and checks that it is a sound
// game; the error says why not.
std::optional<TGameState> LoadImage(const std::string& path, std::string& error);

// Writes the image whole (a temporary file, then renamed over the target).
bool SaveImage(const std::string& path, const TGameState& state);

}  // namespace lexikulo::engine

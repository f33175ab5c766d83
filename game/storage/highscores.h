// The high-score table "lexikulo.hsc": the four best results ever reached,
// recorded after every game and shown as a bar chart during one. Also the
// presence test of the game's files.
// Used by the main loop (after each game), the bottom menu's "Bestwerte"
// panel and the colour file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/state.h"

namespace lexikulo {

// The whole file, 52 bytes: four names of room 10, then four scores, best
// first. Places are counted 1 to 4; element 0 is unused.
struct THighScoreTable {
  std::array<TPlayerName, 5> BestNames{};
  std::array<std::uint16_t, 5> BestScores{};
};
constexpr std::size_t kHighScoreFileSize = 52;
using THighScoreImage = std::array<std::uint8_t, kHighScoreFileSize>;

// The table of a first run: "Namenlos" with 0 in every place.
THighScoreTable NewHighScoreTable();

// The file's bytes and back; reading takes any bytes (a name length above
// its room reads as the whole room).
THighScoreImage SerializeHighScores(const THighScoreTable& table);
THighScoreTable DeserializeHighScores(const THighScoreImage& image);

// The table in memory while HighScores runs, and whether it took a result.
extern THighScoreTable HighScoreTable;
extern bool HighScoreTableChanged;

// After a game (GameOver set) enters the players' results and writes the
// table back; during one shows it as a bar chart until a click. On the first
// run it only creates the file.
void HighScores();

// Enters player `player` (1 to 4) of the game into HighScoreTable when the
// score beats a place; equal scores rank below the older entry.
void InsertHighScore(int player);

// A file counts as present when it can be opened for reading and writing
// (a read-only file counts as absent).
bool FileExists(std::string_view name);

}  // namespace lexikulo

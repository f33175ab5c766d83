// The high-score table "lexikulo.hsc": the four best results ever reached,
// its file and the ranking of a game's results. Also the presence test of
// the game's files. The screens around it are in highscorechart.h.
// Used by the high-score screens, the colour file and tests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/core/state.h"
#include "platform/dos/dos.h"

namespace lexikulo {

// The whole file, 52 bytes: four names of room 10, then four scores, best
// first. Places are counted 1 to 4; element 0 is unused.
constexpr std::string_view kHighScoreFile = "lexikulo.hsc";
constexpr int kHighScorePlaces = 4;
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

// Whether the file's bytes can be a table the game wrote: every name of 1
// to 10 characters that a player's name is made of (a typed name, a
// numbered one like "2.SPIELER", or the fresh table's "Namenlos"), and the
// scores from the best down. Any other table is damaged. Used by
// ReadHighScoreFile and the file's fuzz driver.
bool HighScoreImageIsSound(const THighScoreImage& image);

// The table on disk, or a fresh one when the file cannot be read whole or is
// damaged; the same, or nothing when the file is not present (FileExists),
// through one open; and
// the table written whole (failures are not reported: the file simply stays
// as it was).
THighScoreTable ReadHighScoreFile();
std::optional<THighScoreTable> ReadPresentHighScoreFile();
void WriteHighScoreFile(const THighScoreTable& table);

// The table in memory while HighScores runs, and whether it took a result.
extern THighScoreTable HighScoreTable;
extern bool HighScoreTableChanged;

// Enters player `player` (1 to 4) of the game into HighScoreTable when the
// score beats a place; equal scores rank below the older entry.
void InsertHighScore(int player);

// A file counts as present when it can be opened for reading and writing
// (a read-only file counts as absent).
bool FileExists(std::string_view name);
// Opens `name` for reading and writing when it is present, so that the test
// and the read that follows it take one open.
bool OpenIfPresent(std::string_view name, dos::TFile& file);

}  // namespace lexikulo

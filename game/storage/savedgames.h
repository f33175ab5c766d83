// The saved games: files "NAME.dat" in the current directory, each one
// whole image of TGameState; listing, saving, loading. The panel around
// them is in savedgamesdialog.h.
// Used by the saved games' panel and by tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexikulo {

// One listed game: its name as shown (the file name up to the first ".",
// at most kGameNameRoom characters) and the file itself.
constexpr std::size_t kGameNameRoom = 8;
struct TSavedGame {
  std::string Name;
  std::string FileName;
};

// At most this many games are listed.
constexpr int kSavedGamesListed = 52;

// The "*.dat" files of exactly one image's size, in the order of the
// directory search, at most kSavedGamesListed.
std::vector<TSavedGame> ListSavedGames();

// Writes Game as `name` + ".dat"; an existing file is replaced only once the
// new one is whole. Returns the DOS result.
int SaveGame(std::string_view name);

// Replaces Game by the image in `fileName` when the file holds one whole
// image that can be played; otherwise Game stays as it was.
enum class TLoadResult { kLoaded, kNotOpened, kUnsound };
TLoadResult LoadGame(std::string_view fileName);

// The name a game gets when the player types none: the date as DDMMYYYY.
std::string DateGameName();

}  // namespace lexikulo

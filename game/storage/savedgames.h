// The saved games: files "NAME.dat" in the current directory, each one
// whole image of TGameState, and the panel that lists, saves, loads and
// deletes them.
// Used by the top menu's "Spielstand " panel; the listing and the file
// transfers also by tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexikulo {

// The panel. Returns true when it is to be shown again (after a save, a
// delete, a cancelled choice), false after "Ende" and after loading.
bool SavedGamesDialog();

// One listed game: its name as shown (the file name up to the first ".",
// at most 8 characters) and the file itself.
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

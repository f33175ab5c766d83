// The saved games' panel: lists the saved games (savedgames.h), saves the
// game under a typed name, loads or deletes a chosen one.
// Used by the top menu's "Spielstand " panel.
#pragma once

namespace lexikulo {

// Returns true when it is to be shown again (after a save, a delete, a
// cancelled choice), false after "Ende" and after loading.
bool SavedGamesDialog();

}  // namespace lexikulo

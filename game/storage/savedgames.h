// The saved games: listing, saving, loading and deleting "*.dat" files.
// Used by the top menu's panel.
#pragma once

namespace lexikulo {

// Returns true when the dialog is to be shown again.
bool SavedGamesDialog();

}  // namespace lexikulo

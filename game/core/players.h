// The player entry dialog: the number of players and their names, from the
// keyboard or the on-screen keys; a single player gets the computer.
// Used by the main loop (before each game) and the bottom menu.
#pragma once

namespace lexikulo {

// Sets PlayerCount and PlayerNames (and clears the scores of new names).
void EnterPlayers();

}  // namespace lexikulo

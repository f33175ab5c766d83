// The player entry dialog: the number of players and their names, from the
// keyboard or the on-screen keys; a single player gets the computer.
// Used by the main loop (before each game) and the bottom menu's panel.
#pragma once

namespace lexikulo {

// Asks for PlayerCount and PlayerNames in the left panel. Before a game
// (PlayerNames[1] empty) it clears the scores of the players entered;
// during one it offers "Abbruch", which changes nothing, and keeps the
// score of every player whose name stays the same.
void EnterPlayers();

}  // namespace lexikulo

// The turn sequence: players move in order, a computer player's turn goes to
// ComputerTurn, a human player's to the mouse (menus on the strips,
// clicks to the human turn, right clicks here); commits, refills and the
// end of the game. Used by the main loop and the human turn.
#pragma once

namespace lexikulo {

// Runs turns until GameOver.
void RunTurns();

// The turn passes to the next player (PassTurn) and the panel shows it:
// the name button and the "Hilfe" button's colour.
void AdvanceTurn();

// A right click during a human turn: exchanging a rack tile, or on the
// board submitting the laid tiles (or passing).
void HandleRightClick();

// Scores the tiles laid this turn, makes them permanent, refills the rack
// and ends the turn (a rejected move leaves the turn with the player).
void CommitMove();

}  // namespace lexikulo

// The turn sequence: players move in order, a computer player's turn goes to
// the move search, a human player's to the mouse (menus on the strips,
// clicks to the human turn, right clicks here); commits, refills and the
// end of the game. Used by the main loop and the human turn.
#pragma once

namespace lexikulo {

// Runs turns until GameOver.
void RunTurns();

// A computer player's whole turn: the move search, then the end of a game
// of computer players once the bag is empty. Used by RunTurns and by the
// engine tool.
void ComputerTurn();

// The turn passes to the next player: the name button, a fresh exchange and
// the "Hilfe" button's colour. Used by RunTurns and by the engine tool.
void AdvanceTurn();

// A right click during a human turn: exchanging a rack tile, or on the
// board submitting the laid tiles (or passing).
void HandleRightClick();

// Scores the tiles laid this turn, makes them permanent, refills the rack
// and ends the turn (a rejected move leaves the turn with the player).
void CommitMove();

}  // namespace lexikulo

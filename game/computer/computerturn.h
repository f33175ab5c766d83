// A computer move's end and a computer player's whole turn: the commit of
// the tiles the search laid, the refill, the end of the game, and the turn
// as the turn sequence plays it. Like the move search they show and ask
// through the view seam only, so that they run without a screen.
// Used by the move search, the search control (an interruption finishes
// the move), the turn sequence and the engine tool.
#pragma once

namespace lexikulo {

// Ends every computer move, hint and demonstration move: commits the laid
// tiles, refills the rack, tests for the end of the game once the bag is
// empty (a pending "Stop" counts for a computer player), then the front end
// restores its panel (MoveFinished). A hint only leaves its proposal.
void FinishComputerMove();

// A computer player's whole turn: the move search, then the end of a game
// of computer players once the bag is empty. Sets TurnDone.
void ComputerTurn();

}  // namespace lexikulo

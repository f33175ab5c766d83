// Move scoring: the validated move's total with the seven-tile bonus,
// booked on the player's score and in the word log, or the tiles taken back
// when the move is rejected; the move-value bar and the fanfare.
// Used by the commit, the move search, the hint and the window's close.
#pragma once

namespace lexikulo {

// Validates the laid tiles and books the move on the current player's score
// and in the word log (in QuietMode only TrialScore is set); a rejected
// move's tiles go back to the rack and MoveRejected is set.
void ScoreMove();

// The tiles laid this turn leave the board and go back to their rack slots,
// and so does a tile held in a drag; with the bag empty the rack is as it
// was at the start of the turn. What changes is shown (view.h), but for a
// computer player's trial, which never was.
void TakeBackLaidTiles();

}  // namespace lexikulo

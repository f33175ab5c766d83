// Move scoring: the validated move's total with the seven-tile bonus,
// booked on the player's score and in the word log, or the tiles taken back
// when the move is rejected; the move-value bar and the fanfare.
// Used by the commit, the move search and the hint.
#pragma once

namespace lexikulo {

void ScoreMove();

}  // namespace lexikulo

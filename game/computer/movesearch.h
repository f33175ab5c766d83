// The move search: every line of the board asked for its candidates, each
// tried on the live board and scored quietly, the best one played (or a
// tile exchanged). It also serves the paid hint and the demonstration.
// Used by the turn sequence, the human turn and the demonstration.
#pragma once

namespace lexikulo {

// Makes the whole move of the player whose turn it is.
void ComputerMove();

}  // namespace lexikulo

// The human turn on rack and board: the panel buttons, dragging tiles
// between rack and board, "Stop", the paid hint and the demonstration.
// Used by the turn sequence.
#pragma once

namespace lexikulo {

// A left click during a human turn, acting on the current mouse state.
void HandleLeftClick();

}  // namespace lexikulo

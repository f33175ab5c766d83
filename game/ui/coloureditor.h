// The colour editor over the upper left quarter of the board.
// Used by the top menu.
#pragma once

namespace lexikulo {

void ColourEditor();

}  // namespace lexikulo

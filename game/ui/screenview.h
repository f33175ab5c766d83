// The board screen's side of the view seam: what the rules and the move
// search show is drawn on the board, the rack and the message strip, and
// their questions are answered with the JA/NEIN buttons.
// Used by the game's start-up, which adds the search control's hooks.
#pragma once

#include "game/core/view.h"

namespace lexikulo {

// The drawing hooks; the thinking bars and the search's own hooks are left
// to the search control.
TView ScreenView();

}  // namespace lexikulo

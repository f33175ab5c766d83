// The game's colours on the screen: a palette loaded into the colour
// registers. Used by the board set-up, the colour editor and the credits.
#pragma once

#include "game/core/palette.h"

namespace lexikulo {

// Loads entry i of the palette into colour register i, for all 16 entries.
void ShowPalette(const TPalette& palette);

// Shows CurrentPalette; the entries that hold the player's own colours are
// also put back onto their own registers (see palette.cpp).
void ShowCurrentPalette();

}  // namespace lexikulo

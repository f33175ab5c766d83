/*
 * Defines a constant table of default colours and a separate working copy that starts equal to it,
 * so changing the copy leaves the defaults intact.
 */
#include "game/core/palette.h"

namespace lexikulo {

// Order matters, as an entry's position is its colour number: entry 14, counted from 0, is the
// yellow 63, 63, 18.
const TPalette GamePalette = {{{0, 0, 0},
                               {0, 0, 40},
                               {0, 40, 0},
                               {63, 30, 30},
                               {40, 0, 0},
                               {0, 63, 63},
                               {40, 30, 0},
                               {49, 49, 49},
                               {26, 26, 26},
                               {0, 0, 63},
                               {9, 63, 9},
                               {0, 63, 63},
                               {63, 10, 10},
                               {44, 0, 63},
                               {63, 63, 18},
                               {63, 63, 63}}};

// Stays below GamePalette, since objects within one source file are initialised in order of
// definition.
TPalette CurrentPalette = GamePalette;

}  // namespace lexikulo

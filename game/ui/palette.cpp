#include "game/ui/palette.h"

#include "platform/graph/graph.h"

namespace lexikulo {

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

TPalette CurrentPalette = GamePalette;

void ShowPalette(const TPalette& palette) {
  for (int i = 0; i < 16; ++i) {
    graph::SetRGBPalette(i, palette[i].R, palette[i].G, palette[i].B);
  }
}

}  // namespace lexikulo

#include "game/ui/palette.h"

#include "platform/graph/graph.h"

namespace lexikulo {

void ShowPalette(const TPalette& palette) {
  for (int i = 0; i < 16; ++i) {
    graph::SetRGBPalette(i, palette[i].R, palette[i].G, palette[i].B);
  }
}

// Entries 6 and 8 to 15 show other registers after a mode switch; those
// that hold the player's own colours are put back onto their own registers,
// as the colour editor does, so that the colours come back as they were.
void ShowCurrentPalette() {
  ShowPalette(CurrentPalette);
  for (int i = 6; i < 16; ++i) {
    if (i != 7 && CurrentPalette[i] != GamePalette[i]) graph::SetPalette(i, i);
  }
}

}  // namespace lexikulo

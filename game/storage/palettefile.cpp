// The colour file (to be built).
#include "game/storage/palettefile.h"

#include "game/ui/palette.h"

namespace lexikulo {

void LoadPaletteFile() {
  ShowPalette(CurrentPalette);
}

}  // namespace lexikulo

// The colour editor (to be built).
#include "game/ui/coloureditor.h"

namespace lexikulo {

void ColourEditor() {}

}  // namespace lexikulo

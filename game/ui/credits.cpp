// The credits screen (to be built).
#include "game/ui/credits.h"

namespace lexikulo {

void CreditsScreen() {}

}  // namespace lexikulo

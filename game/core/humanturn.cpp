// The human turn on rack and board (to be built).
#include "game/core/humanturn.h"

namespace lexikulo {

void HandleLeftClick() {}

}  // namespace lexikulo

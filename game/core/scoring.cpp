// Move scoring (to be built).
#include "game/core/scoring.h"

namespace lexikulo {

void ScoreMove() {}

}  // namespace lexikulo

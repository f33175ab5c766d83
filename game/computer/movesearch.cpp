// The move search (to be built).
#include "game/computer/movesearch.h"

namespace lexikulo {

void ComputerMove() {}

}  // namespace lexikulo

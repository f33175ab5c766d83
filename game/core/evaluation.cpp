// The evaluation screen (to be built): until then the game simply ends.
#include "game/core/evaluation.h"

namespace lexikulo {

void ShowEvaluation() {}
void ShowScoreChart() {}
void ShowWordsAndRest() {}

}  // namespace lexikulo

// The rules viewer (to be built).
#include "game/ui/rules.h"

namespace lexikulo {

void RulesViewer() {}

}  // namespace lexikulo

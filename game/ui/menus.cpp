// The menus and the level dialog (to be built).
#include "game/ui/menus.h"

namespace lexikulo {

void TopMenu(int) {}
void BottomMenu(int) {}
void OpenPanel(int) {}
void LevelDialog() {}

}  // namespace lexikulo

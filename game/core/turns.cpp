// The turn sequence. Until the turns are built, the board waits for a
// right click, which ends the game.
#include "game/core/turns.h"

#include "game/core/state.h"
#include "game/ui/buttons.h"
#include "platform/keyboard/keyboard.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {

void RunTurns() {
  if (!mouse::MousePresent()) {
    keyboard::ReadKey();
    Work.GameOver = true;
    return;
  }
  while (WaitForClick() != 2) {
  }
  Work.GameOver = true;
}

void HandleRightClick() {}

void CommitMove() {}

}  // namespace lexikulo

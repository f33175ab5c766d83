// The turn sequence: a computer player's turn goes to the move search, a
// human player's turn reads the mouse until a click or a menu; then the
// turn passes on. Also the right click of a human turn and the commit of
// the laid tiles, which the human turn's buttons share.
#include "game/core/turns.h"

#include "game/computer/computerturn.h"
#include "game/core/humanturn.h"
#include "game/core/rack.h"
#include "game/core/scoring.h"
#include "game/core/state.h"
#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "game/ui/layout.h"
#include "game/ui/menus.h"
#include "platform/graph/graph.h"
#include "platform/keyboard/keyboard.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {
namespace {

constexpr int kMenuButtons = 3;  // a menu was shown: counts as no click

void WaitForRelease() {
  do ReadMouseState();
  while (Work.MouseButtons != 0);
}

// Reads the mouse until a click, opening the menus on the strips.
void HumanClick() {
  int buttons = 0;
  do {
    ReadMouseState();
    buttons = Work.MouseButtons;
    if (OpenMenuOnStrip(Work.MouseX, Work.MouseY)) buttons = kMenuButtons;
  } while (buttons == 0);
  if (buttons == 1) HandleLeftClick();
  if (buttons == 2) {
    HandleRightClick();
    // A right button held down is one click: it must not pass the turns
    // of the players after this one too.
    WaitForRelease();
  }
}

}  // namespace

void AdvanceTurn() {
  PassTurn();
  FillArea(495, 435, 585, 465, 0, true);
  DrawPlayerButton();
  Button(500, 90, 580, 110, IsComputer(Game.CurrentPlayer) ? 0 : 6, "Hilfe");
}

void RunTurns() {
  do {
    Work.QuietMode = Work.ComputerMoving = false;
    do {
      Work.TurnDone = false;
      if (IsComputer(Game.CurrentPlayer)) {
        ComputerTurn();
        // Without a mouse a key ends the game of two computer players; it
        // stays in the buffer.
        if (!mouse::MousePresent() && keyboard::KeyPressed()) Work.GameOver = true;
      } else {
        HumanClick();
      }
    } while (!Work.TurnDone);
    AdvanceTurn();
  } while (!Work.GameOver);
}

void HandleRightClick() {
  const int x = Work.MouseX, y = Work.MouseY;
  if (x > 500 && x < 520 && y > kRackTop && y < kRackBottom) {
    ExchangeRackTile(RackSlotAt(y));
  } else if (x > 28 && x < 448 && y > 28 && y < 448) {
    Button(kWeiterButton, 6, "WEITER", true);
    if (Work.LaidCount == 0) {
      Work.TurnDone = true;  // a pass
    } else {
      CommitMove();
    }
  }
  mouse::MouseLatch = 0;
}

void CommitMove() {
  if (Work.LaidCount > 0) ScoreMove();
  if (Work.QuietMode) return;
  CommitLaidTiles();
  Work.LaidCount = 0;
  RefillRack();
  // Also when this refill found the bag empty: a rack left empty ends the game.
  if (Work.BagEmpty && !AnyRackTile()) Work.GameOver = true;
  if (Work.MoveRejected) return;
  SaveRackSnapshot();
  Work.TurnDone = true;
}

}  // namespace lexikulo

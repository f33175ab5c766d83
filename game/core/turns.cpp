// The turn sequence: a computer player's turn goes to the move search, a
// human player's turn reads the mouse until a click or a menu; then the
// turn passes on. Also the right click of a human turn and the commit of
// the laid tiles, which the human turn's buttons share.
#include "game/core/turns.h"

#include <algorithm>

#include "game/computer/movesearch.h"
#include "game/core/humanturn.h"
#include "game/core/rack.h"
#include "game/core/scoring.h"
#include "game/core/state.h"
#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "game/ui/menus.h"
#include "platform/graph/graph.h"
#include "platform/keyboard/keyboard.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {
namespace {

constexpr int kMenuButtons = 3;  // a menu was shown: counts as no click

bool AnyRackTile() {
  return std::any_of(Game.RackFilled.begin() + 1, Game.RackFilled.end(),
                     [](std::uint8_t filled) { return filled != 0; });
}

}  // namespace

// Once the bag is empty, a game of computer players ends after the next
// computer move; while a human takes part it goes on.
void ComputerTurn() {
  Work.QuietMode = Work.ComputerMoving = true;
  if (Work.BagEmpty) Work.SavedRackFilled = Game.RackFilled;
  if (!Work.GameOver) ComputerMove();
  if (Work.BagEmpty && !Work.GameOver) {
    Work.GameOver = true;
    Work.QuietMode = false;
    for (int p = 1; p <= kPlayersMax; ++p) {
      if (!Game.PlayerNames[p].Empty() && !IsComputer(p)) {
        Work.GameOver = false;
        Work.QuietMode = true;
      }
    }
  }
  Work.TurnDone = true;
  // Without a mouse a key ends the game of two computer players; it stays
  // in the buffer.
  if (!mouse::MousePresent() && keyboard::KeyPressed()) Work.GameOver = true;
}

namespace {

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
  Game.CurrentPlayer = static_cast<std::uint8_t>(
      Game.CurrentPlayer >= Game.PlayerCount ? 1 : Game.CurrentPlayer + 1);
  mouse::HideMouse();
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::Bar(495, 435, 585, 465);
  mouse::ShowMouse();
  DrawPlayerButton();
  Work.ExchangeAllowed = true;
  Button(500, 90, 580, 110, IsComputer(Game.CurrentPlayer) ? 0 : 6, "Hilfe");
}

namespace {

// One tile of the rack for a random one from the bag, once a turn.
void ExchangeTile(int slot) {
  if (slot < 1 || slot > kRackSlots || Game.RackFilled[slot] == 0) return;
  if (TilesInBag() == 0) return;
  const int old = Game.Rack[slot];
  const bool bagEmpty = Work.BagEmpty;
  RefillRackSlot(slot);
  ReturnTileToBag(old);  // after the draw, so that the same tile cannot come back
  Work.BagEmpty = bagEmpty;
  Work.ExchangeAllowed = false;
}

// The nonzero mark of a committed square: the tile number of rack slot i,
// as the game has always stored it (readers only test for zero).
std::uint8_t CommitMark(int i) {
  const std::uint8_t tile = i <= kRackSlots ? Game.Rack[i] : 0;
  return tile != 0 ? tile : 1;
}

}  // namespace

void RunTurns() {
  do {
    Work.QuietMode = Work.ComputerMoving = false;
    do {
      Work.TurnDone = false;
      if (IsComputer(Game.CurrentPlayer)) {
        ComputerTurn();
      } else {
        HumanClick();
      }
    } while (!Work.TurnDone);
    AdvanceTurn();
  } while (!Work.GameOver);
}

void HandleRightClick() {
  const int x = Work.MouseX, y = Work.MouseY;
  if (x > 500 && x < 520 && y > 180 && y < 382 && Work.ExchangeAllowed) {
    ExchangeTile((y - 150) / 30);
  } else if (x > 28 && x < 448 && y > 28 && y < 448) {
    Button(500, 400, 580, 420, 6, "WEITER", true);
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
  for (int i = 1; i <= Work.LaidCount && i <= kMaxLaid; ++i) {
    const int x = Game.LaidX[i], y = Game.LaidY[i];
    if (x < 1 || x > kBoardSize || y < 1 || y > kBoardSize) continue;
    Game.Committed[x][y] = CommitMark(i);
    DrawTileMarks(x, y, true);
  }
  Game.LaidX.fill(0);
  Game.LaidY.fill(0);
  Work.LaidCount = 0;
  if (!Work.BagEmpty) {
    for (int s = 1; s <= kRackSlots; ++s) {
      if (Game.RackFilled[s] == 0) RefillRackSlot(s);
    }
  }
  // Also when this refill found the bag empty: a rack left empty ends the game.
  if (Work.BagEmpty && !AnyRackTile()) Work.GameOver = true;
  if (Work.MoveRejected) return;
  SaveRackSnapshot();
  Work.TurnDone = true;
}

}  // namespace lexikulo

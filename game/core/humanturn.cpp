// The human turn: the panel buttons (acting on release, or when the pointer
// leaves the panel column with the button held), dragging tiles between
// the rack and the board, "Stop", the paid hint and the demonstration.
#include "game/core/humanturn.h"

#include <cstdint>
#include <vector>

#include "game/computer/control.h"
#include "game/computer/movesearch.h"
#include "game/core/rack.h"
#include "game/core/state.h"
#include "game/core/tileset.h"
#include "game/core/turns.h"
#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "game/ui/layout.h"
#include "game/ui/menus.h"
#include "game/ui/sound.h"
#include "platform/clock/clock.h"
#include "platform/cp437/cp437.h"
#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {
namespace {

using TPicture = std::vector<std::uint8_t>;

bool InColumn(int x) {
  return x >= 500 && x <= 580;
}
bool OverRack(int x, int y) {
  return x > 500 && x < 580 && y > kRackTop && y < kRackBottom;
}
bool OnBoard(int x, int y) {
  return x >= 1 && x <= kBoardSize && y >= 1 && y <= kBoardSize;
}

TPicture Capture(const TRect& r) {
  TPicture picture(graph::ImageSize(r.x1, r.y1, r.x2, r.y2));
  graph::GetImage(r.x1, r.y1, r.x2, r.y2, picture);
  return picture;
}

// A panel button acts when the button is released, or with the position it
// had when the pointer leaves the column; over the rack the press acts at
// once, so that a drag can start.
void ReadPanelPress() {
  ReadMouseState();
  while (Work.MouseButtons != 0 && InColumn(Work.MouseX) && !OverRack(Work.MouseX, Work.MouseY)) {
    std::int16_t x = 0, y = 0, buttons = 0;
    ReadPointer(x, y, buttons);
    if (!InColumn(x)) break;
    Work.MouseX = x;
    Work.MouseY = y;
    Work.MouseButtons = buttons;
  }
}

// The picture follows the pointer while the left button is held; it is
// drawn and erased by exclusive-or. Returns the square under its last
// top-left corner.
void DragTile(const TPicture& picture, int& tx, int& ty) {
  mouse::SetMouseWindow(0, 0, 640, 480);
  int x = Work.MouseX, y = Work.MouseY;
  while (Work.MouseButtons == 1) {
    graph::PutImage(x, y, picture, graph::XORPut);
    timing::Delay(50);
    do ReadMouseState();
    while (Work.MouseX == x && Work.MouseY == y && Work.MouseButtons == 1);
    graph::PutImage(x, y, picture, graph::XORPut);
    x = Work.MouseX;
    y = Work.MouseY;
    if (x < 28 || y < 28 || y > 420) {
      TileClick();
      if (x < 28) x = 30;
      if (y < 28) y = 30;
      if (y > 420) y = 415;
      mouse::SetMousePos(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    }
  }
  mouse::ShowMouse();
  tx = (x + 10) / 28;
  ty = (y + 10) / 28;
}

void LayOnSquare(int x, int y, char letter) {
  Game.Board[x][y] = letter;
  DrawSquare(x, y);
}

void DragFromRack() {
  const int s = RackSlotAt(Work.MouseY);
  if (s < 1 || s > kRackSlots || Game.RackFilled[s] == 0) return;
  const char letter = TileLetter(Game.Rack[s]);
  mouse::HideMouse();
  // The picture that follows the pointer: the slot's area as far as the tile.
  const TRect area = RackSlotArea(s);
  const TPicture picture = Capture({area.x1, area.y1, 525, area.y2});
  FillArea(area, 0, true);
  Game.RackFilled[s] = 0;
  int tx = 0, ty = 0;
  DragTile(picture, tx, ty);
  const bool onBoard = OnBoard(tx, ty);
  if (onBoard && Game.Board[tx][ty] == kEmptySquare && Work.LaidCount < kRackSlots) {
    LayOnSquare(tx, ty, letter);
    ++Work.LaidCount;
    Game.LaidX[Work.LaidCount] = static_cast<std::uint8_t>(tx);
    Game.LaidY[Work.LaidCount] = static_cast<std::uint8_t>(ty);
    return;
  }
  if (onBoard) TileClick();
  Game.RackFilled[s] = 1;
  DrawRackTile(s);
}

// The slot a laid tile came from: any tile of the same letter out of the
// bag in an empty slot will do, since such tiles are interchangeable.
int SlotOfLaidLetter(char letter) {
  for (int n = 1; n <= kTileCount; ++n) {
    if (TileLetter(n) != letter || Game.InBag[n] != 0) continue;
    for (int s = 1; s <= kRackSlots; ++s) {
      if (Game.Rack[s] == n && Game.RackFilled[s] == 0) return s;
    }
  }
  return 0;
}

// With the bag empty, every tile laid this turn goes back at once and the
// rack is as it was at the start of the turn.
void TakeBackAllTiles() {
  FillArea(495, 175, 525, 385, 0, true);
  RestoreRackSnapshot();
  for (int k = 1; k <= kRackSlots; ++k) {
    const int x = Game.LaidX[k], y = Game.LaidY[k];
    if (x == 0 || y == 0 || !OnBoard(x, y)) continue;
    Game.Board[x][y] = kEmptySquare;
    DrawSquare(x, y);
  }
  for (int s = 1; s <= kRackSlots; ++s) {
    if (Game.RackFilled[s] != 0) DrawRackTile(s);
  }
  Game.LaidX.fill(0);
  Game.LaidY.fill(0);
  Work.LaidCount = 0;
}

// Laid entry i back into its slot; false when no slot can take it.
bool TakeBackTile(int i, char letter) {
  const int s = SlotOfLaidLetter(letter);
  if (s == 0) return false;
  Game.RackFilled[s] = 1;
  DrawRackTile(s);
  for (int k = i; k < kRackSlots; ++k) {
    Game.LaidX[k] = Game.LaidX[k + 1];
    Game.LaidY[k] = Game.LaidY[k + 1];
  }
  Game.LaidX[kRackSlots] = Game.LaidY[kRackSlots] = 0;
  --Work.LaidCount;
  return true;
}

// Only the first LaidCount entries are tiles of this turn; a letter left
// behind any other entry (a game saved with tiles laid) stays where it is.
int LaidEntryAt(int x, int y) {
  for (int i = 1; i <= Work.LaidCount && i <= kMaxLaid; ++i) {
    if (Game.LaidX[i] == x && Game.LaidY[i] == y) return i;
  }
  return 0;
}

// Only tiles of this turn can be moved: to another empty square, or to the
// right of the board, back to the rack.
void DragFromBoard() {
  const int x = Work.MouseX / 28, y = Work.MouseY / 28;
  if (!OnBoard(x, y) || Game.Board[x][y] == kEmptySquare || Game.Committed[x][y] != 0) return;
  const int i = LaidEntryAt(x, y);
  if (i == 0) return;
  const char letter = Game.Board[x][y];
  Game.Board[x][y] = kEmptySquare;
  mouse::HideMouse();
  const TPicture picture = Capture({28 * x + 1, 28 * y + 1, 28 * x + 27, 28 * y + 27});
  DrawSquare(x, y);
  int tx = 0, ty = 0;
  DragTile(picture, tx, ty);
  if (OnBoard(tx, ty) && Game.Board[tx][ty] == kEmptySquare) {
    LayOnSquare(tx, ty, letter);
    Game.LaidX[i] = static_cast<std::uint8_t>(tx);
    Game.LaidY[i] = static_cast<std::uint8_t>(ty);
    return;
  }
  const bool toRack = tx >= 16 && tx <= 23;
  if (toRack && Work.BagEmpty) {
    TakeBackAllTiles();
    return;
  }
  if (toRack && TakeBackTile(i, letter)) return;
  // The tile is back on its square before the message waits for its click.
  LayOnSquare(x, y, letter);
  if (!toRack) Message("Das war nicht ganz korrekt !");
}

// "Stop": tiles laid are committed first (and the turn passes), then the
// game ends; the turn loop moves the player on once more.
void Stop() {
  Button(500, 50, 580, 70, 6, "Stop", true);
  if (Work.LaidCount > 0) {
    CommitMove();
    // Only a committed move hands the turn on; a rejected one was not made.
    if (!Work.MoveRejected) {
      Game.CurrentPlayer = static_cast<std::uint8_t>(
          Game.CurrentPlayer >= Game.PlayerCount ? 1 : Game.CurrentPlayer + 1);
    }
  }
  Work.BagEmpty = Work.TurnDone = Work.GameOver = true;
}

// 20 points up to level 199, 40 from 200, 60 from 300.
int HintPrice() {
  const int level = Settings.Level();
  return level > 100 ? 20 * (level / 100) : 20;
}

void PaidHint() {
  Button(500, 90, 580, 110, 6, "Hilfe", true);
  const int price = HintPrice();
  const int p = Game.CurrentPlayer;
  bool yes = Question("Diese Hilfe kostet sie " + Decimal(price) + " Punkte !");
  if (yes && (p < 1 || p > kPlayersMax || Game.Scores[p] < price)) {
    Message("  Sie haben nicht genügend Punkte !  "_cp437);
    yes = false;
  }
  if (!yes) {
    mouse::MouseLatch = 0;
    DrawLegend();
    return;
  }
  Game.Scores[p] = static_cast<std::uint16_t>(Game.Scores[p] - price);
  DrawLegend();
  DrawLevelLine(350);
  Work.HintMode = true;
  ComputerMove();
  Work.QuietMode = false;
  DrawLevelLine(Settings.Level());
  FillArea(550, 178, 640, 383, 0, true);
}

void PressPanelButton() {
  const int y = Work.MouseY;
  if (y >= 10 && y <= 30) {
    Button(500, 10, 580, 30, 6, "Statistik", true);
    OpenPanel(kStatisticsPanel);
  } else if (y >= 50 && y <= 70) {
    Stop();
  } else if (y >= 90 && y <= 110) {
    if (Work.GameOver) return;
    if (Work.LaidCount > 0) {
      Message("Sie haben schon Buchstaben gelegt !");
    } else {
      PaidHint();
    }
  } else if (y >= 130 && y <= 150) {
    RunDemonstration();
  } else if (y >= kRackTop && y <= kRackBottom) {
    DragFromRack();
  } else if (y >= kWeiterButton.y1 && y <= kWeiterButton.y2) {
    Button(kWeiterButton, 6, "WEITER", true);
    if (Work.LaidCount == 0) {
      Work.TurnDone = true;  // a pass
    } else {
      CommitMove();
    }
  }
}

}  // namespace

void HandleLeftClick() {
  ReadPanelPress();
  const int x = Work.MouseX, y = Work.MouseY;
  if (x > 500 && x < 580) {
    PressPanelButton();
  } else if (x > 28 && x < 448 && y > 28 && y < 448) {
    DragFromBoard();
  }
}

}  // namespace lexikulo

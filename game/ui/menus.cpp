// The menu bars, the panel runner and the level dialog.
//
// A bar keeps only its current item. The pointer's x picks the item by
// bands (0-110, 111-210, 211-310, 311-400); the highlight moves on only once
// x leaves the current band, and the third band reaches to 311 before it
// does. Both bars poll the mouse in their own loop until the pointer leaves
// them; a left click acts, and the bottom bar then pushes the pointer up and
// so closes itself.
#include "game/ui/menus.h"
#include "game/ui/layout.h"

#include <array>
#include <cstdint>
#include <string>

#include "game/core/evaluation.h"
#include "game/core/players.h"
#include "game/core/state.h"
#include "game/storage/highscorechart.h"
#include "game/storage/savedgamesdialog.h"
#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "game/ui/coloureditor.h"
#include "game/ui/credits.h"
#include "game/ui/rules.h"
#include "platform/cp437/cp437.h"
#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {
namespace {

constexpr int kBackground = 0;
constexpr int kItems = 4;
constexpr int kBarRight = 400;  // a bar stays open while x <= 400
constexpr std::array<int, kItems> kBandStart = {0, 111, 211, 311};
constexpr std::array<int, kItems> kBandLimit = {110, 210, 311, kBarRight};

struct TBar {
  int y1, y2;
  std::array<std::string, kItems> texts;
};

int ItemAt(int x) {
  int item = 0;
  while (item < kItems - 1 && x >= kBandStart[item + 1]) ++item;
  return item;
}

bool HasLeftBand(int item, int x) {
  return x < kBandStart[item] || x > kBandLimit[item];
}

void DrawItem(const TBar& bar, int item, int colour, bool pressed = false) {
  const int x1 = 20 + 100 * item;
  Button(x1, bar.y1, x1 + 80, bar.y2, colour, bar.texts[item], pressed);
}

void DrawItems(const TBar& bar, int current) {
  for (int item = 0; item < kItems; ++item) DrawItem(bar, item, 0);
  DrawItem(bar, current, 6);
}

void PressItem(const TBar& bar, int item) {
  DrawItem(bar, item, 6, true);
}

// One turn of a bar's loop: the pointer is read again while it stands just
// off the bar (offBar) exactly at the start of the current item's band with
// no button down; a press is then followed to its release, the position
// updating. Returns the button of the press, 0 when there was none.
int ReadBarPointer(std::int16_t& x, std::int16_t& y, int current, bool (*offBar)(int y)) {
  do ReadPointer(x, y, Work.MouseButtons);
  while (offBar(y) && x == kBandStart[current] && Work.MouseButtons == 0);
  const int press = Work.MouseButtons;
  while (Work.MouseButtons != 0) ReadPointer(x, y, Work.MouseButtons);
  return press;
}

// Redraws squares first..last of columns first..last, the area a dialog
// over the board covered.
void RedrawSquares(int first, int last) {
  for (int column = first; column <= last; ++column) {
    for (int row = first; row <= last; ++row) {
      DrawSquare(column, row);
      DrawTileMarks(column, row, false);
    }
  }
}

// The menus push the pointer off the bottom bar after an action.
void PushPointerUp() {
  ReadMouseState();
  mouse::SetMousePos(Work.MouseX, static_cast<std::int16_t>(Work.MouseY - 20));
}

TBar TopBar() {
  return {1, 21, {"  Farben   ", "Spielstand ", "  Regeln   ", "Mitarbeiter"}};
}

void TopMenuAction(const TBar& bar, int x) {
  if (x >= 1 && x <= 100) {
    PressItem(bar, 0);
    ColourEditor();
    RedrawSquares(1, 8);
  } else if (x >= 101 && x <= 200) {
    PressItem(bar, 1);
    OpenPanel(kSavedGamesPanel);
  } else if (x >= 201 && x <= 300) {
    PressItem(bar, 2);
    OpenPanel(kRulesPanel);
  } else if (x >= 311 && x <= kBarRight) {
    PressItem(bar, 3);
    OpenPanel(kCreditsPanel);
  }
}

std::string PlayersText() {
  return "Spieler - " + Decimal(Game.PlayerCount);
}

std::string SoundText() {
  return Settings.MusicOn ? "Musik AN " : "Musik AUS";
}

TBar BottomBar() {
  return {450, 469, {PlayersText(), "Bestwerte", SoundText(), "Niveau"}};
}

void BottomMenuAction(TBar& bar, int item) {
  switch (item) {
    case 0:
      PressItem(bar, 0);
      OpenPanel(kPlayersPanel);
      bar.texts[0] = PlayersText();  // the item shows the new count when it is drawn again
      mouse::HideMouse();
      FillArea(500, 440, 580, 460, 0);
      DrawPlayerButton();
      mouse::ShowMouse();
      break;
    case 1:
      PressItem(bar, 1);
      OpenPanel(kHighScoresPanel);
      PushPointerUp();
      break;
    case 2:
      Settings.MusicOn = !Settings.MusicOn;
      bar.texts[2] = SoundText();
      PressItem(bar, 2);
      PushPointerUp();
      break;
    default:
      PressItem(bar, 3);
      DrawLegend();
      LevelDialog();
      PushPointerUp();
      break;
  }
}

void RunPanelScreen(int command) {
  switch (command) {
    case kRulesPanel:
      RulesViewer();
      break;
    case kStatisticsPanel:
      ShowEvaluation();
      break;
    case kPlayersPanel:
      EnterPlayers();
      break;
    case kHighScoresPanel:
      HighScores();
      break;
    case kCreditsPanel:
      CreditsScreen();
      break;
    case kSavedGamesPanel:
      while (SavedGamesDialog()) {
      }
      break;
    default:
      break;
  }
}

// ---- The level dialog ----

// Slider k = 1 sets Complexity, k = 2 SearchDepth; its track stands at
// x = 50k + 250 to 50k + 255, and the knob sits `KnobOffset` above y = 420.
int KnobOffset(int k) {
  return k == 1 ? 10 * Settings.Complexity
                : static_cast<int>(RoundHalfEven(3L * Settings.SearchDepth, 4));
}

void DrawKnob(int k) {
  const int o = KnobOffset(k);
  Button(50 * k + 243, 420 - o, 50 * k + 262, 425 - o, 6, "");
}

void EraseKnob(int k) {
  const int o = KnobOffset(k), x = 50 * k;
  FillArea(x + 240, 417 - o, x + 265, 428 - o, kBackground);
  graph::SetColor(14);
  graph::Line(x + 250, 417 - o, x + 250, 428 - o);
  graph::Line(x + 255, 417 - o, x + 255, 428 - o);
}

void WriteLevelNumber() {
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 5);
  graph::SetColor(14);
  graph::OutTextXY(410, 290, Decimal(Settings.Level()));
}

void DrawLevelDialog() {
  mouse::HideMouse();
  Button(26, 452, 450, 480, 4, "linke Maus - Stellen / rechte Maus - Exit");
  FillArea(252, 252, 448, 448, kBackground);
  graph::SetColor(14);
  graph::Rectangle(254, 254, 446, 446);
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 5);
  graph::OutTextXY(390, 270, "Niveau ");
  WriteLevelNumber();
  graph::SetTextStyle(graph::SmallFont, graph::VertDir, 5);
  graph::OutTextXY(270, 300, "Komplexität"_cp437);
  graph::OutTextXY(320, 306, "Suchtiefe");
  if (Settings.SearchDepth > 200) Settings.SearchDepth = 200;
  for (int k = 1; k <= 2; ++k) {
    graph::SetColor(14);
    graph::Rectangle(50 * k + 250, 260, 50 * k + 255, 440);
    DrawKnob(k);
  }
}

// Clamps the dragged pointer to the slider's travel and sets the slider's
// value from it: Complexity 0 at y = 420 to 15 at 270, SearchDepth 1 at 420
// to 200 at 271.
void SetSliderFromPointer(int k) {
  const int top = k == 1 ? 270 : 271;
  if (Work.MouseY > 420 || Work.MouseY < top) {
    Work.MouseY = static_cast<std::int16_t>(Work.MouseY > 420 ? 420 : top);
    mouse::SetMousePos(Work.MouseX, Work.MouseY);
  }
  if (k == 1) {
    Settings.Complexity = static_cast<std::uint8_t>((420 - Work.MouseY) / 10);
  } else {
    Settings.SearchDepth = static_cast<std::uint8_t>(RoundHalfEven(4L * (421 - Work.MouseY), 3));
  }
}

// Drags slider k while a button is held; returns the y of the last step.
int DragSlider(int k) {
  mouse::HideMouse();
  mouse::SetMouseWindow(static_cast<std::int16_t>(50 * k + 250), 260,
                        static_cast<std::int16_t>(50 * k + 255), 440);
  int lastY = 0;
  do {
    lastY = Work.MouseY;
    EraseKnob(k);
    SetSliderFromPointer(k);
    FillArea(400, 290, 440, 305, kBackground);
    WriteLevelNumber();
    DrawKnob(k);
    std::int16_t y = 0;
    do ReadPointer(Work.MouseX, y, Work.MouseButtons);
    while (y == Work.MouseY && Work.MouseButtons == 1);
    Work.MouseY = y;
  } while (Work.MouseButtons != 0);
  mouse::ShowMouse();
  return lastY;
}

// The slider whose track a press at x grips, 0 for none.
int SliderAt(int x) {
  if (x >= 294 && x <= 311) return 1;
  if (x >= 344 && x <= 361) return 2;
  return 0;
}

}  // namespace

TMenuStrip MenuStripAt(int x, int y) {
  if (x >= 400) return TMenuStrip::kNone;
  if (y < 28) return TMenuStrip::kTop;
  if (y > 448) return TMenuStrip::kBottom;
  return TMenuStrip::kNone;
}

bool OpenMenuOnStrip(int x, int y) {
  switch (MenuStripAt(x, y)) {
    case TMenuStrip::kTop:
      TopMenu(x);
      return true;
    case TMenuStrip::kBottom:
      BottomMenu(x);
      return true;
    default:
      return false;
  }
}

void TopMenu(int x) {
  const TBar bar = TopBar();
  int current = ItemAt(x);
  mouse::HideMouse();
  FillArea(0, 0, 450, 28, kBackground);
  DrawItems(bar, current);
  mouse::ShowMouse();
  // The top bar reads the pointer into its own position, not MouseX/MouseY.
  std::int16_t mx = static_cast<std::int16_t>(x), my = 0;
  do {
    const int press = ReadBarPointer(mx, my, current, [](int y) { return y >= 22; });
    const bool inBar = my < 22 && mx <= kBarRight;
    if (inBar && HasLeftBand(current, mx)) {
      current = ItemAt(mx);
      DrawItems(bar, current);
    }
    if (inBar && press == 1) TopMenuAction(bar, mx);
  } while (my <= 28 && mx <= kBarRight);
  mouse::HideMouse();
  mouse::SetMouseWindow(0, 0, 640, 480);
  FillArea(0, 0, 455, 28, kBackground);
  FillArea(0, 448, 455, 480, kBackground);
  DrawLegend();
  mouse::ShowMouse();
}

void BottomMenu(int x) {
  TBar bar = BottomBar();
  int current = ItemAt(x);
  mouse::HideMouse();
  FillArea(0, 448, 490, 480, 0);
  DrawItems(bar, current);
  mouse::ShowMouse();
  do {
    const int press =
        ReadBarPointer(Work.MouseX, Work.MouseY, current, [](int y) { return y <= 448; });
    const bool inBar = Work.MouseY > 448 && Work.MouseX <= kBarRight;
    if (inBar && HasLeftBand(current, Work.MouseX)) {
      current = ItemAt(Work.MouseX);
      DrawItems(bar, current);
    }
    if (inBar && press == 1) BottomMenuAction(bar, current);
  } while (Work.MouseY >= 448 && Work.MouseX <= kBarRight);
  mouse::HideMouse();
  FillArea(0, 448, 405, 480, 0);
  DrawLegend();
  mouse::ShowMouse();
}

void OpenPanel(int command) {
  mouse::HideMouse();
  mouse::SetMouseWindow(0, 0, 490, 480);
  graph::SetViewPort(0, 0, 490, graph::GetMaxY(), graph::ClipOn);
  graph::ClearViewPort();
  mouse::ShowMouse();
  {
    // A panel keeps no game on a close: the player entry or a load may be half done.
    const TCloseAction keepNothing(nullptr);
    RunPanelScreen(command);
  }
  mouse::HideMouse();
  graph::ClearViewPort();
  RedrawBoardInRandomOrder();
  graph::SetViewPort(0, 0, graph::GetMaxX(), graph::GetMaxY(), graph::ClipOn);
  DrawLegend();
  mouse::SetMouseWindow(0, 0, static_cast<std::int16_t>(graph::GetMaxX()),
                        static_cast<std::int16_t>(graph::GetMaxY()));
  mouse::ShowMouse();
}

void LevelDialog() {
  DrawLevelDialog();
  mouse::ShowMouse();
  ReadMouseState();
  int lastY = Work.MouseY;
  for (;;) {
    mouse::SetMouseWindow(254, 254, 446, 446);
    do ReadMouseState();
    while (Work.MouseButtons == 0);
    if (Work.MouseButtons == 2) break;
    const int k = SliderAt(Work.MouseX);
    if (k != 0 && Work.MouseY > 270 && Work.MouseY < 420 && Work.MouseY != lastY) {
      lastY = DragSlider(k);
    }
  }
  // The right click that closes the dialog ends here, so that the board
  // does not take it for a click of its own.
  do ReadMouseState();
  while (Work.MouseButtons != 0);
  DrawLegend();
  DrawLevelLine(Settings.Level());
  RedrawSquares(9, 15);
  mouse::SetMouseWindow(0, 0, static_cast<std::int16_t>(graph::GetMaxX()),
                        static_cast<std::int16_t>(graph::GetMaxY()));
}

}  // namespace lexikulo

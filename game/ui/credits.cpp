// The credits screen. The lines on the screen are kept as slots, top one
// first, each with a captured image of its text; every step moves them all
// up by one pixel on the page that is hidden, then shows that page.
#include "game/ui/credits.h"

#include <vector>

#include "game/core/state.h"
#include "game/storage/palettefile.h"
#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "game/ui/palette.h"
#include "platform/clock/clock.h"
#include "platform/cp437/cp437.h"
#include "platform/graph/graph.h"
#include "platform/keyboard/keyboard.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {
namespace {

// A line on the screen: where it stands, its size and its picture. The
// picture reaches Depth rows below Y: the text, the descenders that hang
// below its height, and ten rows of background that wipe its old bottom
// edge when it is put one or two pixels higher.
struct TCreditSlot {
  int X, Y, W, H, Depth;
  std::vector<std::uint8_t> Image;
};

struct TCreditRoll {
  std::vector<TCreditSlot> Slots;
  int Page = 0;  // drawn next
};

TCreditLine Role(const char* text) {
  return {cp437::FromUtf8(text), graph::GothicFont, 4, 40};
}
TCreditLine Names(const char* text) {
  return {cp437::FromUtf8(text), graph::SmallFont, 5, 50};
}

bool ClickPending() {
  ReadMouseState();
  return Work.MouseButtons != 0;
}

// Clears a line that has gone past the top on both pages, so that neither
// keeps a last copy of it.
void WipeSlot(const TCreditSlot& slot, int page) {
  graph::SetFillStyle(graph::SolidFill, 0);
  for (int p : {1 - page, page}) {
    graph::SetActivePage(p);
    graph::Bar(slot.X, 0, slot.X + slot.W, slot.Y + slot.Depth);
  }
}

// One step on the current page. Returns false as soon as a button is down.
bool StepSlots(TCreditRoll& roll) {
  for (TCreditSlot& slot : roll.Slots) {
    --slot.Y;
    if (slot.Y > slot.H) {
      graph::PutImage(slot.X, slot.Y, slot.Image, graph::CopyPut);
    } else {
      WipeSlot(slot, roll.Page);
    }
    if (ClickPending()) return false;
  }
  return true;
}

// The lowest row of the text just drawn at (x, y): the fonts' descenders
// hang below the text height. The rows below a new line are background.
int InkBottom(int x, int y, int w, int h) {
  int bottom = y + h;
  for (int row = y + h + 1; row <= graph::GetMaxY(); ++row) {
    for (int column = x; column <= x + w; ++column) {
      if (graph::GetPixel(column, row) != 0) bottom = row;
    }
  }
  return bottom;
}

// Brings `line` onto the screen at (x, y) and rolls every line up by its
// distance + 1 pixels. Returns false when a key or a click cut it short.
bool ScrollCreditLine(TCreditRoll& roll, const TCreditLine& line, int x, int y) {
  graph::SetActivePage(0);
  graph::SetVisualPage(1);
  graph::SetColor(14);
  graph::SetTextStyle(line.Font, graph::HorizDir, line.Size);
  TCreditSlot slot{x, y, graph::TextWidth(line.Text), graph::TextHeight(line.Text), 0, {}};
  graph::OutTextXY(x, y, line.Text);
  slot.Depth = InkBottom(x, y, slot.W, slot.H) - y + 10;
  slot.Image.resize(graph::ImageSize(x, y, x + slot.W, y + slot.Depth));
  graph::GetImage(x, y, x + slot.W, y + slot.Depth, slot.Image);
  roll.Slots.push_back(std::move(slot));
  roll.Page = 0;
  const int lines = static_cast<int>(roll.Slots.size());
  for (int step = 0; step <= line.Distance; ++step) {
    graph::SetActivePage(roll.Page);
    if (!StepSlots(roll) || keyboard::KeyPressed()) return false;
    graph::SetVisualPage(roll.Page);
    timing::Delay(static_cast<unsigned>(20 / lines));
    roll.Page = 1 - roll.Page;
  }
  // The top line has left the screen: its picture goes.
  if (roll.Slots.front().Y <= roll.Slots.front().H) roll.Slots.erase(roll.Slots.begin());
  return true;
}

// Runs the lines; false when a key or a click ended them early.
bool RollCredits() {
  TCreditRoll roll;
  for (const TCreditLine& line : CreditLines()) {
    graph::SetTextStyle(line.Font, graph::HorizDir, line.Size);
    const int x = (graph::GetMaxX() - graph::TextWidth(line.Text)) / 2;
    const int y = graph::GetMaxY() - graph::TextHeight(line.Text.substr(0, 1)) - 20;
    if (!ScrollCreditLine(roll, line, x, y)) return false;
  }
  return true;
}

// The right-hand panel as the board screen shows it.
void RedrawRightPanel() {
  DrawSidePanel();
  Button(500, 130, 580, 150, 6, "Demo ");
  DrawPlayerButton();
  Button(kWeiterButton, 6, "WEITER");
  for (int s = 1; s <= kRackSlots; ++s) {
    if (Game.RackFilled[s]) DrawRackTile(s);
  }
  DrawLevelLine(Settings.Level());
}

}  // namespace

const std::array<TCreditLine, kCreditLineCount>& CreditLines() {
  static const std::array<TCreditLine, kCreditLineCount> kLines = {
      Role("Programmleitung"),
      Names("das lexikulo-Team"),
      Role("graphisches Design"),
      Names("die Grafiker des Teams"),
      Role("lexikalische Bearbeitung"),
      Names("die Wörterbuchgruppe"),
      Role("informeller Beistand"),
      Names("alle Helfer des Teams"),
      Role("künstlerische Unterstützung"),
      Names("die Zeichner des Teams"),
      Role("besonderer Dank an"),
      Names("alle Mitspieler und Tester"),
  };
  return kLines;
}

void CreditsScreen() {
  keyboard::FlushKeyboard();
  graph::SetGraphMode(graph::VGAMed);
  mouse::HideMouse();
  if (RollCredits() && !keyboard::KeyPressed()) timing::Delay(1000);
  graph::SetGraphMode(graph::VGAHi);
  graph::SetActivePage(0);
  graph::SetVisualPage(0);
  LoadPaletteFile();
  ShowCurrentPalette();
  RedrawRightPanel();
  graph::SetViewPort(0, 0, 490, graph::GetMaxY(), graph::ClipOn);
  mouse::SetMouseCursor(3);
  mouse::ShowMouse();
}

}  // namespace lexikulo

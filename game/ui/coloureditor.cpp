// The colour editor: swatches of the 16 entries in two columns, a frame
// around the selected one, a track and a knob for each of its channels.
#include "game/ui/coloureditor.h"

#include <algorithm>

#include "game/core/state.h"
#include "game/storage/palettefile.h"
#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "game/ui/layout.h"
#include "game/ui/palette.h"
#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {
namespace {

constexpr int kChannels = 3;

std::uint8_t& Channel(TRGB& colour, int j) {
  return j == 0 ? colour.R : j == 1 ? colour.G : colour.B;
}

void LoadEntry(int i) {
  const TRGB& c = CurrentPalette[i];
  graph::SetRGBPalette(i, c.R, c.G, c.B);
}

void Frame(int x1, int y1, int x2, int y2, int colour) {
  graph::SetLineStyle(graph::SolidLn, 0, graph::NormWidth);
  graph::SetColor(colour);
  graph::Rectangle(x1, y1, x2, y2);
}

void DrawSwatch(int i) {
  const int x = i < 8 ? 38 : 58, y = 38 + 20 * (i % 8);
  FillArea(x, y, x + 10, y + 10, i);
}

void DrawSelectionFrame(int s, int colour) {
  const int x = s < 8 ? 35 : 55, y = 35 + 20 * (s % 8);
  Frame(x, y, x + 16, y + 16, colour);
}

void DrawTrack(int j) {
  Frame(106 + 50 * j, 38, 111 + 50 * j, 242, 14);
}

void DrawKnob(int j, int v) {
  Button(98 + 50 * j, 43 + 3 * v, 119 + 50 * j, 48 + 3 * v, 6, "");
}

// Wipes the knob and mends the track's two sides behind it.
void EraseKnob(int j, int v) {
  FillArea(95 + 50 * j, 41 + 3 * v, 122 + 50 * j, 50 + 3 * v, 0);
  graph::SetColor(14);
  graph::Line(106 + 50 * j, 38 + 3 * v, 106 + 50 * j, 53 + 3 * v);
  graph::Line(111 + 50 * j, 38 + 3 * v, 111 + 50 * j, 53 + 3 * v);
}

void DrawKnobs(int s) {
  for (int j = 0; j < kChannels; ++j) DrawKnob(j, Channel(CurrentPalette[s], j));
}

void EraseKnobs(int s) {
  for (int j = 0; j < kChannels; ++j) EraseKnob(j, Channel(CurrentPalette[s], j));
}

void DrawAltButton(bool pressed) {
  Button(38, 208, 68, 228, 6, "ALT", pressed);
}

void OpenEditor(int selected) {
  DrawLegend();
  mouse::HideMouse();
  FillArea(28, 28, 252, 252, 0);
  Button(26, 452, 450, 480, 4, "linke Maus - Stellen / rechte Maus - Exit");
  Frame(30, 30, 250, 250, 14);
  for (int i = 0; i < 16; ++i) {
    LoadEntry(i);
    DrawSwatch(i);
  }
  for (int j = 0; j < kChannels; ++j) DrawTrack(j);
  DrawSelectionFrame(selected, 14);
  DrawKnobs(selected);
  mouse::ShowMouse();
  DrawAltButton(false);
}

void RestoreDefaults(int selected) {
  mouse::HideMouse();
  EraseKnobs(selected);
  DrawAltButton(true);
  for (int i = 0; i < 16; ++i) {
    CurrentPalette[i] = GamePalette[i];
    LoadEntry(i);
  }
  DrawKnobs(selected);
  mouse::ShowMouse();
}

// A click on a swatch row selects its entry; between rows the selection
// stays. x 48 already counts as the right column.
void SelectSwatch(int& selected) {
  mouse::HideMouse();
  EraseKnobs(selected);
  DrawSelectionFrame(selected, 0);
  for (int i = 0; i < 8; ++i) {
    if (Work.MouseY > 38 + 20 * i && Work.MouseY <= 48 + 20 * i) {
      selected = Work.MouseX < 48 ? i : 8 + i;
    }
  }
  DrawSelectionFrame(selected, 14);
  DrawKnobs(selected);
  mouse::ShowMouse();
}

// Follows the pointer along channel j's track while a button is held.
void DragChannel(int selected, int j) {
  mouse::SetMouseWindow(static_cast<std::int16_t>(106 + 50 * j), 31,
                        static_cast<std::int16_t>(111 + 50 * j), 219);
  mouse::HideMouse();
  for (;;) {
    ReadMouseState();
    const int lastY = Work.MouseY;
    do ReadMouseState();
    while (Work.MouseButtons == 2 || (Work.MouseButtons == 1 && Work.MouseY == lastY));
    if (Work.MouseButtons == 0) break;
    std::uint8_t& value = Channel(CurrentPalette[selected], j);
    EraseKnob(j, value);
    value = static_cast<std::uint8_t>(std::clamp(Work.MouseY / 3 - 10, 0, 63));
    LoadEntry(selected);
    // These entries show other registers until they are mapped onto their own.
    if (selected == 6 || selected >= 8) graph::SetPalette(selected, selected);
    DrawKnob(j, value);
  }
  mouse::ShowMouse();
}

int TrackAt(int x) {
  if (x >= 107 && x <= 111) return 0;
  if (x >= 156 && x <= 161) return 1;
  if (x >= 206 && x <= 210) return 2;
  return -1;
}

}  // namespace

void ColourEditor() {
  const TPalette opened = CurrentPalette;
  int selected = 1;
  OpenEditor(selected);
  for (;;) {
    mouse::SetMouseWindow(28, 28, 252, 252);
    do ReadMouseState();
    while (Work.MouseButtons == 0);
    const int button = Work.MouseButtons;
    if (Work.MouseX < 69) {
      do ReadMouseState();
      while (Work.MouseButtons != 0);
    }
    if (button == 2) break;
    const int x = Work.MouseX, y = Work.MouseY;
    if (x > 37 && x < 69 && y > 207 && y < 229) {
      RestoreDefaults(selected);
    } else if ((x >= 38 && x <= 48) || (x >= 58 && x <= 68)) {
      SelectSwatch(selected);
    } else if (int j = TrackAt(x); j >= 0) {
      DragChannel(selected, j);
    }
  }
  DrawLegend();
  // The player's colours come back after the credits and in later runs.
  if (CurrentPalette != opened) SavePaletteFile();
}

}  // namespace lexikulo

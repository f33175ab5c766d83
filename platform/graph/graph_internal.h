// The graphics layer's one state record and the helpers its source files
// share: the current mode and pages, the palette and colour registers, the
// drawing settings, and the clipping rectangle every primitive draws into.
// Only the files of platform/graph include this header.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/graph/display.h"
#include "platform/graph/graph.h"

namespace graph::internal {

// A rectangle in screen coordinates, inclusive; empty when x1 > x2 or y1 > y2.
struct TClip {
  long long x1, y1, x2, y2;
  bool Empty() const { return x1 > x2 || y1 > y2; }
  bool Contains(long long x, long long y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  bool operator==(const TClip&) const = default;
};

// The rectangle of one page last cleared, and the bounds of every pixel
// written since (on any page: a write elsewhere only widens them), so
// that clearing it again need clear only those. Mode changes forget it.
struct TClearedArea {
  int page = -1;  // none
  TClip area{0, 0, -1, -1};
  TClip written{0, 0, -1, -1};
};

using TRgb = std::array<std::uint8_t, 3>;
constexpr int kRegisterCount = 64;

// The settings that primitives draw with; SetPendingDraw keeps a copy of
// them for the drawing it defers.
struct TDrawSettings {
  int color = MaxColors;
  TLineSettings line{SolidLn, 0xFFFF, NormWidth};
  TFillSettings fill{SolidFill, MaxColors};
  TFillPattern user_pattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  TTextSettings text{DefaultFont, HorizDir, 1, LeftText, TopText};
  TViewPortSettings view{0, 0, 639, 479, true};
  int cp_x = 0, cp_y = 0;
  bool operator==(const TDrawSettings&) const = default;
};

struct TGraphState : TDrawSettings {
  // Registration, mode and pages.
  bool driver_registered = false;
  std::array<bool, 5> font_registered{};
  bool active = false;
  int mode = VGAHi;
  int width = 640, height = 480, pages = 1;
  std::vector<std::vector<std::uint8_t>> page_pixels;
  int active_page = 0, visual_page = 0;
  int result = grOk;

  // Palette: entry -> register, and the registers' contents. `entry0_base`
  // is what SetPalette last gave entry 0, which SetBkColor(0) returns to.
  std::array<std::uint8_t, 16> entry_register{};
  std::uint8_t entry0_base = 0;
  int bk_color = 0;
  std::array<TRgb, kRegisterCount> registers{};
  // Registers (0..63) and entries (64..79) changed since the last frame.
  std::bitset<kRegisterCount + 16> unshown;

  // Drawing owed to the pages (SetPendingDraw) and the settings it draws
  // with. `generation` counts what was drawn; Generation() counts the owed
  // drawing as well.
  void (*pending)() = nullptr;
  TDrawSettings pending_settings;

  std::uint64_t generation = 0;
  display::TBackend backend;
  TClearedArea cleared;
};

// The one state of the library; inline, as every primitive asks for it
// several times.
inline TGraphState& State() {
  static TGraphState state;
  return state;
}

// Records an error for GraphResult.
void Fail(int code);

// Runs the owed drawing with its own settings, the caller's kept around it.
void RunPendingDraw();

// Before anything touches a page's pixels: the owed drawing is done first.
inline void FlushPending() {
  if (State().pending != nullptr) RunPendingDraw();
}

// The four below run for every primitive, so they are inline.

// The active page's pixels, or null in text mode; what is owed to the pages
// is drawn first.
inline std::uint8_t* ActivePixels() {
  FlushPending();
  TGraphState& s = State();
  if (!s.active) return nullptr;
  return s.page_pixels[static_cast<std::size_t>(s.active_page)].data();
}

// The whole screen; empty in text mode.
inline TClip ScreenClip() {
  const TGraphState& s = State();
  if (!s.active) return {0, 0, -1, -1};
  return {0, 0, s.width - 1, s.height - 1};
}

// Where drawing may go: the viewport when clipping is on, always within the
// screen; empty in text mode.
inline TClip DrawClip() {
  const TGraphState& s = State();
  TClip clip = ScreenClip();
  if (s.view.Clip) {
    clip.x1 = std::max<long long>(clip.x1, s.view.X1);
    clip.y1 = std::max<long long>(clip.y1, s.view.Y1);
    clip.x2 = std::min<long long>(clip.x2, s.view.X2);
    clip.y2 = std::min<long long>(clip.y2, s.view.Y2);
  }
  return clip;
}

// Every write of pixels tells the bounds of what it writes (screen
// coordinates; wider bounds are safe), for the clears.
inline void NoteWritten(long long x1, long long y1, long long x2, long long y2) {
  TClip& w = State().cleared.written;
  if (w.Empty()) {
    w = {x1, y1, x2, y2};
    return;
  }
  w = {std::min(w.x1, x1), std::min(w.y1, y1), std::max(w.x2, x2), std::max(w.y2, y2)};
}

// Notes that the program drew (on either page).
inline void NoteDrawn() {
  ++State().generation;
}

// Back to the mode's power-on palette and colour registers.
void ResetPalette();

// The 8 x 8 pattern of a fill style (UserFill: the user's pattern).
const TFillPattern& FillPatternOf(int style);

}  // namespace graph::internal

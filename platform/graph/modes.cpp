// Registration of the built-in driver and fonts, the graphics modes and
// their pages, the defaults a mode switch restores, and the display side
// (display.h) that the backends read the picture through.
#include <algorithm>
#include <utility>

#include "platform/graph/graph_internal.h"

namespace graph {

// Switches the graphics layer between text mode and its three modes, and guards the pages while it
// does. InitGraph and SetGraphMode both end in EnterMode, which asks the backend first, then
// replaces the pages and restores the defaults; when the backend refuses, mode and pages stay as
// they were. The driver has to be registered before InitGraph can succeed. Drawing owed through
// SetPendingDraw is run before the pages are replaced or discarded, before another page becomes
// active and before VisiblePixels hands out pixels.
struct TDriverImage {
  int number;
};
struct TFontImage {
  int number;
};

namespace internal {
namespace {

struct TModeShape {
  int width, height, pages;
};
// Indexed by the mode number, so the order must follow VGALo, VGAMed, VGAHi; ValidMode keeps the
// index in range.
constexpr std::array<TModeShape, 3> kModes{{{640, 200, 4}, {640, 350, 2}, {640, 480, 1}}};

bool ValidMode(int mode) {
  return mode >= VGALo && mode <= VGAHi;
}

// Allocates the pages of a mode (all cleared to index 0) after the backend
// has agreed to show it.
bool EnterMode(int mode) {
  // Owed drawing belongs to the old pages and their width, so it has to run before either is
  // replaced.
  FlushPending();
  TGraphState& s = State();
  const TModeShape& shape = kModes[static_cast<std::size_t>(mode)];
  // A hook that is not set counts as consent, so a mode can be entered without a backend.
  if (s.backend.EnterGraphics && !s.backend.EnterGraphics(shape.width, shape.height)) {
    return false;
  }
  s.active = true;
  s.mode = mode;
  s.width = shape.width;
  s.height = shape.height;
  s.pages = shape.pages;
  s.page_pixels.assign(static_cast<std::size_t>(shape.pages),
                       std::vector<std::uint8_t>(static_cast<std::size_t>(shape.width) *
                                                 static_cast<std::size_t>(shape.height)));
  s.active_page = 0;
  s.visual_page = 0;
  s.cleared = {};
  // Comes after the new size is stored, because the viewport is derived from it: 640 x 350 gives
  // corners (0, 0) and (639, 349).
  GraphDefaults();
  return true;
}

}  // namespace

void Fail(int code) {
  State().result = code;
}

void RunPendingDraw() {
  TGraphState& s = State();
  // The slot is emptied before the call, so that primitives inside `draw`, which flush owed
  // drawing themselves, do not start it again.
  void (*const draw)() = std::exchange(s.pending, nullptr);
  // Refers to the base part of the state only: the assignments below swap the drawing settings and
  // leave pages, mode and palette alone.
  TDrawSettings& settings = s;
  const TDrawSettings callers = settings;
  const int result = s.result;
  // With a count of 7 and drawing owed, Generation() reads 8; emptying the slot alone would take
  // it back to 7.
  const std::uint64_t before = s.generation;
  settings = s.pending_settings;
  draw();
  settings = callers;
  s.result = result;
  // Generation() counted the owed drawing already.
  if (s.generation == before) ++s.generation;
}

}  // namespace internal

using internal::State;
using internal::TGraphState;

const TDriverImage* EgaVgaDriverImage() {
  static constexpr TDriverImage kDriver{VGA};
  return &kDriver;
}
const TFontImage* TriplexFontImage() {
  static constexpr TFontImage kFont{TriplexFont};
  return &kFont;
}
const TFontImage* SmallFontImage() {
  static constexpr TFontImage kFont{SmallFont};
  return &kFont;
}
const TFontImage* SansSerifFontImage() {
  static constexpr TFontImage kFont{SansSerifFont};
  return &kFont;
}
const TFontImage* GothicFontImage() {
  static constexpr TFontImage kFont{GothicFont};
  return &kFont;
}

int RegisterBGIdriver(const TDriverImage* driver) {
  // Recognised by address, so null fails here before `number` is read.
  if (driver != EgaVgaDriverImage()) {
    internal::Fail(grInvalidDriver);
    return grInvalidDriver;
  }
  State().driver_registered = true;
  return driver->number;
}

int RegisterBGIfont(const TFontImage* font) {
  const bool known = font == TriplexFontImage() || font == SmallFontImage() ||
                     font == SansSerifFontImage() || font == GothicFontImage();
  if (!known) {
    internal::Fail(grInvalidFont);
    return grInvalidFont;
  }
  State().font_registered[static_cast<std::size_t>(font->number)] = true;
  return font->number;
}

bool FontRegistered(int font) {
  if (font < DefaultFont || font > GothicFont) return false;
  return font == DefaultFont || State().font_registered[static_cast<std::size_t>(font)];
}

// `driver` is also the error output: after a failure it holds a negative code, and the caller must
// set it again before another try, or gets grInvalidDriver.
void InitGraph(int& driver, int& mode, std::string_view /*path*/) {
  TGraphState& s = State();
  int code = grOk;
  if (driver == Detect) {
    driver = VGA;
    mode = VGAHi;
  }
  if (driver != VGA) {
    code = grInvalidDriver;
  } else if (!s.driver_registered) {
    code = grFileNotFound;
  } else if (!internal::ValidMode(mode)) {
    code = grInvalidMode;
  } else if (!internal::EnterMode(mode)) {
    code = grNotDetected;
  }
  s.result = code;
  if (code != grOk) driver = code;
}

void CloseGraph() {
  internal::FlushPending();
  TGraphState& s = State();
  // A second call ends here, so LeaveGraphics is not called twice for one mode.
  if (!s.active) return;
  s.active = false;
  s.page_pixels.clear();
  s.cleared = {};
  ++s.generation;
  if (s.backend.LeaveGraphics) s.backend.LeaveGraphics();
}

void SetGraphMode(int mode) {
  TGraphState& s = State();
  if (!s.active) {
    internal::Fail(grNoInitGraph);
  } else if (!internal::ValidMode(mode)) {
    internal::Fail(grInvalidMode);
  } else if (!internal::EnterMode(mode)) {
    internal::Fail(grInvalidMode);
  }
}

int GetGraphMode() {
  return State().mode;
}

int GraphResult() {
  return std::exchange(State().result, grOk);
}

void GraphDefaults() {
  TGraphState& s = State();
  s.color = MaxColors;
  s.line = {SolidLn, 0xFFFF, NormWidth};
  s.fill = {SolidFill, MaxColors};
  s.user_pattern.fill(0xFF);
  s.text = {DefaultFont, HorizDir, 1, LeftText, TopText};
  s.view = {0, 0, s.width - 1, s.height - 1, ClipOn};
  s.cp_x = 0;
  s.cp_y = 0;
  internal::ResetPalette();
  ++s.generation;
}

int GetMaxX() {
  return State().width - 1;
}
int GetMaxY() {
  return State().height - 1;
}
int GetMaxColor() {
  return MaxColors;
}

void SetActivePage(int page) {
  TGraphState& s = State();
  if (!s.active || page < 0 || page >= s.pages) return internal::Fail(grError);
  internal::FlushPending();  // owed to the page it was drawn on
  s.active_page = page;
  ++s.generation;  // what is drawn from now on lands elsewhere
}

void SetVisualPage(int page) {
  TGraphState& s = State();
  if (!s.active || page < 0 || page >= s.pages) return internal::Fail(grError);
  // Needs no flush: owed drawing goes to the active page, which stays the same.
  s.visual_page = page;
  ++s.generation;
}

std::uint64_t Generation() {
  const TGraphState& s = State();
  return s.generation + (s.pending != nullptr ? 1 : 0);
}

void SetPendingDraw(void (*draw)()) {
  TGraphState& s = State();
  const internal::TDrawSettings& settings = s;
  // The same drawer under equal settings falls through and stays owed once, however often it is
  // asked for. A null `draw` runs what is owed and leaves the slot empty.
  if (s.pending != nullptr && (s.pending != draw || !(s.pending_settings == settings))) {
    internal::RunPendingDraw();
  }
  if (s.pending != nullptr || draw == nullptr) return;
  s.pending = draw;
  s.pending_settings = settings;
}

void FlushPendingDraw() {
  internal::FlushPending();
}

void DropPendingDraw() {
  TGraphState& s = State();
  if (s.pending == nullptr) return;
  s.pending = nullptr;
  ++s.generation;  // Generation() does not go back
}

bool GraphicsActive() {
  return State().active;
}

namespace display {

int Width() {
  return State().width;
}
int Height() {
  return State().height;
}

// Null in text mode. The pointer holds only until a mode change or CloseGraph discards the page
// buffers.
const std::uint8_t* VisiblePixels() {
  internal::FlushPending();
  TGraphState& s = State();
  if (!s.active) return nullptr;
  return s.page_pixels[static_cast<std::size_t>(s.visual_page)].data();
}

void SetBackend(TBackend backend) {
  State().backend = std::move(backend);
}

}  // namespace display
}  // namespace graph

// The drawing calls in viewport coordinates: pixels, lines, rectangles,
// circles, bars and three-dimensional bars, the line and fill styles they
// use, the viewport itself and clearing.
#include <algorithm>

#include "platform/graph/graph_internal.h"
#include "platform/graph/raster.h"

namespace graph {
namespace internal {
namespace {

// The standard fills, 8 rows each with the leftmost pixel in the top bit.
constexpr std::array<TFillPattern, 12> kFillPatterns{{
    {0, 0, 0, 0, 0, 0, 0, 0},                          // EmptyFill
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SolidFill
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},              // LineFill
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LtSlashFill
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // SlashFill
    {0x07, 0x83, 0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E},  // BkSlashFill
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // LtBkSlashFill
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HatchFill
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHatchFill
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // InterleaveFill
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WideDotFill
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CloseDotFill
}};

// Indexed by line style and read from the top bit down: 0xCCCC is 1100 repeated, two pixels set
// and two left alone. There is no entry for UserBitLn, so SetLineStyle must pick the caller's
// pattern before it looks here.
constexpr std::array<std::uint16_t, 4> kLinePatterns{
    0xFFFF,  // SolidLn
    0xCCCC,  // DottedLn
    0xFF18,  // CenterLn: long dash, short dash
    0xF8F8,  // DashedLn
};

// Viewport coordinates to screen coordinates.
long long ScreenX(int x) {
  // The origin is widened before the addition, since an x near the largest int plus X1 would
  // overflow in int.
  return static_cast<long long>(State().view.X1) + x;
}
long long ScreenY(int y) {
  return static_cast<long long>(State().view.Y1) + y;
}

// Takes colour, pattern and thickness from the state at the time of the call. The pattern starts
// afresh at (x1, y1) each time, so swapping the end points of a dashed line can change which
// pixels are set.
void StyledLine(int x1, int y1, int x2, int y2) {
  const TGraphState& s = State();
  DrawLine(ScreenX(x1), ScreenY(y1), ScreenX(x2), ScreenY(y2), static_cast<std::uint8_t>(s.color),
           s.line.Pattern, s.line.Thickness, DrawClip());
  NoteDrawn();
}

}  // namespace

// For UserFill the reference is to the pattern held in the state, so a later SetFillPattern shows
// through it. Any other style indexes the table unchecked and must be 0 to 11; SetFillStyle keeps
// to that.
const TFillPattern& FillPatternOf(int style) {
  if (style == UserFill) return State().user_pattern;
  return kFillPatterns[static_cast<std::size_t>(style)];
}

}  // namespace internal

using internal::State;
using internal::TGraphState;

// ---- Styles ----

void SetLineStyle(int style, std::uint16_t pattern, int thickness) {
  // A rejected call leaves the whole previous line style in force.
  if (style < SolidLn || style > UserBitLn || (thickness != NormWidth && thickness != ThickWidth)) {
    return internal::Fail(grError);
  }
  State().line = {
      style,
      style == UserBitLn ? pattern : internal::kLinePatterns[static_cast<std::size_t>(style)],
      thickness};
}

void GetLineSettings(TLineSettings& settings) {
  settings = State().line;
}

void SetFillStyle(int pattern, int color) {
  if (pattern < EmptyFill || pattern > UserFill) return internal::Fail(grError);
  // The mask wraps a colour instead of rejecting it: 17 becomes 1.
  State().fill = {pattern, color & MaxColors};
}

void SetFillPattern(const TFillPattern& pattern, int color) {
  // The pattern outlives a change to a standard fill, so SetFillStyle(UserFill, ...) brings it
  // back.
  State().user_pattern = pattern;
  State().fill = {UserFill, color & MaxColors};
}

void GetFillSettings(TFillSettings& settings) {
  settings = State().fill;
}

// ---- Viewport and clearing ----

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  TGraphState& s = State();
  // The corners must be in order and on the screen, though a single pixel is allowed.
  // ClearViewPort relies on this, as ClearArea needs a rectangle that is not empty.
  if (x1 < 0 || y1 < 0 || x2 >= s.width || y2 >= s.height || x1 > x2 || y1 > y2) {
    return internal::Fail(grError);
  }
  s.view = {x1, y1, x2, y2, clip};
  // The current position is relative to the viewport, so 0, 0 is the new top left corner.
  s.cp_x = 0;
  s.cp_y = 0;
}

void GetViewSettings(TViewPortSettings& settings) {
  settings = State().view;
}

void ClearViewPort() {
  TGraphState& s = State();
  if (s.active) internal::ClearArea({s.view.X1, s.view.Y1, s.view.X2, s.view.Y2});
  s.cp_x = 0;
  s.cp_y = 0;
  internal::NoteDrawn();
}

void ClearDevice() {
  TGraphState& s = State();
  // Areas are inclusive, hence the last column is width - 1.
  if (s.active) internal::ClearArea({0, 0, s.width - 1, s.height - 1});
  s.cp_x = 0;
  s.cp_y = 0;
  internal::NoteDrawn();
}

// ---- Drawing ----

void PutPixel(int x, int y, int color) {
  internal::Plot(internal::ScreenX(x), internal::ScreenY(y),
                 static_cast<std::uint8_t>(color & MaxColors), internal::DrawClip());
  internal::NoteDrawn();
}

int GetPixel(int x, int y) {
  const long long sx = internal::ScreenX(x), sy = internal::ScreenY(y);
  // Tested against the screen, where PutPixel uses DrawClip. The test must come before the index
  // is formed, because a negative coordinate would turn into a huge std::size_t.
  if (!internal::ScreenClip().Contains(sx, sy)) return 0;
  return internal::ActivePixels()[static_cast<std::size_t>(sy) *
                                      static_cast<std::size_t>(State().width) +
                                  static_cast<std::size_t>(sx)];
}

void MoveTo(int x, int y) {
  State().cp_x = x;
  State().cp_y = y;
}
int GetX() {
  return State().cp_x;
}
int GetY() {
  return State().cp_y;
}

void Line(int x1, int y1, int x2, int y2) {
  internal::StyledLine(x1, y1, x2, y2);
}

void LineTo(int x, int y) {
  // Drawn before MoveTo, which overwrites the starting point.
  internal::StyledLine(State().cp_x, State().cp_y, x, y);
  MoveTo(x, y);
}

void Rectangle(int x1, int y1, int x2, int y2) {
  // The sides run round the outline, each starting where the last ended, and the line pattern
  // restarts at every corner.
  internal::StyledLine(x1, y1, x2, y1);
  internal::StyledLine(x2, y1, x2, y2);
  internal::StyledLine(x2, y2, x1, y2);
  internal::StyledLine(x1, y2, x1, y1);
}

void Circle(int x, int y, int radius) {
  const TGraphState& s = State();
  const auto color = static_cast<std::uint8_t>(s.color);
  const long long cx = internal::ScreenX(x), cy = internal::ScreenY(y);
  const internal::TClip clip = internal::DrawClip();
  // A thick outline is three circles one pixel apart. With radius 0 the inner one has radius -1,
  // which DrawCircle ignores, and the others make a plus of five pixels. The line pattern is not
  // used.
  if (s.line.Thickness == ThickWidth) {
    internal::DrawCircle(cx, cy, static_cast<long long>(radius) - 1, color, clip);
    internal::DrawCircle(cx, cy, static_cast<long long>(radius) + 1, color, clip);
  }
  internal::DrawCircle(cx, cy, radius, color, clip);
  internal::NoteDrawn();
}

void Bar(int x1, int y1, int x2, int y2) {
  const TGraphState& s = State();
  internal::FillRect(internal::ScreenX(x1), internal::ScreenY(y1), internal::ScreenX(x2),
                     internal::ScreenY(y2), internal::FillPatternOf(s.fill.Pattern),
                     static_cast<std::uint8_t>(s.fill.Color), internal::DrawClip());
  internal::NoteDrawn();
}

void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
  // Sorted so that the depth extends from the right and upper edges whichever corners are given.
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int upper = std::min(y1, y2), lower = std::max(y1, y2);
  // The depth is drawn as an oblique view: across by `depth`, up
  // by three quarters of it. 64-bit arithmetic keeps wild depths in range.
  const auto clamp = [](long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
  };
  const int back_x = clamp(static_cast<long long>(right) + depth);
  // Multiplied in 64 bits, as depth * 3 can overflow an int. Division truncates towards zero:
  // depth 10 gives 7, so a lower right corner at (50, 40) has its back corner at (60, 33).
  const int rise = static_cast<int>(static_cast<long long>(depth) * 3 / 4);
  const int back_lower = clamp(static_cast<long long>(lower) - rise);
  const int back_upper = clamp(static_cast<long long>(upper) - rise);
  // The fill goes first, or it would cover the outline drawn on the same edge pixels.
  Bar(left, upper, right, lower);
  Rectangle(left, upper, right, lower);
  internal::StyledLine(right, lower, back_x, back_lower);
  internal::StyledLine(back_x, back_lower, back_x, back_upper);
  // Without the top, the back edge just drawn ends at back_upper with nothing joining it to the
  // front face.
  if (top) {
    internal::StyledLine(right, upper, back_x, back_upper);
    internal::StyledLine(left, upper, clamp(static_cast<long long>(left) + depth), back_upper);
    internal::StyledLine(clamp(static_cast<long long>(left) + depth), back_upper, back_x,
                         back_upper);
  }
}

}  // namespace graph

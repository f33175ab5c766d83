// The cell grid and the clipped drawing that every view uses.
#include "platform/tv/screen.h"

#include <algorithm>

#include "platform/cp437/cp437.h"

namespace tv {

// Turns view coordinates into screen cells and drops what falls outside the clip rectangle. Text
// and Fill draw through Put, which like Shade gets its cell from CellAt, where the origin is added
// and the clip tested; SetCursor makes the same test itself. Sub passes a narrower clip down to
// each child.
TRect TRect::Intersect(const TRect& r) const {
  // Rectangles that do not meet give a right or bottom edge at or before the left or top one;
  // Contains then accepts no point, so nothing is drawn.
  return {std::max(a.x, r.a.x), std::max(a.y, r.a.y), std::min(b.x, r.b.x), std::min(b.y, r.b.y)};
}

void TScreen::Clear() {
  cells_.fill(TCell{});
  CursorVisible = false;
}

std::string TScreen::RowText(int y) const {
  std::string row;
  for (int x = 0; x < kScreenWidth; ++x) row += static_cast<char>(At(x, y).Char);
  return cp437::ToUtf8(row, /*glyphs=*/true);
}

TCanvas::TCanvas(TScreen& screen, TPoint origin, const TRect& clip)
    : screen_(screen),
      origin_(origin),
      clip_(clip.Intersect({0, 0, kScreenWidth, kScreenHeight})) {}

TCell* TCanvas::CellAt(int x, int y) {
  TPoint p{origin_.x + x, origin_.y + y};
  return clip_.Contains(p) ? &screen_.At(p.x, p.y) : nullptr;
}

void TCanvas::Put(int x, int y, unsigned char ch, std::uint8_t attr) {
  if (TCell* cell = CellAt(x, y)) *cell = {ch, attr};
}

void TCanvas::Text(int x, int y, std::string_view text, std::uint8_t attr) {
  for (char c : text) Put(x++, y, static_cast<unsigned char>(c), attr);
}

void TCanvas::Fill(const TRect& r, unsigned char ch, std::uint8_t attr) {
  for (int y = r.a.y; y < r.b.y; ++y) {
    for (int x = r.a.x; x < r.b.x; ++x) Put(x, y, ch, attr);
  }
}

void TCanvas::Shade(int x, int y, std::uint8_t attr) {
  if (TCell* cell = CellAt(x, y)) cell->Attr = attr;
}

void TCanvas::SetCursor(int x, int y) {
  TPoint p{origin_.x + x, origin_.y + y};
  if (!clip_.Contains(p)) return;
  screen_.Cursor = p;
  screen_.CursorVisible = true;
}

TCanvas TCanvas::Sub(const TRect& bounds) const {
  TRect area = bounds.Moved(origin_.x, origin_.y);
  return TCanvas(screen_, area.a, clip_.Intersect(area));
}

}  // namespace tv

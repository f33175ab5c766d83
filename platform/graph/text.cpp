// Text: the text style and justification, measuring, and writing with the
// stroked fonts (lines between the scaled points of each glyph), their
// bitmap faces at small heights, or the default font (the small font's
// glyphs centred in cells of 8 x 8 pixels per size step).
//
// Heights: TextHeight reaches from the top of the text's box, which leaves
// room above the capitals for the dots of Ä, Ö and Ü, down to the baseline;
// descenders hang below it, by less than a third of it. It grows by one
// step per size, size s having s + 1 steps, except that size 1 has 2.25 so
// that pages of size-1 text stay legible. The step is chosen per font so
// that the game's screens fit: small size 4 is 8 pixels high, triplex and
// sans-serif size 1 11 and size 2 14, gothic size 4 35 (its descenders end
// 10 rows below, inside what the credits capture) and size 9 70. Every
// coordinate of a glyph is scaled by that height over the font's in units
// and rounded, and each character advances by its rounded width, so that
// TextWidth is exactly the sum of what OutText steps.
//
// Strokes scaled to a few pixels run into one another (an s, an e and an a
// become the same blot), so a height up to two pixels above a font's
// largest bitmap face is set in one of its faces instead (FaceFor), which a
// type designer drew pixel by pixel for about that height; the text's
// height is then the face's own, and its widths are the face's advances.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/graph/graph_internal.h"
#include "platform/graph/raster.h"
#include "platform/graph/stroked_font.h"

namespace graph {
namespace internal {
namespace {

// The step of each font in tenths of a pixel, by font number, and the
// steps of each size in quarters.
constexpr std::array<int, 5> kStepTenths{0, 47, 15, 47, 70};
constexpr std::array<int, 11> kSizeQuarters{0, 9, 12, 16, 20, 24, 28, 32, 36, 40, 44};
constexpr int kDefaultCell = 8;   // the default font's cell per size step
constexpr int kDefaultDrawn = 6;  // its glyphs' height to the baseline per step

const fonts::TStrokedFont& StrokedFont(int font) {
  switch (font) {
    case TriplexFont:
      return fonts::kTriplex;
    case SansSerifFont:
      return fonts::kSansSerif;
    case GothicFont:
      return fonts::kGothic;
    default:
      return fonts::kSmall;  // also draws the default font
  }
}

// Rounds a / b to the nearest integer for b > 0, halves upwards.
long long RoundDiv(long long a, long long b) {
  const long long n = 2 * a + b, d = 2 * b;
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// The bitmap face that sets text of `height` pixels: the largest whose box
// is at most one pixel higher (the smallest when all are higher), as long
// as the height is at most two pixels above the largest box; above that,
// strokes read well.
const fonts::TBitmapFace* FaceFor(const fonts::TStrokedFont& font, long long height) {
  if (font.face_count == 0 || height > font.faces[font.face_count - 1].box + 2) return nullptr;
  const fonts::TBitmapFace* face = &font.faces[0];
  for (int i = 1; i < font.face_count; ++i) {
    if (font.faces[i].box <= height + 1) face = &font.faces[i];
  }
  return face;
}

// How one font at one size maps units to pixels, or which face sets it.
struct TScale {
  const fonts::TStrokedFont* font;
  long long height;                // from the box's top to the baseline, in pixels
  long long units;                 // the same in font units
  long long cell;                  // default font: the fixed advance; 0 for stroked fonts
  const fonts::TBitmapFace* face;  // null: stroked

  long long Units(long long u) const { return RoundDiv(u * height, units); }

  long long Width(unsigned char c) const {
    if (face != nullptr) return face->glyphs[c].advance;
    const fonts::TGlyph& g = font->glyphs[c];
    return Units(g.right - g.left);
  }
  long long Advance(unsigned char c) const { return cell > 0 ? cell : Width(c); }
};

TScale ScaleOf(const TTextSettings& text) {
  const fonts::TStrokedFont& font = StrokedFont(text.Font);
  const long long units = font.baseline - font.box_top;
  if (text.Font == DefaultFont) {
    const long long drawn = kDefaultDrawn * text.CharSize;
    return {&font, drawn, units, kDefaultCell * text.CharSize, FaceFor(font, drawn)};
  }
  const long long height = (kStepTenths[static_cast<std::size_t>(text.Font)] *
                                kSizeQuarters[static_cast<std::size_t>(text.CharSize)] +
                            20) /
                           40;
  const fonts::TBitmapFace* face = FaceFor(font, height);
  return {&font, face != nullptr ? face->box : height, units, 0, face};
}

long long WidthOf(const TScale& scale, std::string_view text) {
  long long width = 0;
  for (char c : text) width += scale.Advance(static_cast<unsigned char>(c));
  return width;
}

long long HeightOf(const TTextSettings& text, const TScale& scale) {
  return text.Font == DefaultFont ? kDefaultCell * text.CharSize : scale.height;
}

// Where a glyph's points go: `origin` is the text box's top left corner on
// the screen; local coordinates run along the text (u) and down it (v).
struct TPlacement {
  long long x, y;
  bool vertical;
  long long width;  // of the whole text, to turn vertical text

  void Map(long long u, long long v, long long& sx, long long& sy) const {
    if (vertical) {  // turned a quarter to the left: reads bottom to top
      sx = x + v;
      sy = y + width - 1 - u;
    } else {
      sx = x + u;
      sy = y + v;
    }
  }
};

// The lowest row the dots over a capital may reach, so that a blank pixel
// row stays between them and the letter; at small sizes they are flattened
// against it.
long long DotFloor(const TScale& scale, const fonts::TGlyph& g) {
  const fonts::TStrokedFont& font = *scale.font;
  int top = font.baseline;
  for (std::size_t i = g.first; i + g.lifted < static_cast<std::size_t>(g.first) + g.count; ++i) {
    if (font.points[i].x != fonts::kPenUp) top = std::min<int>(top, font.points[i].y);
  }
  return scale.Units(top - font.box_top) - 2;
}

// The set pixels of one row of a bitmap glyph, its columns first to last
// (0 <= first <= last < the glyph's width). A test per column: finding the
// set bits by counting their places runs fewer instructions but takes
// longer, its branches harder to foresee.
void DrawBitmapRow(const std::uint8_t* bits, int first, int last, std::uint8_t* const pixels,
                   long long start, long long step, std::uint8_t color) {
  for (int col = first; col <= last; ++col) {
    if (bits[col / 8] & (0x80 >> (col % 8))) pixels[start + col * step] = color;
  }
}

// For each byte of a glyph's bits, the 8 pixels it sets: 0xFF where set.
constexpr std::array<std::array<std::uint8_t, 8>, 256> kSetPixels = [] {
  std::array<std::array<std::uint8_t, 8>, 256> spread{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int col = 0; col < 8; ++col) {
      if (bits & (0x80 >> col)) spread[bits][col] = 0xFF;
    }
  }
  return spread;
}();

// A row of horizontal text, as above, 8 columns at a time: the 8 pixels
// of a byte of its bits read as a word, its set ones changed, and written
// back, where the word lies on the page of `size` pixels (else column by
// column). The columns outside first to last keep what they held.
void DrawBitmapRowAcross(const std::uint8_t* bits, int first, int last, std::uint8_t* const pixels,
                         long long size, long long start, std::uint8_t color) {
  const std::uint64_t ink = 0x0101'0101'0101'0101ULL * color;
  for (int lo = first / 8 * 8; lo <= last; lo += 8) {
    unsigned set = bits[lo / 8];
    if (lo < first) set &= 0xFFu >> (first - lo);
    if (lo + 7 > last) set &= 0xFFu << (lo + 7 - last);
    if (set == 0) continue;
    const long long at = start + lo;
    if (at < 0 || at + 8 > size) {
      DrawBitmapRow(bits, std::max(first, lo), std::min(last, lo + 7), pixels, start, 1, color);
      continue;
    }
    std::uint64_t word = 0, mask = 0;
    std::memcpy(&word, pixels + at, sizeof word);
    std::memcpy(&mask, kSetPixels[set & 0xFF].data(), sizeof mask);
    word = (word & ~mask) | (ink & mask);
    std::memcpy(pixels + at, &word, sizeof word);
  }
}

// The pixels of a bitmap glyph on `pixels`, the active page. As with
// strokes, the box's top is v = 0 and the capitals stand on v = baseline,
// the last row of the text's height. Each row of its bits is a row of the
// screen, or a column read upwards for vertical text, the next one below
// or to the right; the clip leaves the same columns of every row, and a
// run of the rows.
void DrawBitmapGlyph(const fonts::TBitmapFace& face, unsigned char c, long long pen,
                     long long baseline, const TPlacement& place, std::uint8_t color,
                     const TClip& clip, std::uint8_t* const pixels) {
  const fonts::TBitmapGlyph& g = face.glyphs[c];
  const std::size_t stride = (g.width + 7) / 8;
  const auto width = static_cast<long long>(State().width);
  long long sx = 0, sy = 0;  // of row 0's column 0, which may lie outside
  place.Map(pen + g.left, baseline + 1 - g.top, sx, sy);
  const long long first = std::max(0LL, place.vertical ? sy - clip.y2 : clip.x1 - sx);
  const long long last =
      std::min<long long>(g.width - 1, place.vertical ? sy - clip.y1 : clip.x2 - sx);
  const long long across = place.vertical ? sx : sy;  // row 0's place across the text
  const long long first_row = std::max(0LL, (place.vertical ? clip.x1 : clip.y1) - across);
  const long long last_row =
      std::min<long long>(g.height - 1, (place.vertical ? clip.x2 : clip.y2) - across);
  if (first > last || first_row > last_row) return;
  if (place.vertical) {  // column c of row r lies at (sx + r, sy - c)
    NoteWritten(sx + first_row, sy - last, sx + last_row, sy - first);
  } else {
    NoteWritten(sx + first, sy + first_row, sx + last, sy + last_row);
  }
  const long long step = place.vertical ? -width : 1;  // from one column to the next
  const long long row_step = place.vertical ? 1 : width;
  const long long size = width * State().height;
  // The first visible row's bits and place, then one row on at a time.
  const std::uint8_t* bits = face.bits + g.first + first_row * static_cast<long long>(stride);
  long long start = sy * width + sx + first_row * row_step;
  for (long long row = first_row; row <= last_row; ++row, bits += stride, start += row_step) {
    if (place.vertical) {
      DrawBitmapRow(bits, static_cast<int>(first), static_cast<int>(last), pixels, start, step,
                    color);
    } else {
      DrawBitmapRowAcross(bits, static_cast<int>(first), static_cast<int>(last), pixels, size,
                          start, color);
    }
  }
}

// `pixels`: the active page's, for a bitmap face.
void DrawGlyph(const TScale& scale, unsigned char c, long long pen, const TPlacement& place,
               std::uint8_t color, const TClip& clip, std::uint8_t* const pixels) {
  // The default font centres the small font's glyph in its cell.
  if (scale.cell > 0) pen += (scale.cell - scale.Width(c)) / 2;
  if (scale.face != nullptr) {
    return DrawBitmapGlyph(*scale.face, c, pen, scale.height, place, color, clip, pixels);
  }
  const fonts::TGlyph& g = scale.font->glyphs[c];
  const fonts::TStrokedFont& font = *scale.font;
  const std::size_t end = static_cast<std::size_t>(g.first) + g.count;
  const long long dot_floor = g.lifted > 0 ? DotFloor(scale, g) : 0;
  bool pen_down = false;
  long long last_x = 0, last_y = 0;
  for (std::size_t i = g.first; i < end; ++i) {
    const fonts::TStrokePoint& p = font.points[i];
    if (p.x == fonts::kPenUp) {
      pen_down = false;
      continue;
    }
    long long v = scale.Units(p.y - font.box_top);
    if (i + g.lifted >= end) v = std::min(v, dot_floor);
    long long sx = 0, sy = 0;
    place.Map(pen + scale.Units(p.x - g.left), v, sx, sy);
    if (pen_down) {
      DrawLine(last_x, last_y, sx, sy, color, 0xFFFF, NormWidth, clip);
    } else {
      Plot(sx, sy, color, clip);
    }
    pen_down = true;
    last_x = sx;
    last_y = sy;
  }
}

// Offset of a box of `size` from the point for a justification: 0 for the
// start (LeftText or TopText), half for CenterText, all for the far end.
long long JustifyOffset(int justify, int far_end, long long size) {
  if (justify == CenterText) return size / 2;
  return justify == far_end ? size : 0;
}

}  // namespace
}  // namespace internal

using internal::State;

void SetTextStyle(int font, int direction, int char_size) {
  internal::TGraphState& s = State();
  if (font < DefaultFont || font > GothicFont) return internal::Fail(grInvalidFontNum);
  if (direction != HorizDir && direction != VertDir) return internal::Fail(grError);
  if (font != DefaultFont && !s.font_registered[static_cast<std::size_t>(font)]) {
    internal::Fail(grFontNotFound);
    font = DefaultFont;
  }
  s.text.Font = font;
  s.text.Direction = direction;
  s.text.CharSize = std::clamp(char_size, 1, 10);
}

void SetTextJustify(int horiz, int vert) {
  if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) {
    return internal::Fail(grError);
  }
  State().text.Horiz = horiz;
  State().text.Vert = vert;
}

void GetTextSettings(TTextSettings& settings) {
  settings = State().text;
}

int TextWidth(std::string_view text) {
  const auto width = internal::WidthOf(internal::ScaleOf(State().text), text);
  return static_cast<int>(std::min<long long>(width, INT32_MAX));
}

int TextHeight(std::string_view /*text*/) {
  const TTextSettings& text = State().text;
  return static_cast<int>(internal::HeightOf(text, internal::ScaleOf(text)));
}

void OutTextXY(int x, int y, std::string_view text) {
  const internal::TGraphState& s = State();
  const internal::TScale scale = internal::ScaleOf(s.text);
  const long long width = internal::WidthOf(scale, text);
  const long long height = internal::HeightOf(s.text, scale);
  const bool vertical = s.text.Direction == VertDir;
  // Horizontal justification goes along the text, vertical across it.
  const long long along = internal::JustifyOffset(s.text.Horiz, RightText, width);
  const long long across = internal::JustifyOffset(s.text.Vert, BottomText, height);
  const long long px = static_cast<long long>(s.view.X1) + x - (vertical ? across : along);
  const long long py = static_cast<long long>(s.view.Y1) + y - (vertical ? along : across);
  const internal::TPlacement place{px, py, vertical, width};
  const internal::TClip clip = internal::DrawClip();
  if (clip.Empty()) return;
  // Once for the string: taking the page's pixels first draws what is owed.
  std::uint8_t* const pixels = scale.face != nullptr ? internal::ActivePixels() : nullptr;
  long long pen = 0;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    internal::DrawGlyph(scale, code, pen, place, static_cast<std::uint8_t>(s.color), clip, pixels);
    pen += scale.Advance(code);
  }
  internal::NoteDrawn();
}

void OutText(std::string_view text) {
  internal::TGraphState& s = State();
  OutTextXY(s.cp_x, s.cp_y, text);
  if (s.text.Direction == HorizDir && s.text.Horiz == LeftText) {
    s.cp_x = static_cast<int>(std::clamp<long long>(
        static_cast<long long>(s.cp_x) + TextWidth(text), INT32_MIN, INT32_MAX));
  }
}

}  // namespace graph

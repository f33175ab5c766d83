// The stroked fonts as compiled into the program: for each code page 437
// character a glyph of polylines in font units (y grows downwards), with its
// left and right bounds. tools/fontgen writes the data from the Hershey
// fonts at build time; text.cpp scales and strokes it.
#pragma once

#include <cstdint>

namespace graph::fonts {

struct TStrokePoint {
  std::int8_t x, y;
};
constexpr std::int8_t kPenUp = -128;  // an x of kPenUp ends a polyline

struct TGlyph {
  std::int8_t left, right;     // the advance is right - left
  std::uint16_t first, count;  // its points in TStrokedFont::points
  // The last `lifted` points are the dots over a capital, which sit one
  // unit above the letter's top and are kept at least one blank pixel row
  // above it at every size (flattened when the room is small).
  std::uint8_t lifted;
};

struct TStrokedFont {
  const char* face;  // the Hershey face it was made from
  // Vertical metrics: the top of the text's box (room for the dots of
  // capital umlauts), the top of the capitals and the baseline.
  std::int8_t box_top, cap_top, baseline;
  const TGlyph* glyphs;  // 256, by character code
  const TStrokePoint* points;
};

extern const TStrokedFont kTriplex;
extern const TStrokedFont kSmall;
extern const TStrokedFont kSansSerif;
extern const TStrokedFont kGothic;

}  // namespace graph::fonts

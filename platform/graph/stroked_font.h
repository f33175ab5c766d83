// The stroked fonts as compiled into the program: for each code page 437
// character a glyph of polylines in font units (y grows downwards), with its
// left and right bounds; and for the small heights, at which strokes blur
// into one another, faces of pixels drawn for those heights. tools/fontgen
// writes the data from the Hershey fonts and from X11 bitmap fonts at build
// time; text.cpp scales and strokes the glyphs, or sets the pixels.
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

// A glyph of a bitmap face: its rows of pixels, the leftmost in the highest
// bit of each row's first byte, each row (width + 7) / 8 bytes long.
struct TBitmapGlyph {
  std::int8_t left;  // the first column of pixels, from the pen
  std::int8_t top;   // rows of it above the baseline
  std::uint8_t width, height, advance;
  std::uint32_t first;  // its first byte in TBitmapFace::bits
};

struct TBitmapFace {
  const char* name;            // the X11 font it was made from
  std::uint8_t box;            // the text's height: the rows of Ä, Ö and Ü above the baseline
  const TBitmapGlyph* glyphs;  // 256, by character code
  const std::uint8_t* bits;
};

struct TStrokedFont {
  const char* face;  // the Hershey face it was made from
  // Vertical metrics: the top of the text's box (room for the dots of
  // capital umlauts), the top of the capitals and the baseline.
  std::int8_t box_top, cap_top, baseline;
  const TGlyph* glyphs;  // 256, by character code
  const TStrokePoint* points;
  // The bitmap faces, by growing box; a text whose height is at most two
  // pixels above the largest box is set in one of them (see text.cpp).
  const TBitmapFace* faces;
  std::uint8_t face_count;
};

extern const TStrokedFont kTriplex;
extern const TStrokedFont kSmall;
extern const TStrokedFont kSansSerif;
extern const TStrokedFont kGothic;

}  // namespace graph::fonts

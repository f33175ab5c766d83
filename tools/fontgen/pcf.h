// Reading X11 bitmap fonts in the portable compiled format (PCF), as
// Debian's xfonts packages ship them (gzip-compressed): each glyph's
// metrics and rows of pixels, by code point. Every offset and count is
// checked against the file; a file that does not hold together is refused.
// Used by fontgen.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace fontgen {

struct TBitmapGlyph {
  int left = 0;                         // the first column of ink, from the pen
  int advance = 0;                      // how far the pen moves on
  int ascent = 0;                       // rows above the baseline
  std::vector<std::vector<bool>> rows;  // top row first, each as wide as the ink
};

struct TPcfFont {
  std::map<char32_t, TBitmapGlyph> glyphs;  // by code point (the font's encoding)
};

// Throws std::runtime_error naming the file and what is wrong with it.
TPcfFont ReadPcf(const std::string& path);

}  // namespace fontgen

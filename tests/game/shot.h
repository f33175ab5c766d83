// Screen shots that a test's input script wrote ("shot FILE.png"), read back
// for their pixels: the way to look at a screen while the code under test
// is still running it (an open menu bar, a dialog).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lexikulo::testing {

struct TShot {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes per pixel, row by row

  // The pixel's colour as 0xRRGGBB, as PixelAt and EntryColour give it.
  std::uint32_t At(int x, int y) const;
  // How many pixels of the rectangle (inclusive) have the colour.
  int Count(int x1, int y1, int x2, int y2, std::uint32_t colour) const;
  // Whether the rectangle looks the same in both shots.
  bool SameAs(const TShot& other, int x1, int y1, int x2, int y2) const;
};

// Reads a PNG file of the scratch directory; a test fails when it is missing.
TShot ReadShot(const std::string& file);

// The screen as the display shows it now, without the pointer.
TShot ScreenNow();

}  // namespace lexikulo::testing

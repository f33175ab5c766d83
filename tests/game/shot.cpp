// Reading back the screen shots of a test's input script (see shot.h).
#include "tests/game/shot.h"

#include <gtest/gtest.h>
#include <png.h>
#include <utility>

#include "platform/host/host.h"

namespace lexikulo::testing {

std::uint32_t TShot::At(int x, int y) const {
  // Points outside give a value above any 24-bit colour, so Count skips them for real colours, and
  // SameAs treats two outside points as equal.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
  // With width 640, pixel (2, 1) starts at byte (640 + 2) * 3 = 1926.
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
  return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
}

int TShot::Count(int x1, int y1, int x2, int y2, std::uint32_t colour) const {
  int count = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) count += At(x, y) == colour;
  return count;
}

bool TShot::SameAs(const TShot& other, int x1, int y1, int x2, int y2) const {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (At(x, y) != other.At(x, y)) return false;
  return true;
}

TShot ReadShot(const std::string& file) {
  TShot shot;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    ADD_FAILURE() << "no shot " << file;
    return shot;
  }
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it.
  image.format = PNG_FORMAT_RGB;
  shot.rgb.resize(PNG_IMAGE_SIZE(image));
  // Row stride 0 packs the rows without padding, as At's index requires.
  if (!png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "unreadable shot " << file;
    return {};
  }
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  return shot;
}

TShot ScreenNow() {
  host::TScreenImage image = host::CaptureScreen(false);
  // Takes over the captured pixel buffer instead of copying it.
  return {image.width, image.height, std::move(image.rgb)};
}

}  // namespace lexikulo::testing

// The composed screen: the pointer drawn over the visible page and the RGB
// capture (the PNG writer is png.cpp).
#include "platform/host/screen.h"

#include "platform/graph/display.h"
#include "platform/graph/graph.h"

namespace host::internal {

void DrawPointer(std::vector<std::uint8_t>& pixels, int width, int height,
                 const TPointerModel& pointer) {
  // The hot spot, not the corner of the shape, sits at the pointer's position. Near an edge the
  // corner may fall outside the picture: x = 2 with hot_x = 5 gives left = -3, and columns 0 to 2
  // are skipped.
  int left = pointer.x - pointer.shape.hot_x;
  int top = pointer.y - pointer.shape.hot_y;
  for (int row = 0; row < 16; ++row) {
    int y = top + row;
    if (y < 0 || y >= height) continue;
    for (int col = 0; col < 16; ++col) {
      int x = left + col;
      if (x < 0 || x >= width) continue;
      // The highest bit of a mask word is the leftmost column.
      unsigned bit = 0x8000u >> col;
      std::uint8_t and_mask = (pointer.shape.screen_mask[row] & bit) ? 0x0F : 0x00;
      std::uint8_t xor_mask = (pointer.shape.cursor_mask[row] & bit) ? 0x0F : 0x00;
      std::uint8_t& pixel = pixels[static_cast<std::size_t>(y) * width + x];
      // The two mask bits give four results: screen 1 and cursor 0 keep the pixel, 0 and 0 make it
      // 0, 0 and 1 make it 15, and 1 and 1 invert it, so that 5 becomes 10.
      pixel = static_cast<std::uint8_t>((pixel & and_mask) ^ xor_mask);
    }
  }
}

std::vector<std::uint8_t> ComposeIndices(bool with_pointer, int& width, int& height) {
  namespace display = graph::display;
  width = height = 0;
  // In text mode both sizes stay 0, which is how SaveScreenshot recognises that there is no
  // picture.
  if (!graph::GraphicsActive()) return {};
  width = display::Width();
  height = display::Height();
  const std::uint8_t* visible = display::VisiblePixels();
  // The page is copied, so the pointer is drawn into the copy and the display's own pixels stay as
  // they are.
  std::vector<std::uint8_t> pixels(visible, visible + static_cast<std::size_t>(width) * height);
  const TPointerModel& pointer = PointerModel();
  if (with_pointer && pointer.visible) DrawPointer(pixels, width, height, pointer);
  return pixels;
}

}  // namespace host::internal

namespace host {

std::array<std::uint8_t, 3> TScreenImage::At(int x, int y) const {
  // A position outside the picture reads as black; with an empty picture that is every position.
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
  std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

TScreenImage CaptureScreen(bool with_pointer) {
  TScreenImage image;
  std::vector<std::uint8_t> pixels =
      internal::ComposeIndices(with_pointer, image.width, image.height);
  std::array<std::uint32_t, 16> colours = graph::display::VisibleColours();
  image.rgb.reserve(pixels.size() * 3);
  for (std::uint8_t index : pixels) {
    // The mask keeps the index within the 16 colours. A colour holds red in bits 16 to 23, green
    // below it and blue lowest, so 0xAA5500 is stored as AA, 55, 00.
    std::uint32_t c = colours[index & 0x0F];
    image.rgb.push_back(static_cast<std::uint8_t>(c >> 16));
    image.rgb.push_back(static_cast<std::uint8_t>(c >> 8));
    image.rgb.push_back(static_cast<std::uint8_t>(c));
  }
  return image;
}

std::string SaveScreenshot(const std::string& host_path, bool with_pointer) {
  TScreenImage image = CaptureScreen(with_pointer);
  if (image.width == 0) return host_path + ": no picture in text mode";
  return SavePng(image, host_path);
}

}  // namespace host

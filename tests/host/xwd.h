// Window shots for the tests of the real window: an X window dump as the
// xwd tool writes it, read back for its pixels.
// Used by the host's window test and the game's end-to-end window test.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace testsupport {

// An X window dump (the XWD format of xwd): a header of big-endian 32-bit
// fields, the window name, a colour map, then the rows of pixels.
struct TXwd {
  int width = 0, height = 0, window_width = 0;
  std::vector<std::uint8_t> data;
  std::size_t pixels_at = 0, bytes_per_line = 0, bytes_per_pixel = 0;
  bool msb_first = false;
  std::array<std::uint32_t, 3> masks{};

  static std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
  }

  bool Parse(std::vector<std::uint8_t> bytes) {
    data = std::move(bytes);
    if (data.size() < 100) return false;
    auto field = [&](int i) { return Be32(data.data() + 4 * i); };
    std::size_t header = field(0);
    width = static_cast<int>(field(4));
    height = static_cast<int>(field(5));
    window_width = static_cast<int>(field(20));
    msb_first = field(7) != 0;
    bytes_per_pixel = field(11) / 8;
    bytes_per_line = field(12);
    masks = {field(14), field(15), field(16)};
    pixels_at = header + 12 * static_cast<std::size_t>(field(19));
    bool whole = bytes_per_pixel >= 3 && bytes_per_pixel <= 4 && width > 0 && height > 0 &&
                 bytes_per_line >= bytes_per_pixel * static_cast<std::size_t>(width) &&
                 pixels_at + bytes_per_line * static_cast<std::size_t>(height) <= data.size();
    if (!whole) width = height = window_width = 0;
    return whole;
  }

  // 0xFFFFFFFF, which no pixel is, outside the picture.
  std::uint32_t Rgb(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    const std::uint8_t* p = data.data() + pixels_at + bytes_per_line * static_cast<std::size_t>(y) +
                            bytes_per_pixel * static_cast<std::size_t>(x);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes_per_pixel; ++i) {
      std::size_t at = msb_first ? i : bytes_per_pixel - 1 - i;
      value = value << 8 | p[at];
    }
    std::uint32_t rgb = 0;
    for (std::uint32_t mask : masks) {
      std::uint32_t part = value & mask;
      while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        part >>= 1;
      }
      rgb = rgb << 8 | (part & 0xFF);
    }
    return rgb;
  }
};

}  // namespace testsupport

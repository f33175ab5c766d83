// The web machine's arithmetic (see web_arithmetic.h).
#include "platform/host/web_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/cp437/cp437.h"
#include "platform/host/machine.h"

namespace host::web {

// Shifts take the channels out of the word, and the copy goes byte by byte, so the result doesn't
// depend on the processor's byte order. 0x00FF8000 becomes the bytes FF 80 00 FF, which a
// little-endian machine reads as the word 0xFF0080FF.
std::array<std::uint32_t, 16> CanvasColours(const std::array<std::uint32_t, 16>& colours) {
  std::array<std::uint32_t, 16> canvas{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    std::uint32_t r = (colours[i] >> 16) & 0xFF, g = (colours[i] >> 8) & 0xFF,
                  b = colours[i] & 0xFF;
    std::array<std::uint8_t, 4> bytes = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                         static_cast<std::uint8_t>(b), 0xFF};
    // Memory order, whatever the order of the word's bytes.
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<std::uint8_t*>(&canvas[i]));
  }
  return canvas;
}

void ToCanvasPixels(const std::vector<std::uint8_t>& indices,
                    const std::array<std::uint32_t, 16>& canvas_colours,
                    std::vector<std::uint32_t>& pixels) {
  pixels.resize(indices.size());
  // The mask keeps the lookup inside the 16 entries: an index of 0x1F takes colour 15.
  for (std::size_t i = 0; i < indices.size(); ++i) pixels[i] = canvas_colours[indices[i] & 0x0F];
}

TLayout LayoutPicture(int mode_width, int mode_height, double area_width, double area_height,
                      double device_pixel_ratio) {
  TLayout layout;
  // Both sizes are divisors further down, so neither may be zero.
  mode_width = std::max(mode_width, 1);
  mode_height = std::max(mode_height, 1);
  // A ratio that is zero, negative, infinite or NaN counts as 1; the sizes are divided by it again
  // below.
  double ratio =
      device_pixel_ratio > 0 && std::isfinite(device_pixel_ratio) ? device_pixel_ratio : 1;
  // NaN fails the comparison and gives 0, and the cap at 1e6 keeps the casts to long in range.
  auto device = [ratio](double css) {
    return css > 0 && std::isfinite(css) ? std::min(css * ratio, 1e6) : 0.0;
  };
  // The picture in whole device pixels, 4 units by 3, at least one unit.
  long unit = std::max(1L, std::min(static_cast<long>(device(area_width)) / kAspectWidth,
                                    static_cast<long>(device(area_height)) / kAspectHeight));
  // An area of 1000 x 600 at ratio 2 is 2000 x 1200 device pixels, so the unit is min(500, 400) =
  // 400 and the picture 1600 x 1200. A 640 x 350 mode then gets scale min(2, 3) = 2 and a canvas
  // of 1280 x 700, shown at 800 x 600 CSS pixels with left 100 and top 0.
  long shown_width = unit * kAspectWidth, shown_height = unit * kAspectHeight;
  // The quotient is 0 when the picture is smaller than the mode; the canvas then keeps the mode's
  // full size.
  layout.scale = static_cast<int>(
      std::max(1L, std::min(shown_width / mode_width, shown_height / mode_height)));
  layout.canvas_width = mode_width * layout.scale;
  layout.canvas_height = mode_height * layout.scale;
  layout.width = static_cast<double>(shown_width) / ratio;
  layout.height = static_cast<double>(shown_height) / ratio;
  layout.left = (std::max(area_width, 0.0) - layout.width) / 2;
  layout.top = (std::max(area_height, 0.0) - layout.height) / 2;
  return layout;
}

TPixel PixelAt(double x, double y, double width, double height, int mode_width, int mode_height) {
  // Written as negations so that a NaN size is caught too; such a picture gives pixel (0, 0).
  if (!(width > 0) || !(height > 0)) return {};
  auto pixel = [](double at, double size, int mode_size) {
    // floor, not a plain cast, which would round -0.4 to 0 and put a position just left of the
    // picture inside it. With 640 pixels shown 800 wide, -0.5 gives -1 and 799 gives 639.
    double p = std::floor(at * mode_size / size);
    // Clamped while still a double, because converting an out-of-range double to int is undefined.
    return static_cast<int>(
        std::clamp(std::isfinite(p) ? p : 0.0, -1.0, static_cast<double>(mode_size)));
  };
  return {pixel(x, width, mode_width), pixel(y, height, mode_height)};
}

namespace {

using internal::CharKey;
using internal::ExtendedKey;
namespace scan = internal::scan;

struct TNamedKey {
  std::string_view name;
  std::uint16_t keystroke;
};
constexpr TNamedKey kNamedKeys[] = {
    {"Enter", CharKey(13)},
    {"Escape", CharKey(27)},
    {"Backspace", CharKey(8)},
    {"Tab", CharKey(9)},
    {"ArrowUp", ExtendedKey(scan::kUp)},
    {"ArrowDown", ExtendedKey(scan::kDown)},
    {"ArrowLeft", ExtendedKey(scan::kLeft)},
    {"ArrowRight", ExtendedKey(scan::kRight)},
    {"Home", ExtendedKey(scan::kHome)},
    {"End", ExtendedKey(scan::kEnd)},
    {"PageUp", ExtendedKey(scan::kPageUp)},
    {"PageDown", ExtendedKey(scan::kPageDown)},
    {"Insert", ExtendedKey(scan::kInsert)},
    {"Delete", ExtendedKey(scan::kDelete)},
};

// F1 to F10, the function keys the BIOS has scan codes 59 to 68 for.
std::uint16_t FunctionKey(std::string_view key) {
  // At most two digits follow the F, so n can't overflow.
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int n = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  // The test for a leading zero refuses spellings such as "F05", which would otherwise pass as 5.
  if (n < 1 || n > 10 || key[1] == '0') return 0;
  return ExtendedKey(static_cast<unsigned char>(scan::kF1 + n - 1));
}

// The one code point of `key` as a CP437 byte; 0 when the key is no single
// character or CP437 has none for it.
unsigned char SingleCharacter(std::string_view key) {
  // A UTF-8 character has at most four bytes. Shorter strings of several characters, such as "ab",
  // are refused by the size check after conversion.
  if (key.empty() || key.size() > 4) return 0;
  std::string bytes = cp437::FromUtf8(key, 0);
  return bytes.size() == 1 ? static_cast<unsigned char>(bytes[0]) : 0;
}

}  // namespace

std::uint16_t KeystrokeOf(std::string_view key, bool ctrl, bool alt) {
  // Named and function keys are matched before the modifiers are looked at, so Ctrl and Alt make
  // no difference to them.
  for (const TNamedKey& named : kNamedKeys) {
    if (named.name == key) return named.keystroke;
  }
  if (std::uint16_t function = FunctionKey(key)) return function;
  unsigned char c = SingleCharacter(key);
  if (c < 32) return 0;  // the browser's own names for control characters are the named keys
  if (!ctrl && !alt) return CharKey(c);
  // Setting bit 5 folds capitals onto small letters, so Ctrl-C gives 99 - 97 + 1 = 3 with or
  // without Shift.
  unsigned char lower = c | 0x20;
  if (ctrl && !alt && lower >= 'a' && lower <= 'z') {
    return CharKey(static_cast<unsigned char>(lower - 'a' + 1));
  }
  return 0;
}

}  // namespace host::web

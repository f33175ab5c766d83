// The arithmetic of the web machine, apart from the browser so that it can
// be checked natively: the picture's colours as the canvas takes them, the
// picture's place on the page, the pointer's pixel under a page position,
// and the keystroke of a browser key. Used by the web machine
// (web_machine.cpp) and its tests.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace host::web {

// ---- Colours ----

// The 16 colours (0x00RRGGBB, as graph::display::VisibleColours gives them)
// as the canvas's pixels: the bytes R, G, B and 255 in memory order.
std::array<std::uint32_t, 16> CanvasColours(const std::array<std::uint32_t, 16>& colours);

// The picture of colour indices in canvas pixels, one word a pixel (only the
// low four bits of an index count, as the display's do).
void ToCanvasPixels(const std::vector<std::uint8_t>& indices,
                    const std::array<std::uint32_t, 16>& canvas_colours,
                    std::vector<std::uint32_t>& pixels);

// ---- The picture's place ----

// The monitor's shape: every mode (640 x 480 and 640 x 350 alike) fills a
// 4:3 picture, as it did on the screen it was made for.
constexpr int kAspectWidth = 4, kAspectHeight = 3;

// Where the picture goes in an area of the page. The mode is first enlarged
// by the largest whole factor that fits (sharp pixels, `scale` at least 1)
// into the canvas's own pixels, and the canvas is then shown smoothly at the
// largest 4:3 size that fits the area, centred. Sizes of the page are in
// CSS pixels, the canvas's in device pixels (CSS pixels times
// `device_pixel_ratio`).
struct TLayout {
  int scale = 1;                            // whole factor from mode to canvas
  int canvas_width = 0, canvas_height = 0;  // the canvas's own pixels
  double left = 0, top = 0;                 // the picture in the area, CSS pixels
  double width = 0, height = 0;
};
TLayout LayoutPicture(int mode_width, int mode_height, double area_width, double area_height,
                      double device_pixel_ratio);

// The mode pixel under a position (x, y) in CSS pixels from the picture's
// top left corner, the picture shown `width` x `height`; positions beyond
// the picture give pixels beyond the mode (-1 or the size), which the
// pointer model confines.
struct TPixel {
  int x = 0, y = 0;
};
TPixel PixelAt(double x, double y, double width, double height, int mode_width, int mode_height);

// ---- Keys ----

// The BIOS keystroke of a browser key press (KeyboardEvent.key, UTF-8, and
// whether Ctrl and Alt were held; AltGr counts as neither): a character in
// code page 437 (the umlauts and ß included), Ctrl with a letter as its
// control character, the named keys as the BIOS reports them; 0 for a key
// that types nothing the programs know.
std::uint16_t KeystrokeOf(std::string_view key, bool ctrl, bool alt);

}  // namespace host::web

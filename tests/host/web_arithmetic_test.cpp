// The web machine's arithmetic, natively: the canvas's colours, the
// picture's place on the page and the pixel under the pointer, and the
// keystrokes of browser keys. Expected values come from the formats: the
// canvas takes the bytes R, G, B, A; the picture is 4:3 in whole device
// pixels; keystrokes are code page 437 characters and BIOS scan codes.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/host/web_arithmetic.h"

namespace {

using host::web::TLayout;

std::array<std::uint8_t, 4> Bytes(std::uint32_t word) {
  std::array<std::uint8_t, 4> bytes{};
  std::memcpy(bytes.data(), &word, 4);
  return bytes;
}

TEST(WebColours, ThePaletteBecomesCanvasBytesAndOnlyTheLowFourBitsOfAnIndexCount) {
  std::array<std::uint32_t, 16> colours{};
  colours[3] = 0xFF7979;  // (63, 30, 30) of the 6-bit registers
  colours[5] = 0x00FFFF;
  colours[15] = 0xFFFFFF;
  std::array<std::uint32_t, 16> canvas = host::web::CanvasColours(colours);
  using B = std::array<std::uint8_t, 4>;
  EXPECT_EQ(Bytes(canvas[0]), (B{0, 0, 0, 255}));
  EXPECT_EQ(Bytes(canvas[3]), (B{0xFF, 0x79, 0x79, 255}));
  EXPECT_EQ(Bytes(canvas[5]), (B{0, 0xFF, 0xFF, 255}));

  std::vector<std::uint32_t> pixels{1, 2, 3};  // resized to the picture
  host::web::ToCanvasPixels({0, 3, 0x13, 15, 0xF5}, canvas, pixels);
  ASSERT_EQ(pixels.size(), 5u);
  EXPECT_EQ(Bytes(pixels[1]), (B{0xFF, 0x79, 0x79, 255}));
  EXPECT_EQ(pixels[2], pixels[1]);
  EXPECT_EQ(Bytes(pixels[3]), (B{255, 255, 255, 255}));
  EXPECT_EQ(Bytes(pixels[4]), (B{0, 0xFF, 0xFF, 255}));
}

TEST(WebLayout, ThePictureIsEnlargedByWholeFactorsAndShownAt4To3InTheMiddle) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int mode_w, mode_h;
    double area_w, area_h, ratio;
    TLayout expected;
  } cases[] = {
      // Exactly twice the screen: sharp all through.
      {640, 480, 1280, 960, 1, {2, 1280, 960, 0, 0, 1280, 960}},
      // 233 units of 4 x 3 fit; once, and the rest smoothly, centred.
      {640, 480, 1000, 700, 1, {1, 640, 480, 34, 0.5, 932, 699}},
      // Device pixels count: 1600 x 1200 of them in 800 x 600 CSS pixels.
      {640, 480, 800, 600, 2, {2, 1280, 960, 0, 0, 800, 600}},
      {640, 480, 1000, 750, 1.5, {2, 1280, 960, 0, 0, 1000, 750}},
      // The two-page mode fills the same 4:3 picture.
      {640, 350, 1280, 960, 1, {2, 1280, 700, 0, 0, 1280, 960}},
      // Smaller than the screen: the canvas keeps every pixel.
      {640, 480, 300, 200, 1, {1, 640, 480, 18, 1, 264, 198}},
      // No room, or no usable ratio: the smallest picture, and a ratio of 1.
      {640, 480, 0, 0, 1, {1, 640, 480, -2, -1.5, 4, 3}},
      {640, 480, 1280, 960, 0, {2, 1280, 960, 0, 0, 1280, 960}},
      {640, 480, 1280, 960, nan, {2, 1280, 960, 0, 0, 1280, 960}},
  };
  for (const Case& c : cases) {
    TLayout got = host::web::LayoutPicture(c.mode_w, c.mode_h, c.area_w, c.area_h, c.ratio);
    std::string what = std::to_string(c.mode_w) + "x" + std::to_string(c.mode_h) + " in " +
                       std::to_string(c.area_w) + "x" + std::to_string(c.area_h) + " at " +
                       std::to_string(c.ratio);
    EXPECT_EQ(got.scale, c.expected.scale) << what;
    EXPECT_EQ(got.canvas_width, c.expected.canvas_width) << what;
    EXPECT_EQ(got.canvas_height, c.expected.canvas_height) << what;
    EXPECT_DOUBLE_EQ(got.left, c.expected.left) << what;
    EXPECT_DOUBLE_EQ(got.top, c.expected.top) << what;
    EXPECT_DOUBLE_EQ(got.width, c.expected.width) << what;
    EXPECT_DOUBLE_EQ(got.height, c.expected.height) << what;
  }
}

TEST(WebLayout, ThePointerFindsThePixelUnderIt) {
  struct Case {
    double x, y, width, height;
    int mode_w, mode_h, px, py;
  } cases[] = {
      {0, 0, 1280, 960, 640, 480, 0, 0},
      {1279.9, 959.9, 1280, 960, 640, 480, 639, 479},
      {3, 2, 1280, 960, 640, 480, 1, 1},
      {466, 349.5, 932, 699, 640, 480, 320, 240},
      {640, 480, 1280, 960, 640, 350, 320, 175},
      // Beyond the picture: one pixel out, for the pointer model to confine.
      {-0.5, 10, 1280, 960, 640, 480, -1, 5},
      {-500, 1e300, 1280, 960, 640, 480, -1, 480},
      {1280, 961, 1280, 960, 640, 480, 640, 480},
      {10, 10, 0, 960, 640, 480, 0, 0},  // no picture yet
  };
  for (const Case& c : cases) {
    host::web::TPixel p = host::web::PixelAt(c.x, c.y, c.width, c.height, c.mode_w, c.mode_h);
    EXPECT_EQ(p.x, c.px) << c.x << "," << c.y << " of " << c.width << "x" << c.height;
    EXPECT_EQ(p.y, c.py) << c.x << "," << c.y << " of " << c.width << "x" << c.height;
  }
}

TEST(WebKeys, BrowserKeysBecomeBiosKeystrokes) {
  struct Case {
    const char* key;
    bool ctrl, alt;
    std::uint16_t keystroke;
  } cases[] = {
      // Characters in code page 437, the umlauts and ß among them.
      {"a", false, false, 0x61},
      {"A", false, false, 0x41},
      {" ", false, false, 0x20},
      {"ä", false, false, 0x84},
      {"Ä", false, false, 0x8E},
      {"ö", false, false, 0x94},
      {"Ö", false, false, 0x99},
      {"ü", false, false, 0x81},
      {"Ü", false, false, 0x9A},
      {"ß", false, false, 0xE1},
      {"é", false, false, 0x82},
      {"@", false, false, 0x40},
      // Characters code page 437 lacks, and keys that type nothing.
      {"€", false, false, 0},
      {"Shift", false, false, 0},
      {"Dead", false, false, 0},
      {"Unidentified", false, false, 0},
      {"", false, false, 0},
      // Named keys: the control characters, and the scan codes of extended keys.
      {"Enter", false, false, 13},
      {"Escape", false, false, 27},
      {"Backspace", false, false, 8},
      {"Tab", false, false, 9},
      {"ArrowUp", false, false, 72 << 8},
      {"ArrowDown", false, false, 80 << 8},
      {"ArrowLeft", false, false, 75 << 8},
      {"ArrowRight", false, false, 77 << 8},
      {"Home", false, false, 71 << 8},
      {"End", false, false, 79 << 8},
      {"PageUp", false, false, 73 << 8},
      {"PageDown", false, false, 81 << 8},
      {"Insert", false, false, 82 << 8},
      {"Delete", false, false, 83 << 8},
      {"F1", false, false, 59 << 8},
      {"F10", false, false, 68 << 8},
      {"F11", false, false, 0},
      {"F0", false, false, 0},
      {"F01", false, false, 0},
      {"Enter", true, false, 13},
      // Ctrl with a letter is its control character; other combinations type nothing.
      {"a", true, false, 1},
      {"Z", true, false, 26},
      {"1", true, false, 0},
      {"a", false, true, 0},
      {"q", true, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::web::KeystrokeOf(c.key, c.ctrl, c.alt), c.keystroke)
        << "\"" << c.key << "\"" << (c.ctrl ? " Ctrl" : "") << (c.alt ? " Alt" : "");
  }
}

}  // namespace

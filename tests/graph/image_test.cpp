// Images and pages: GetImage and PutImage with every combination, refused
// buffers, pictures, and the two-page mode with its active and visible page.
#include <gtest/gtest.h>

#include <array>

#include "tests/graph/graph_fixture.h"

namespace {

using namespace graph;
using graphtest::Area;
using graphtest::GraphTest;
using Rows = std::vector<std::string>;

std::vector<std::uint8_t> Capture(int x1, int y1, int x2, int y2) {
  std::vector<std::uint8_t> image(ImageSize(x1, y1, x2, y2));
  GetImage(x1, y1, x2, y2, image);
  return image;
}

TEST_F(GraphTest, ImageSizeHoldsHeaderAndOnePixelPerByte) {
  EXPECT_EQ(ImageSize(0, 0, 9, 4), 4u + 50u);
  EXPECT_EQ(ImageSize(9, 4, 0, 0), 4u + 50u);
  EXPECT_EQ(ImageSize(0, 0, 0, 0), 5u);
  EXPECT_EQ(ImageSize(0, 0, 65536, 0), 0u);
  EXPECT_EQ(GraphResult(), grError);
}

TEST_F(GraphTest, PutImageCombinesWithTheScreen) {
  // A 2 x 2 image of colours 1, 2 / 4, 8, put on a background of colour 3.
  PutPixel(0, 0, 1);
  PutPixel(1, 0, 2);
  PutPixel(0, 1, 4);
  PutPixel(1, 1, 8);
  const auto image = Capture(0, 0, 1, 1);
  struct TCase {
    int op;
    Rows expected;
  } cases[] = {
      {CopyPut, {"12", "48"}}, {XORPut, {"21", "7B"}}, {OrPut, {"33", "7B"}},
      {AndPut, {"12", ".."}},  {NotPut, {"ED", "B7"}},
  };
  for (const TCase& c : cases) {
    SetFillStyle(SolidFill, 3);
    Bar(10, 10, 11, 11);
    PutImage(10, 10, image, c.op);
    EXPECT_EQ(Area(10, 10, 11, 11), c.expected) << "op " << c.op;
  }
}

// Rows of every width up to two words and a half, with bytes above 15, and
// cut by a viewport on the left: each pixel is its byte's four low bits, and
// the pixels beside the row stay as they were.
TEST_F(GraphTest, ACopiedRowKeepsTheLowFourBitsOfEveryByte) {
  for (int width = 1; width <= 20; ++width) {
    for (int cut : {0, 3}) {
      SetViewPort(0, 0, 639, 479, ClipOn);
      SetFillStyle(SolidFill, 7);
      Bar(0, 0, 40, 0);
      std::vector<std::uint8_t> image = {static_cast<std::uint8_t>(width - 1), 0, 0, 0};
      for (int k = 0; k < width; ++k) image.push_back(static_cast<std::uint8_t>(0x90 + 37 * k));
      SetViewPort(10 + cut, 0, 639, 479, ClipOn);
      PutImage(-cut, 0, image, CopyPut);
      SetViewPort(0, 0, 639, 479, ClipOn);
      for (int x = 0; x <= 40; ++x) {
        const int k = x - 10;
        const bool put = k >= cut && k < width;
        const int expected = put ? image[static_cast<std::size_t>(4 + k)] & 15 : 7;
        EXPECT_EQ(GetPixel(x, 0), expected) << "width " << width << ", cut " << cut << ", x " << x;
      }
    }
  }
}

TEST_F(GraphTest, XorImageDrawnTwiceRestoresTheScreen) {
  SetFillStyle(HatchFill, LightGreen);
  Bar(0, 0, 99, 99);
  SetColor(Yellow);
  SetTextStyle(TriplexFont, HorizDir, 2);
  OutTextXY(5, 5, "Mitarbeiter");
  const auto picture = Capture(0, 0, 99, 99);
  const auto sprite = Capture(0, 0, 40, 30);
  PutImage(37, 53, sprite, XORPut);
  EXPECT_NE(Capture(0, 0, 99, 99), picture);
  PutImage(37, 53, sprite, XORPut);
  EXPECT_EQ(Capture(0, 0, 99, 99), picture);
}

TEST_F(GraphTest, ImagesAreClippedAndBadBuffersRefused) {
  SetFillStyle(SolidFill, White);
  Bar(0, 0, 9, 9);
  const auto image = Capture(0, 0, 9, 9);
  // Partly off the screen and partly outside the viewport.
  SetViewPort(600, 400, 619, 419, ClipOn);
  PutImage(15, -5, image, CopyPut);
  SetViewPort(0, 0, 639, 479, ClipOn);
  EXPECT_EQ(graphtest::CountColour(White), 100 + 5 * 5);
  PutImage(635, 475, image, CopyPut);
  EXPECT_EQ(graphtest::CountColour(White), 125 + 25);

  // Pixels beyond the screen, on any side, read as 0.
  SetFillStyle(SolidFill, White);
  Bar(0, 0, 639, 479);
  for (const auto& [x1, y1, x2, y2] : {std::array{638, 478, 641, 481}, std::array{-2, -3, 1, 0}}) {
    const auto edge = Capture(x1, y1, x2, y2);
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        const bool on_screen = x >= 0 && x <= 639 && y >= 0 && y <= 479;
        EXPECT_EQ(edge[static_cast<std::size_t>(4 + (y - y1) * (x2 - x1 + 1) + (x - x1))],
                  on_screen ? White : 0)
            << x << ", " << y;
      }
    }
  }
  ClearDevice();
  Bar(0, 0, 9, 9);
  PutImage(635, 475, image, CopyPut);
  SetViewPort(600, 400, 619, 419, ClipOn);
  PutImage(15, -5, image, CopyPut);
  SetViewPort(0, 0, 639, 479, ClipOn);

  // A buffer shorter than its header says, or than ImageSize, is refused.
  std::vector<std::uint8_t> truncated(image.begin(), image.end() - 1);
  PutImage(100, 100, truncated, CopyPut);
  EXPECT_EQ(GraphResult(), grError);
  PutImage(100, 100, std::span<const std::uint8_t>(image.data(), 3), CopyPut);
  EXPECT_EQ(GraphResult(), grError);
  PutImage(100, 100, image, 5);
  EXPECT_EQ(GraphResult(), grError);
  std::vector<std::uint8_t> small(10, 0xAA);
  GetImage(0, 0, 9, 9, small);
  EXPECT_EQ(GraphResult(), grError);
  EXPECT_EQ(small, std::vector<std::uint8_t>(10, 0xAA));
  EXPECT_EQ(graphtest::CountColour(White), 150);
}

// A picture holds the pixels as they were (0 beyond the screen), and is put
// as an image of them is with CopyPut, clipped the same way.
TEST_F(GraphTest, APictureIsPutAsItsImageWouldBe) {
  const auto background = [] {
    SetViewPort(0, 0, 639, 479, ClipOn);
    SetFillStyle(SolidFill, Cyan);
    Bar(0, 0, 639, 479);
  };
  background();
  PutPixel(0, 0, 1);
  PutPixel(1, 0, 2);
  PutPixel(0, 1, 4);
  PutPixel(1, 1, 8);
  const TPicture corner = TakePicture(-1, -1, 1, 1);
  PutPicture(20, 20, corner);
  EXPECT_EQ(Area(20, 20, 22, 22), (Rows{"...", ".12", ".48"}));

  SetFillStyle(HatchFill, LightRed);
  Bar(0, 0, 29, 19);
  const TPicture picture = TakePicture(0, 0, 29, 19);
  const auto image = Capture(0, 0, 29, 19);
  struct TCase {
    TViewPortSettings view;
    int x, y;
  } cases[] = {
      {{0, 0, 639, 479, true}, 100, 100},   // whole
      {{50, 60, 70, 75, true}, -5, -3},     // cut by the viewport on every side
      {{620, 470, 639, 479, false}, 5, 2},  // off the screen, the viewport not clipping
      {{0, 0, 639, 479, true}, 700, 10},    // beyond the screen: nothing
  };
  for (const TCase& c : cases) {
    background();
    SetViewPort(c.view.X1, c.view.Y1, c.view.X2, c.view.Y2, c.view.Clip);
    PutImage(c.x, c.y, image, CopyPut);
    const auto expected = Capture(-c.view.X1, -c.view.Y1, 639 - c.view.X1, 479 - c.view.Y1);
    background();
    SetViewPort(c.view.X1, c.view.Y1, c.view.X2, c.view.Y2, c.view.Clip);
    PutPicture(c.x, c.y, picture);
    EXPECT_EQ(Capture(-c.view.X1, -c.view.Y1, 639 - c.view.X1, 479 - c.view.Y1), expected)
        << c.x << ", " << c.y;
  }
}

TEST_F(GraphTest, APictureLargerThanTheScreenOrInTextModeIsEmpty) {
  SetFillStyle(SolidFill, White);
  Bar(0, 0, 639, 479);
  const TPicture wide = TakePicture(0, 0, 640, 0);
  EXPECT_EQ(GraphResult(), grError);
  ClearDevice();
  PutPicture(0, 0, wide);
  PutPicture(0, 0, TPicture{});
  EXPECT_EQ(graphtest::CountColour(White), 0);
  CloseGraph();
  const TPicture none = TakePicture(0, 0, 9, 9);
  EXPECT_EQ(GraphResult(), grError);
  PutPicture(0, 0, none);
}

TEST_F(GraphTest, TwoPagesWithActiveAndVisiblePage) {
  SetActivePage(1);
  EXPECT_EQ(GraphResult(), grError) << "640 x 480 has one page";
  SetGraphMode(VGAMed);
  SetActivePage(1);
  ASSERT_EQ(GraphResult(), grOk);
  std::uint64_t before = Generation();
  SetFillStyle(SolidFill, Red);
  Bar(0, 0, 9, 9);
  EXPECT_NE(Generation(), before) << "drawing on the hidden page is work a backend sees";
  EXPECT_EQ(graphtest::CountColour(Red), 0);
  EXPECT_EQ(GetPixel(0, 0), Red) << "reads come from the active page";
  before = Generation();
  SetVisualPage(1);
  EXPECT_NE(Generation(), before);
  EXPECT_EQ(graphtest::CountColour(Red), 100);
  before = Generation();
  SetActivePage(0);
  EXPECT_NE(Generation(), before) << "what was drawn on page 1 is no longer under the pen";
  ClearDevice();
  EXPECT_EQ(graphtest::CountColour(Red), 100) << "clearing page 0 leaves page 1";
  SetVisualPage(2);
  EXPECT_EQ(GraphResult(), grError);
  SetGraphMode(VGAHi);
  EXPECT_EQ(graphtest::CountColour(0), 640 * 480);
}

}  // namespace

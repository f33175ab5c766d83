// Drawing primitives checked pixel by pixel: bars and fill patterns, lines
// of width 1 and 3 and their styles, rectangles, circles, three-dimensional
// bars, the viewport with its relative coordinates and clipping, clearing.
#include <gtest/gtest.h>

#include "tests/graph/graph_fixture.h"

namespace {

using namespace graph;
using graphtest::Area;
using graphtest::GraphTest;
using graphtest::InkBox;
using Rows = std::vector<std::string>;

TEST_F(GraphTest, BarFillsInclusiveRectangleFromEitherCorner) {
  SetFillStyle(SolidFill, Magenta);
  Bar(12, 11, 10, 10);
  EXPECT_EQ(Area(9, 9, 13, 12), (Rows{".....", ".555.", ".555.", "....."}));
  EXPECT_EQ(graphtest::CountColour(Magenta), 6);
}

// Rows of every width up to beyond two words, at every place within a
// word, as bars and as thick lines across: the row's pixels are set and
// the pixels beside it stay as they were.
TEST_F(GraphTest, RowsOfEveryWidthSetTheirPixelsAlone) {
  for (int width = 1; width <= 40; ++width) {
    for (int left = 8; left < 16; ++left) {
      SetFillStyle(SolidFill, Yellow);
      Bar(0, 0, 63, 5);
      SetFillStyle(SolidFill, Red);
      Bar(left, 1, left + width - 1, 1);
      SetLineStyle(SolidLn, 0, ThickWidth);
      SetColor(Blue);
      Line(left + width - 1, 4, left, 4);  // rows 3 to 5
      SetLineStyle(SolidLn, 0, NormWidth);
      for (int y = 0; y <= 5; ++y) {
        for (int x = 0; x <= 63; ++x) {
          const bool in_row = x >= left && x < left + width;
          const int expected = !in_row ? Yellow : y == 1 ? Red : y >= 3 ? Blue : Yellow;
          ASSERT_EQ(GetPixel(x, y), expected)
              << "width " << width << ", left " << left << ", x " << x << ", y " << y;
        }
      }
    }
  }
}

TEST_F(GraphTest, FillPatternsUseColourAndBackgroundAnchoredToTheScreen) {
  SetFillStyle(SolidFill, White);
  Bar(0, 0, 639, 479);
  SetFillStyle(LineFill, Yellow);
  Bar(1, 1, 4, 6);
  // Pairs of lines in the fill colour, pairs in the background.
  EXPECT_EQ(Area(1, 1, 4, 6), (Rows{"EEEE", "....", "....", "EEEE", "EEEE", "...."}));
  SetFillStyle(EmptyFill, Yellow);
  Bar(1, 1, 4, 6);
  EXPECT_EQ(Area(1, 1, 4, 1), Rows{"...."});

  // A pattern depends on the screen position only: a bar at an odd place
  // shows the same pixels as a larger one there.
  for (int style = LineFill; style <= CloseDotFill; ++style) {
    SetFillStyle(style, Red);
    Bar(16, 16, 39, 39);
    const Rows big = Area(21, 19, 30, 29);
    ClearDevice();
    Bar(21, 19, 30, 29);
    EXPECT_EQ(Area(21, 19, 30, 29), big) << "style " << style;
  }
}

TEST_F(GraphTest, SlashFillsAreMirrorImagesAndUserPatternIsUsed) {
  const auto mirrored = [](Rows rows) {
    for (auto& r : rows) r = std::string(r.rbegin(), r.rend());
    return rows;
  };
  const std::pair<int, int> mirrors[] = {{LtSlashFill, LtBkSlashFill}, {SlashFill, BkSlashFill}};
  for (auto [slash, back] : mirrors) {
    SetFillStyle(slash, Blue);
    Bar(0, 0, 7, 7);
    const Rows forward = Area(0, 0, 7, 7);
    SetFillStyle(back, Blue);
    Bar(0, 0, 7, 7);
    EXPECT_EQ(Area(0, 0, 7, 7), mirrored(forward)) << slash;
    EXPECT_NE(forward, mirrored(forward));
  }
  SetFillPattern({0x80, 0, 0, 0, 0, 0, 0, 0x01}, Green);
  TFillSettings fill{};
  GetFillSettings(fill);
  EXPECT_EQ(fill.Pattern, UserFill);
  Bar(0, 0, 15, 7);
  EXPECT_EQ(graphtest::CountColour(Green), 4);
  EXPECT_EQ(GetPixel(8, 0), Green);
  EXPECT_EQ(GetPixel(15, 7), Green);
}

TEST_F(GraphTest, LinesOfWidthOneAndThree) {
  SetColor(Yellow);
  Line(10, 20, 30, 20);
  EXPECT_EQ(graphtest::CountColour(Yellow), 21);
  SetLineStyle(SolidLn, 0, ThickWidth);
  ClearDevice();
  Line(10, 20, 30, 20);  // three rows across the horizontal line
  EXPECT_EQ(graphtest::CountColour(Yellow), 63);
  EXPECT_EQ(InkBox().y1, 19);
  EXPECT_EQ(InkBox().y2, 21);
  ClearDevice();
  Line(5, 40, 5, 10);  // three columns beside the vertical line
  EXPECT_EQ(InkBox().x1, 4);
  EXPECT_EQ(InkBox().x2, 6);
  EXPECT_EQ(graphtest::CountColour(Yellow), 93);
  ClearDevice();
  Line(0, 0, 4, 4);  // a diagonal steps across x, widened in y
  EXPECT_EQ(Area(0, 0, 4, 5), (Rows{"EE...", "EEE..", ".EEE.", "..EEE", "...EE", "....E"}));
}

TEST_F(GraphTest, LinePointsAreTheNearestPixelsAndEndsAreIncluded) {
  SetColor(White);
  Line(0, 0, 5, 2);
  EXPECT_EQ(Area(0, 0, 5, 2), (Rows{"FF....", "..FF..", "....FF"}));
  ClearDevice();
  Line(5, 2, 0, 0);
  EXPECT_EQ(Area(0, 0, 5, 2), (Rows{"FF....", "..FF..", "....FF"}));
  ClearDevice();
  Line(7, 7, 7, 7);
  EXPECT_EQ(graphtest::CountColour(White), 1);
}

TEST_F(GraphTest, LineStylesRepeatTheirSixteenPixelPattern) {
  struct TCase {
    int style;
    std::uint16_t pattern;
    std::string expected;  // the first 20 pixels of a line from x = 0
  } cases[] = {
      {SolidLn, 0, "FFFFFFFFFFFFFFFFFFFF"},
      {DottedLn, 0, "FF..FF..FF..FF..FF.."},
      {UserBitLn, 0x8001, "F..............FF..."},
  };
  SetColor(White);
  for (const TCase& c : cases) {
    ClearDevice();
    SetLineStyle(c.style, c.pattern, NormWidth);
    Line(0, 3, 19, 3);
    EXPECT_EQ(Area(0, 3, 19, 3), Rows{c.expected}) << c.style;
  }
  // Every style leaves gaps except the solid one, and they all differ.
  Rows seen;
  for (int style = SolidLn; style <= DashedLn; ++style) {
    ClearDevice();
    SetLineStyle(style, 0, NormWidth);
    Line(0, 3, 31, 3);
    seen.push_back(Area(0, 3, 31, 3)[0]);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
  SetLineStyle(7, 0, NormWidth);
  EXPECT_EQ(GraphResult(), grError);
  SetLineStyle(SolidLn, 0, 2);
  EXPECT_EQ(GraphResult(), grError);
}

TEST_F(GraphTest, RectangleAndCircleOutlines) {
  SetColor(Cyan);
  Rectangle(2, 1, 6, 4);
  EXPECT_EQ(Area(1, 0, 7, 5),
            (Rows{".......", ".33333.", ".3...3.", ".3...3.", ".33333.", "......."}));
  ClearDevice();
  Circle(10, 10, 1);  // the tile marks: four pixels round an empty centre
  EXPECT_EQ(Area(8, 8, 12, 12), (Rows{".....", "..3..", ".3.3.", "..3..", "....."}));
  ClearDevice();
  Circle(100, 100, 20);
  const graphtest::TBox box = InkBox();
  EXPECT_EQ(box.x1, 80);
  EXPECT_EQ(box.x2, 120);
  EXPECT_EQ(box.y1, 80);
  EXPECT_EQ(box.y2, 120);
  EXPECT_EQ(GetPixel(100, 100), 0);
  for (int dx = -20; dx <= 20; ++dx) {  // one outline pixel per column on each half
    int above = 0;
    for (int y = 80; y <= 100; ++y) above += GetPixel(100 + dx, y) == Cyan;
    EXPECT_GE(above, 1) << dx;
  }
  SetLineStyle(SolidLn, 0, ThickWidth);
  Circle(300, 100, 20);
  EXPECT_EQ(GetPixel(279, 100), Cyan);
  EXPECT_EQ(GetPixel(280, 100), Cyan);
  EXPECT_EQ(GetPixel(281, 100), Cyan);
}

TEST_F(GraphTest, Bar3DWithAndWithoutTop) {
  // The board square: a filled square outlined in the drawing colour.
  SetColor(Black);
  SetFillStyle(SolidFill, Green);
  SetBkColor(Black);
  Bar3D(28, 28, 56, 56, 0, TopOff);
  EXPECT_EQ(GetPixel(28, 28), 0);
  EXPECT_EQ(GetPixel(56, 40), 0);
  EXPECT_EQ(GetPixel(29, 29), Green);
  EXPECT_EQ(GetPixel(55, 55), Green);
  EXPECT_EQ(graphtest::CountColour(Green), 27 * 27);

  // The score chart's bar: depth 10, line fill, with and without its top.
  for (bool top : {true, false}) {
    ClearDevice();
    SetColor(Yellow);
    SetFillStyle(LineFill, Yellow);
    Bar3D(100, 300, 150, 400, 10, top);
    EXPECT_EQ(Area(100, 300, 150, 300)[0], std::string(51, 'E'));
    EXPECT_EQ(GetPixel(160, 400 - 7), Yellow) << "back edge of the side";
    EXPECT_EQ(GetPixel(160, 300 - 7), Yellow);
    // Above the front face only the top has pixels left of the side.
    int above = 0;
    for (int y = 290; y < 300; ++y) {
      for (int x = 100; x < 160; ++x) above += GetPixel(x, y) != 0;
    }
    EXPECT_EQ(above > 0, top) << top;
    EXPECT_EQ(InkBox().y1, 293);
    EXPECT_EQ(InkBox().x2, 160);
  }
}

TEST_F(GraphTest, ViewportCoordinatesAreRelativeAndClipped) {
  SetViewPort(100, 100, 199, 149, ClipOn);
  PutPixel(0, 0, Red);
  EXPECT_EQ(GetPixel(0, 0), Red);
  SetViewPort(0, 0, 639, 479, ClipOn);
  EXPECT_EQ(GetPixel(100, 100), Red);

  SetViewPort(100, 100, 199, 149, ClipOn);
  SetFillStyle(SolidFill, Blue);
  Bar(-50, -50, 1000, 1000);
  SetColor(White);
  Line(-100, 25, 500, 25);
  Circle(50, 25, 40);
  SetTextStyle(SmallFont, HorizDir, 8);
  OutTextXY(-20, 0, "Statistik");
  graphtest::TBox box = InkBox();
  EXPECT_EQ(box.x1, 100);
  EXPECT_EQ(box.y1, 100);
  EXPECT_EQ(box.x2, 199);
  EXPECT_EQ(box.y2, 149);
  EXPECT_EQ(graphtest::CountColour(Blue) + graphtest::CountColour(White), 100 * 50);

  // Without clipping only the screen bounds the drawing.
  SetViewPort(100, 100, 199, 149, ClipOff);
  Bar(-100, -100, -90, -90);
  EXPECT_EQ(GetPixel(-95, -95), Blue);
  EXPECT_EQ(GetPixel(-101, -101), 0) << "reads outside the screen are 0";

  ClearViewPort();  // clears the viewport only, whatever the clipping
  EXPECT_EQ(graphtest::CountColour(White), 0);
  EXPECT_EQ(graphtest::CountColour(Blue), 11 * 11);

  SetViewPort(10, 10, 5, 20, ClipOn);
  EXPECT_EQ(GraphResult(), grError);
  SetViewPort(0, 0, 640, 479, ClipOn);
  EXPECT_EQ(GraphResult(), grError);
  TViewPortSettings view{};
  GetViewSettings(view);
  EXPECT_EQ(view.X1, 100);
  EXPECT_FALSE(view.Clip);
}

TEST_F(GraphTest, ClearDeviceUsesIndexZeroAndHomesThePosition) {
  SetFillStyle(SolidFill, LightRed);
  Bar(0, 0, 639, 479);
  MoveTo(50, 60);
  SetBkColor(Blue);
  ClearDevice();
  EXPECT_EQ(graphtest::CountColour(0), 640 * 480);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  LineTo(3, 0);
  EXPECT_EQ(graphtest::CountColour(White), 4);
  EXPECT_EQ(GetX(), 3);
}

// A clear after a clear of the same viewport clears only what was drawn in
// between: whatever drew it, on whichever page, the viewport ends blank,
// and the pixels beside it keep what they held.
void DrawOwed() {
  SetFillStyle(SolidFill, Yellow);
  Bar(-20, 40, 15, 45);
}

TEST_F(GraphTest, AClearedViewportIsBlankWhateverWasDrawnSince) {
  const struct TCase {
    const char* what;
    void (*draw)();
  } cases[] = {
      {"pixel", [] { PutPixel(5, 7, White); }},
      {"bar", [] { Bar(190, 140, 260, 170); }},
      {"thick line",
       [] {
         SetLineStyle(SolidLn, 0, ThickWidth);
         Line(-5, 30, 250, 30);
         Line(60, -5, 60, 200);
       }},
      {"dashed line",
       [] {
         SetLineStyle(DashedLn, 0, NormWidth);
         Line(-30, -20, 230, 180);
       }},
      {"circle", [] { Circle(0, 0, 30); }},
      {"bitmap text",
       [] {
         SetTextStyle(SmallFont, HorizDir, 4);
         OutTextXY(150, 100, "Wort");
         SetTextStyle(SmallFont, VertDir, 4);
         OutTextXY(20, 60, "Wort");
       }},
      {"stroked text",
       [] {
         SetTextStyle(TriplexFont, HorizDir, 4);
         OutTextXY(-10, 20, "Xy");
       }},
      {"image and picture",
       [] {
         static const std::vector<std::uint8_t> image = {1, 0, 1, 0, 12, 13, 14, 15};
         PutImage(-1, 10, image, XORPut);
         PutPicture(180, 120, TakePicture(400, 0, 439, 30));
       }},
      {"drawing owed", [] { SetPendingDraw(DrawOwed); }},
      {"nothing", [] {}},
  };
  for (const TCase& c : cases) {
    for (const bool clip : {ClipOn, ClipOff}) {
      SetViewPort(0, 0, 639, 479, ClipOn);
      SetFillStyle(SolidFill, LightCyan);
      Bar(0, 0, 639, 479);
      SetViewPort(100, 80, 300, 250, clip);
      ClearViewPort();
      SetFillStyle(SolidFill, LightRed);
      SetColor(LightGreen);
      c.draw();
      ClearViewPort();
      EXPECT_EQ(graphtest::CountColour(0), 201 * 171) << c.what << ", clip " << clip;
      SetViewPort(0, 0, 639, 479, ClipOn);
      GraphDefaults();
    }
  }
}

}  // namespace

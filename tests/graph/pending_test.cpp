// Deferred drawing: what is owed to the page is drawn before anything looks
// at or draws on it, once, with the settings it was owed under, and the
// settings of the call it runs inside stay as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/graph/graph_fixture.h"

namespace {

using namespace graph;
using graphtest::Area;
using graphtest::GraphTest;
using Rows = std::vector<std::string>;

int Runs = 0;
std::vector<int> Fills;  // the fill colour of each run

// A 3 x 3 square at (1, 1) of the viewport in the current fill colour; then
// an error for GraphResult, which the caller must not see.
void DrawSquare() {
  ++Runs;
  TFillSettings fill;
  GetFillSettings(fill);
  Fills.push_back(fill.Color);
  Bar(1, 1, 3, 3);
  SetViewPort(5, 5, 1, 1, ClipOn);
}

class PendingDraw : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    Runs = 0;
    Fills.clear();
  }
};

// Each way of touching the pixels draws the square first, and a drawing
// over it lands on top of it.
TEST_F(PendingDraw, IsDrawnBeforeAnythingTouchesThePixels) {
  const struct {
    const char* name;
    std::function<void()> touch;
    Rows expected;  // the area (0, 0) to (4, 4) afterwards
  } cases[] = {
      {"GetPixel",
       [] { EXPECT_EQ(GetPixel(2, 2), 4); },
       {".....", ".444.", ".444.", ".444.", "....."}},
      {"GetImage",
       [] {
         std::vector<std::uint8_t> image(ImageSize(0, 0, 4, 4));
         GetImage(0, 0, 4, 4, image);
         EXPECT_EQ(image[4 + 5 * 3 + 3], 4);
       },
       {".....", ".444.", ".444.", ".444.", "....."}},
      {"a bar over it",
       [] {
         SetFillStyle(SolidFill, 2);
         Bar(2, 2, 4, 4);
       },
       {".....", ".444.", ".4222", ".4222", "..222"}},
      {"a line over it",
       [] {
         SetColor(7);
         Line(0, 2, 4, 2);
       },
       {".....", ".444.", "77777", ".444.", "....."}},
      {"a pixel elsewhere",
       [] { PutPixel(0, 0, 9); },
       {"9....", ".444.", ".444.", ".444.", "....."}},
      {"the viewport cleared",
       [] { ClearViewPort(); },
       {".....", ".....", ".....", ".....", "....."}},
      {"the visible pixels",
       [] { display::VisiblePixels(); },
       {".....", ".444.", ".444.", ".444.", "....."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDevice();
    Runs = 0;
    SetFillStyle(SolidFill, 4);
    SetPendingDraw(DrawSquare);
    EXPECT_EQ(Runs, 0);
    c.touch();
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(Area(0, 0, 4, 4), c.expected);
    EXPECT_EQ(Runs, 1) << "drawn once";
  }
}

// Text drawn over the square: its ink, and the square where it has none.
TEST_F(PendingDraw, IsDrawnBeforeTextOverIt) {
  SetColor(15);
  OutTextXY(0, 0, "W");
  Rows expected = Area(0, 0, 7, 7);
  ASSERT_NE(expected, Rows(8, "........"));
  for (int y = 1; y <= 3; ++y) {
    for (int x = 1; x <= 3; ++x) {
      auto& pixel = expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      if (pixel == '.') pixel = '4';
    }
  }
  ClearDevice();
  SetFillStyle(SolidFill, 4);
  SetPendingDraw(DrawSquare);
  OutTextXY(0, 0, "W");
  EXPECT_EQ(Runs, 1);
  EXPECT_EQ(Area(0, 0, 7, 7), expected);
}

// Owed under one viewport and colour, drawn inside a LineTo under others:
// the square lands in the first viewport, and the line starts from the
// caller's position, in its colour, with its result.
TEST_F(PendingDraw, RunsUnderItsOwnSettingsAndKeepsTheCallers) {
  SetViewPort(10, 10, 20, 20, ClipOn);
  SetFillStyle(SolidFill, 4);
  SetPendingDraw(DrawSquare);
  SetViewPort(0, 0, 639, 479, ClipOn);
  SetFillStyle(SolidFill, 6);
  SetColor(7);
  MoveTo(0, 0);
  LineTo(3, 0);
  EXPECT_EQ(Runs, 1);
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(GetX(), 3);
  EXPECT_EQ(GetColor(), 7);
  TFillSettings fill;
  GetFillSettings(fill);
  EXPECT_EQ(fill.Color, 6);
  TViewPortSettings view;
  GetViewSettings(view);
  EXPECT_EQ(view.X2, 639);
  EXPECT_EQ(Area(0, 0, 4, 0), Rows{"7777."});
  EXPECT_EQ(Area(10, 10, 14, 14), (Rows{".....", ".444.", ".444.", ".444.", "....."}));
}

// The same drawer owed again under the same settings waits on; under other
// settings, or before another drawer, the first is drawn then.
TEST_F(PendingDraw, IsDrawnFirstWhenOwedAgainUnderOtherSettings) {
  SetFillStyle(SolidFill, 4);
  SetPendingDraw(DrawSquare);
  SetPendingDraw(DrawSquare);
  EXPECT_EQ(Runs, 0);
  SetFillStyle(SolidFill, 5);
  SetPendingDraw(DrawSquare);
  EXPECT_EQ(Fills, std::vector<int>{4});
  EXPECT_EQ(Area(2, 2, 2, 2), Rows{"5"});
  EXPECT_EQ(Fills, (std::vector<int>{4, 5}));
  SetPendingDraw(DrawSquare);
  SetPendingDraw([] { PutPixel(0, 0, 1); });
  EXPECT_EQ(Runs, 3);
  EXPECT_EQ(Area(0, 0, 0, 0), Rows{"1"});
}

// Owed on the hidden page of the two-page mode, it is drawn there before
// the active page changes; a change of mode or CloseGraph draws it too.
TEST_F(PendingDraw, IsDrawnBeforeThePageOrTheModeChanges) {
  SetGraphMode(VGAMed);
  SetActivePage(1);
  SetFillStyle(SolidFill, 4);
  SetPendingDraw(DrawSquare);
  SetActivePage(0);
  EXPECT_EQ(Runs, 1);
  EXPECT_EQ(GetPixel(2, 2), 0);
  SetVisualPage(1);
  EXPECT_EQ(Area(2, 2, 2, 2), Rows{"4"});
  SetPendingDraw(DrawSquare);
  SetGraphMode(VGAHi);
  EXPECT_EQ(Runs, 2);
  SetPendingDraw(DrawSquare);
  CloseGraph();
  EXPECT_EQ(Runs, 3);
}

// A backend sees the owed drawing as drawn: the generation moves on when it
// is owed and does not go back when it is drawn or dropped.
TEST_F(PendingDraw, CountsAsDrawnForTheBackends) {
  const std::uint64_t before = Generation();
  SetPendingDraw(DrawSquare);
  const std::uint64_t owed = Generation();
  EXPECT_GT(owed, before);
  SetPendingDraw(DrawSquare);
  EXPECT_EQ(Generation(), owed) << "owed once";
  FlushPendingDraw();
  EXPECT_EQ(Runs, 1);
  EXPECT_GE(Generation(), owed);
  SetPendingDraw([] {});  // draws nothing
  const std::uint64_t nothing = Generation();
  FlushPendingDraw();
  EXPECT_GE(Generation(), nothing);
  SetPendingDraw(DrawSquare);
  const std::uint64_t dropped = Generation();
  DropPendingDraw();
  EXPECT_GE(Generation(), dropped);
  EXPECT_EQ(Runs, 1) << "the first square only";
}

}  // namespace

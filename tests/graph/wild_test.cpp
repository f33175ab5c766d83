// Wild arguments: every drawing call with coordinates, sizes and depths at
// the ends of their range stays inside the viewport it clips to, and never
// outside the screen.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "tests/graph/graph_fixture.h"

namespace {

using namespace graph;
using graphtest::GraphTest;

TEST_F(GraphTest, WildArgumentsStayInsideTheViewport) {
  const int far[] = {INT_MIN, -1000000, -1, 0, 5, 639, 640, 479, 480, 1000000, INT_MAX};
  const std::function<void(int, int)> calls[] = {
      [](int a, int b) { Line(a, b, ~b, a); },
      [](int a, int b) { Line(a, a, b, b); },
      [](int a, int b) { Rectangle(a, b, b, a); },
      [](int a, int b) { Bar(a, b, 5, 5); },
      [](int a, int b) { Bar3D(a, b, 5, 5, a, TopOn); },
      [](int a, int b) { Bar3D(5, 5, 8 + a % 3, 8, b, TopOff); },
      [](int a, int b) { Circle(a, b, 7); },
      [](int a, int b) { Circle(5, 5, a == INT_MIN ? b : a); },
      [](int a, int b) { PutPixel(a, b, White); },
      [](int a, int b) { OutTextXY(a, b, "Wörter"); },
      [](int a, int b) {
        std::vector<std::uint8_t> image(ImageSize(0, 0, 3, 3), 9);
        image[0] = image[2] = 3;
        PutImage(a, b, image, XORPut);
      },
      [](int a, int b) {
        MoveTo(a, b);
        LineTo(b, a);
        OutText("ÄÖÜß");
      },
  };
  SetViewPort(10, 10, 20, 20, ClipOn);
  SetColor(Yellow);
  SetFillStyle(SolidFill, Red);
  for (int thickness : {NormWidth, ThickWidth}) {
    SetLineStyle(SolidLn, 0, thickness);
    for (int font = DefaultFont; font <= GothicFont; ++font) {
      SetTextStyle(font, font % 2 ? VertDir : HorizDir, 10);
      for (const auto& call : calls) {
        for (int a : far) {
          for (int b : far) call(a, b);
        }
      }
    }
  }
  const graphtest::TBox box = graphtest::InkBox();
  EXPECT_FALSE(box.Empty());
  EXPECT_GE(box.x1, 10);
  EXPECT_GE(box.y1, 10);
  EXPECT_LE(box.x2, 20);
  EXPECT_LE(box.y2, 20);

  // Without clipping the same calls reach the screen's edges and no further
  // (the sanitizer build watches every write).
  SetViewPort(0, 0, 639, 479, ClipOff);
  for (const auto& call : calls) {
    for (int a : far) {
      for (int b : far) call(a, b);
    }
  }
  EXPECT_EQ(graphtest::InkBox().x2, 639);
  EXPECT_EQ(graphtest::InkBox().y2, 479);
}

}  // namespace

// Registration and mode entry on a fresh process: what needs the driver and
// fonts registered, what misuse reports, and how the backend's hooks are
// called. One test, so that it always sees the power-on state.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/graph/display.h"
#include "platform/graph/graph.h"

namespace {

using namespace graph;

TEST(GraphRegistration, DriverAndFontsMustBeRegisteredAndBackendAgree) {
  int driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  EXPECT_EQ(driver, grFileNotFound) << "no driver registered yet";
  EXPECT_EQ(GraphResult(), grFileNotFound);
  EXPECT_FALSE(GraphicsActive());
  EXPECT_EQ(display::VisiblePixels(), nullptr);
  // Drawing in text mode does nothing.
  SetFillStyle(SolidFill, White);
  Bar(0, 0, 639, 479);
  Line(0, 0, 639, 479);
  OutTextXY(0, 0, "Text");

  EXPECT_TRUE(FontRegistered(DefaultFont));
  EXPECT_FALSE(FontRegistered(SmallFont));
  EXPECT_EQ(RegisterBGIdriver(nullptr), grInvalidDriver);
  EXPECT_EQ(RegisterBGIfont(nullptr), grInvalidFont);
  EXPECT_EQ(GraphResult(), grInvalidFont);
  EXPECT_EQ(RegisterBGIdriver(EgaVgaDriverImage()), VGA);
  EXPECT_EQ(RegisterBGIfont(GothicFontImage()), GothicFont);
  EXPECT_EQ(RegisterBGIfont(SmallFontImage()), SmallFont);
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_TRUE(FontRegistered(SmallFont));
  EXPECT_FALSE(FontRegistered(TriplexFont));
  EXPECT_FALSE(FontRegistered(-1));
  EXPECT_FALSE(FontRegistered(5));

  std::vector<std::pair<int, int>> entered;
  int left = 0;
  bool agree = false;
  display::SetBackend({[&](int w, int h) {
                         entered.push_back({w, h});
                         return agree;
                       },
                       [&] { ++left; },
                       {}});
  driver = Detect;
  InitGraph(driver, mode, "");
  EXPECT_EQ(driver, grNotDetected) << "the backend cannot show the mode";
  agree = true;
  driver = Detect;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHi);
  EXPECT_TRUE(GraphicsActive());

  // A font that was not registered falls back to the default font.
  SetTextStyle(TriplexFont, HorizDir, 4);
  EXPECT_EQ(GraphResult(), grFontNotFound);
  TTextSettings text{};
  GetTextSettings(text);
  EXPECT_EQ(text.Font, DefaultFont);
  EXPECT_EQ(text.CharSize, 4);
  SetTextStyle(SmallFont, HorizDir, 4);
  EXPECT_EQ(GraphResult(), grOk);
  SetTextStyle(5, HorizDir, 4);
  EXPECT_EQ(GraphResult(), grInvalidFontNum);

  SetGraphMode(VGAMed);
  SetGraphMode(7);
  EXPECT_EQ(GraphResult(), grInvalidMode);
  EXPECT_EQ(GetGraphMode(), VGAMed);
  CloseGraph();
  EXPECT_EQ(entered, (std::vector<std::pair<int, int>>{{640, 480}, {640, 480}, {640, 350}}));
  EXPECT_EQ(left, 1);
  EXPECT_FALSE(GraphicsActive());
  SetGraphMode(VGAHi);
  EXPECT_EQ(GraphResult(), grNoInitGraph);

  driver = 3;  // an adapter the program does not drive
  InitGraph(driver, mode, "");
  EXPECT_EQ(driver, grInvalidDriver);
  display::SetBackend({});
}

}  // namespace

// The palette as the display shows it: the standard mapping of entries onto
// colour registers, SetPalette, SetBkColor, the reset at a mode switch, and
// the frame waits that make fades visible.
#include <gtest/gtest.h>

#include "tests/graph/graph_fixture.h"

namespace {

using namespace graph;
using graphtest::GraphTest;

// Goes through the display's resolved colours, so the result reflects both the entry's register
// and that register's value, as 0xRRGGBB.
std::uint32_t Shown(int entry) {
  return display::VisibleColours()[static_cast<std::size_t>(entry)];
}

TEST_F(GraphTest, DefaultPaletteShowsTheSixteenStandardColours) {
  const std::array<std::uint32_t, 16> expected{
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  EXPECT_EQ(display::VisibleColours(), expected);
}

TEST_F(GraphTest, EntrySixShowsItsRegisterOnlyAfterSetPalette) {
  SetRGBPalette(6, 40, 30, 0);
  EXPECT_EQ(Shown(6), 0xAA5500u) << "entry 6 still shows the brown register 20";
  SetPalette(6, 6);
  // Six-bit components are widened to eight: 40 becomes 0xA2 and 30 becomes 0x79, while 63 reaches
  // 0xFF.
  EXPECT_EQ(Shown(6), 0xA27900u);
  // Entries 1 to 5 and 7 show their own registers from the start.
  SetRGBPalette(3, 63, 30, 30);
  EXPECT_EQ(Shown(3), 0xFF7979u);
  // Entries 8 to 15 point at registers 56 to 63.
  SetRGBPalette(14, 63, 63, 18);
  EXPECT_EQ(Shown(14), 0xFFFF55u);
  SetRGBPalette(62, 63, 63, 18);
  EXPECT_EQ(Shown(14), 0xFFFF49u);
}

TEST_F(GraphTest, ModeSwitchResetsPaletteSettingsAndPages) {
  // Entry 6 must leave register 20 and register 1 must change value, so that the checks after the
  // switch cover the mapping and the registers separately.
  SetPalette(6, 6);
  SetRGBPalette(6, 10, 10, 10);
  SetRGBPalette(1, 63, 0, 0);
  SetColor(4);
  SetViewPort(10, 10, 100, 100, ClipOn);
  // Relative to the viewport at (10, 10), so the pixel lands at (15, 15) on the screen, where it
  // is looked for after the switch.
  PutPixel(5, 5, 9);
  SetGraphMode(VGAMed);
  ASSERT_EQ(GraphResult(), grOk);
  EXPECT_EQ(GetMaxY(), 349);
  EXPECT_EQ(Shown(6), 0xAA5500u);
  EXPECT_EQ(Shown(1), 0x0000AAu);
  EXPECT_EQ(GetColor(), 15);
  TViewPortSettings view{};
  GetViewSettings(view);
  EXPECT_EQ(view.X2, 639);
  EXPECT_EQ(view.Y2, 349);
  EXPECT_EQ(GetPixel(15, 15), 0);
  SetGraphMode(VGAHi);
  EXPECT_EQ(GetMaxY(), 479);
  EXPECT_EQ(display::Height(), 480);
}

TEST_F(GraphTest, BackgroundColourIsEntryZeroShowingAnotherEntry) {
  SetBkColor(Blue);
  EXPECT_EQ(Shown(0), 0x0000AAu);
  EXPECT_EQ(GetBkColor(), Blue);
  SetBkColor(Yellow);  // entry 14 points at register 62
  EXPECT_EQ(Shown(0), 0xFFFF55u);
  SetBkColor(Black);
  EXPECT_EQ(Shown(0), 0x000000u);
}

// The arguments lie just outside the ranges: entries run from 0 to 15, registers from 0 to 63.
TEST_F(GraphTest, BadPaletteArgumentsChangeNothing) {
  const auto before = display::VisibleColours();
  SetPalette(16, 3);
  EXPECT_EQ(GraphResult(), grError);
  SetPalette(2, 64);
  EXPECT_EQ(GraphResult(), grError);
  SetRGBPalette(-1, 0, 0, 0);
  EXPECT_EQ(GraphResult(), grError);
  SetBkColor(16);
  EXPECT_EQ(GraphResult(), grError);
  EXPECT_EQ(display::VisibleColours(), before);
}

class FrameCounting : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    display::SetBackend({[](int, int) { return true; }, [] {},
                         [this] {
                           // Counts one wait, then reports the frame as shown; after that each
                           // register can change once more without waiting.
                           ++frames;
                           display::FramePresented();
                         }});
  }
  int frames = 0;
};

TEST_F(FrameCounting, RegisterChangedAgainWaitsForTheFrame) {
  SetRGBPalette(1, 0, 0, 20);
  SetRGBPalette(2, 0, 20, 0);
  EXPECT_EQ(frames, 0) << "different registers share a frame";
  SetRGBPalette(1, 0, 0, 21);
  EXPECT_EQ(frames, 1);
  // The change to 21 came after the counted frame and is still unshown; without this call the next
  // one would wait.
  display::FramePresented();
  SetRGBPalette(1, 0, 0, 22);
  EXPECT_EQ(frames, 1) << "the last change was shown already";
  SetRGBPalette(1, 0, 0, 22);
  SetRGBPalette(1, 0, 0, 22);
  EXPECT_EQ(frames, 1) << "an unchanged value shows nothing new";
  SetPalette(6, 6);
  SetPalette(6, 20);
  EXPECT_EQ(frames, 2) << "remapping an entry counts as a change too";
}

// The first loop waits at each of its 44 steps but the first: 43 frames. The second changes
// register 3 again at each of 21 steps: 21 frames. In the third, 63 repeats the values held and 62
// follows a shown frame, so only 61 down to 40 wait: 22 frames. That makes 86, or 1.43 seconds.
TEST_F(FrameCounting, BoardFadeTakesAboutOneAndAHalfSecondsAtSixtyFrames) {
  for (int v = 20; v <= 63; ++v) {
    SetRGBPalette(1, 0, 0, v);
    SetRGBPalette(2, 0, v, 0);
    SetRGBPalette(3, v, 0, 0);
    SetRGBPalette(4, v, 0, 0);
    SetRGBPalette(5, 0, v, v);
  }
  for (int v = 10; v <= 30; ++v) SetRGBPalette(3, 63, v, v);
  for (int v = 63; v >= 40; --v) {
    SetRGBPalette(4, v, 0, 0);
    SetRGBPalette(2, 0, v, 0);
    SetRGBPalette(1, 0, 0, v);
  }
  EXPECT_NEAR(frames / 60.0, 1.5, 0.1);
}

}  // namespace

// The mouse unit on the headless machine: detection, the button filtering
// and the latch, show and hide nesting, confinement, and the pointer drawn
// with the shape's masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/graph/display.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/mouse/mouse.h"

namespace {

using mouse::MouseLatch;

class MouseTest : public testing::Test {
 protected:
  void TearDown() override { host::Shutdown(); }
};

struct TReading {
  std::int16_t x = -1, y = -1, buttons = -1;
  bool operator==(const TReading&) const = default;
  friend void PrintTo(const TReading& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.buttons << ")";
  }
};

TReading Read() {
  TReading r;
  mouse::ReadMouse(r.x, r.y, r.buttons);
  return r;
}

// Runs `body` on a headless machine with the script, after MouseInit.
void WithMouse(const std::string& script, const std::function<void()>& body) {
  host::RunHeadless(script, [&] {
    mouse::MouseInit();
    body();
    return 0;
  });
}

TEST_F(MouseTest, ChordsAndTheMiddleButtonReadAsNone) {
  std::vector<std::int16_t> buttons;
  // MouseInit polls at 1 ms, the reads follow one a millisecond from 2 ms.
  WithMouse(
      "wait 2\ndown left\nwait 2\ndown right\nwait 2\nup left\nwait 2\nup right\ndown middle\n",
      [&] {
        for (int i = 0; i < 8; ++i) buttons.push_back(Read().buttons);
      });
  // Left, both, the right alone once the left came up, the middle.
  EXPECT_EQ(buttons, (std::vector<std::int16_t>{1, 1, 0, 0, 2, 2, 0, 0}));
}

// A tap whose press and release come between two reads is still a click.
TEST_F(MouseTest, AQuickTapIsReadAsDownOnce) {
  std::vector<std::int16_t> buttons;
  WithMouse("wait 2\ndown right\nup right\n", [&] {
    for (int i = 0; i < 3; ++i) buttons.push_back(Read().buttons);
  });
  EXPECT_EQ(buttons, (std::vector<std::int16_t>{2, 0, 0}));
}

TEST_F(MouseTest, ShowMouseLatchesRawButtonsOnlyWhenTheLatchIsClear) {
  std::vector<int> latch;
  WithMouse("down middle\n", [&] {
    Read();  // the middle button reads as none and clears the latch
    latch.push_back(MouseLatch);
    mouse::ShowMouse();
    latch.push_back(MouseLatch);  // raw 4
    MouseLatch = 2;
    mouse::ShowMouse();
    latch.push_back(MouseLatch);  // kept
  });
  EXPECT_EQ(latch, (std::vector<int>{0, 4, 2}));
}

TEST_F(MouseTest, MouseInitLatchesAButtonHeldAtStart) {
  int latch = -1;
  host::RunHeadless("down left\ndown right\n", [&] {
    host::PollInput(host::TPoll::kChecking);
    mouse::MouseInit();
    latch = MouseLatch;
    return 0;
  });
  EXPECT_EQ(latch, 3);
  EXPECT_TRUE(mouse::MousePresent());
}

TEST_F(MouseTest, WithoutADriverNothingHappens) {
  host::THeadlessConfig config;
  config.mouse = false;
  config.script = "down left\n";
  TReading reading;
  int latch = -1;
  host::RunHeadless(config, [&] {
    mouse::MouseInit();
    mouse::ShowMouse();
    latch = MouseLatch;
    reading = Read();
    return 0;
  });
  EXPECT_FALSE(mouse::MousePresent());
  EXPECT_EQ(latch, 0);
  EXPECT_EQ(reading, TReading{});  // the outputs are untouched
}

TEST_F(MouseTest, BeforeMouseInitTheUnitDoesNothing) {
  TReading reading;
  host::RunHeadless("down left\n", [&] {
    reading = Read();
    return 0;
  });
  EXPECT_EQ(reading, TReading{});
  EXPECT_FALSE(mouse::MousePresent());
}

TEST_F(MouseTest, ConfinementAndSetMousePos) {
  std::vector<TReading> r;
  // MouseInit polls at 1 ms; the reads from 2 ms on meet one move each.
  WithMouse("wait 3\nmove 600 300\nwait 1\nmove 700 500\nwait 1\nmove 5 5\n", [&] {
    r.push_back(Read());  // (320, 240) after the reset, before the move
    mouse::SetMouseWindow(0, 0, 490, 480);
    r.push_back(Read());                       // 600 confined to 490
    r.push_back(Read());                       // (700, 500): 490, and 479 at the screen's edge
    mouse::SetMouseWindow(490, 470, 100, 20);  // bounds in either order
    r.push_back(Read());                       // (5, 5) confined to (100, 20)
    mouse::SetMousePos(50, 470);
    r.push_back(Read());
    mouse::SetMouseWindow(0, 0, 639, 479);
    mouse::SetMousePos(50, 470);
    r.push_back(Read());
  });
  EXPECT_EQ(
      r,
      (std::vector<TReading>{
          {320, 240, 0}, {490, 300, 0}, {490, 479, 0}, {100, 20, 0}, {100, 470, 0}, {50, 470, 0}}));
}

// The screen as colour indices, as the display would show it.
std::vector<std::uint8_t> ScreenIndices(bool with_pointer) {
  host::TScreenImage image = host::CaptureScreen(with_pointer);
  std::array<std::uint32_t, 16> colours = graph::display::VisibleColours();
  std::vector<std::uint8_t> indices;
  for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
    std::uint32_t c = (image.rgb[i] << 16) | (image.rgb[i + 1] << 8) | image.rgb[i + 2];
    auto index = std::find(colours.begin(), colours.end(), c) - colours.begin();
    indices.push_back(static_cast<std::uint8_t>(index));
  }
  return indices;
}

void EnterGraphicsOnStripes() {
  graph::RegisterBGIdriver(graph::EgaVgaDriverImage());
  int driver = graph::Detect, mode = graph::VGAHi;
  graph::InitGraph(driver, mode, "");
  ASSERT_EQ(graph::GraphResult(), graph::grOk);
  // Columns of every colour, so that AND and XOR show on each bit of an index.
  for (int x = 0; x < 640; ++x) {
    graph::SetColor(x % 16);
    graph::Line(x, 0, x, 479);
  }
}

// (screen AND mask) XOR cursor, with the masks of the game's hand.
TEST_F(MouseTest, TheHandIsDrawnWithItsMasksAtItsHotSpot) {
  constexpr std::uint16_t kScreen[16] = {0xFDFF, 0xF07F, 0xE03F, 0xE03F, 0xE01F, 0xE00F,
                                         0x200F, 0x000F, 0x000F, 0x000F, 0x000F, 0x000F,
                                         0x000F, 0x801F, 0xC01F, 0xE03F};
  constexpr std::uint16_t kCursor[16] = {0x0000, 0x0200, 0x0A80, 0x0A80, 0x0A80, 0x0AA0,
                                         0x0AA0, 0x4AA0, 0x6AA0, 0x6FA0, 0x6FE0, 0x6FE0,
                                         0x7FE0, 0x3FC0, 0x1FC0, 0x0000};
  std::vector<std::uint8_t> plain, drawn;
  WithMouse("move 203 101\n", [&] {
    EnterGraphicsOnStripes();
    mouse::SetMouseCursor(3);
    mouse::SetMouseCursor(0);  // neither 0 nor 5 changes the shape
    mouse::SetMouseCursor(5);
    mouse::ShowMouse();
    plain = ScreenIndices(false);
    drawn = ScreenIndices(true);
  });
  ASSERT_EQ(drawn.size(), 640u * 480u);
  int differences = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      std::size_t at = static_cast<std::size_t>(y) * 640 + x;
      int row = y - (101 - 8), col = x - (203 - 6);
      std::uint8_t expected = plain[at];
      if (row >= 0 && row < 16 && col >= 0 && col < 16) {
        unsigned bit = 0x8000u >> col;
        expected = static_cast<std::uint8_t>((expected & ((kScreen[row] & bit) ? 15 : 0)) ^
                                             ((kCursor[row] & bit) ? 15 : 0));
      }
      differences += drawn[at] != expected;
    }
  }
  EXPECT_EQ(differences, 0);
  EXPECT_NE(plain, drawn);
}

TEST_F(MouseTest, ShowAndHideNest) {
  std::vector<bool> shown;
  WithMouse("", [&] {
    EnterGraphicsOnStripes();
    auto visible = [&] { shown.push_back(ScreenIndices(true) != ScreenIndices(false)); };
    visible();  // hidden after the reset
    mouse::ShowMouse();
    visible();
    mouse::HideMouse();
    mouse::HideMouse();
    mouse::ShowMouse();
    visible();  // one hide still open
    mouse::ShowMouse();
    visible();
    mouse::ShowMouse();  // a show too many does not bank a later hide
    mouse::HideMouse();
    visible();
  });
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false}));
}

// The hand at (320, 240) covers 314..329 x 232..247 (hot spot 6, 8).
TEST_F(MouseTest, HideMouseOverHidesOnlyAPointerShownOverTheRectangle) {
  struct Case {
    int x1, y1, x2, y2;
    bool shown, hides;
  } cases[] = {
      {329, 247, 340, 260, true, true},   // its bottom right pixel
      {300, 200, 314, 232, true, true},   // its top left pixel
      {330, 232, 340, 247, true, false},  // beside it on the right
      {300, 200, 313, 300, true, false},  // beside it on the left
      {300, 248, 400, 260, true, false},  // below it
      {0, 0, 639, 479, false, false},     // hidden already: no hide to undo
  };
  for (const Case& c : cases) {
    std::vector<bool> visible;
    WithMouse("", [&] {
      EnterGraphicsOnStripes();
      mouse::SetMouseCursor(3);
      if (c.shown) mouse::ShowMouse();
      auto seen = [&] { visible.push_back(ScreenIndices(true) != ScreenIndices(false)); };
      const bool hidden = mouse::HideMouseOver(c.x1, c.y1, c.x2, c.y2);
      EXPECT_EQ(hidden, c.hides) << c.x1 << "," << c.y1;
      seen();
      mouse::ShowMouseAfter(hidden);
      seen();
      mouse::ShowMouse();  // the hides and shows stayed balanced
      seen();
    });
    const bool during = c.shown && !c.hides;
    EXPECT_EQ(visible, (std::vector<bool>{during, c.shown, true})) << c.x1 << "," << c.y1;
  }
}

// The latch runs after every update, hidden or not: a tap that comes at the
// poll of the second update (MouseInit polls at 1 ms, the show at 2) is
// seen there, once.
TEST_F(MouseTest, ShowMouseAfterLatchesATapWhetherOrNotThePointerWasHidden) {
  for (int x1 : {0, 400}) {  // over the pointer at (320, 240), and beside it
    std::vector<int> latch;
    WithMouse("wait 4\ndown left\nup left\n", [&] {
      mouse::ShowMouse();
      for (int i = 0; i < 3; ++i) {
        MouseLatch = 0;
        mouse::ShowMouseAfter(mouse::HideMouseOver(x1, 0, 639, 479));
        latch.push_back(MouseLatch);
      }
    });
    EXPECT_EQ(latch, (std::vector<int>{0, 1, 0})) << x1;
  }
}

TEST_F(MouseTest, APointerOverTheScreensEdgeIsCut) {
  for (const char* script : {"move 0 0\n", "move 639 479\n"}) {
    std::vector<std::uint8_t> plain, drawn;
    WithMouse(script, [&] {
      EnterGraphicsOnStripes();
      mouse::SetMouseCursor(3);  // the hot spot (6, 8) puts part of it off the screen at (0, 0)
      mouse::ShowMouse();
      plain = ScreenIndices(false);
      drawn = ScreenIndices(true);
    });
    EXPECT_NE(plain, drawn) << script;
  }
}

}  // namespace

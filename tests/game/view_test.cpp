// The board screen's side of the view seam, as the game installs it: what
// the rules and the search hand to the hooks is drawn where the player
// looks for it, sounds only with the sound on, and a question takes its
// answer from the JA and NEIN buttons.
#include "game/core/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/core/state.h"
#include "game/core/tileset.h"
#include "platform/graph/display.h"
#include "platform/graph/graph.h"
#include "tests/game/game_fixture.h"
#include "tests/game/play_fixture.h"
#include "tests/support/test_support.h"

namespace lexikulo {
namespace {
using testing::EntryColour;
using testing::PixelAt;
using testing::SoundLog;
using testing::Tones;

class ScreenView : public ::testing::Test {
 protected:
  void Start(const std::string& script = "") {
    std::filesystem::remove(SoundLog());
    host::THeadlessConfig config;
    config.script = script;
    config.sound_log = SoundLog().string();
    testing::FreshMachine(config);
    testing::EnterGraphics();
    testing::EmptyBoard();
  }
  void TearDown() override { host::Shutdown(); }
};

TEST_F(ScreenView, TheMoveValueBarStandsAtItsHeight) {
  Start();
  View().MarkBarForRedraw(1);
  View().DrawBar(1, 72);
  EXPECT_EQ(PixelAt(573, 382 - 70), EntryColour(1));
  EXPECT_NE(PixelAt(573, 382 - 74), EntryColour(1));
  EXPECT_EQ(PixelAt(571, 179), EntryColour(1));  // the frame, drawn afresh
}

// A thinking bar drawn the plain way: an update fills the rows between its
// old top and its new one (two more: the grown bar's old highlight row, the
// shrunk bar's frame edges), then draws its light left edge and highlight
// row and its dark bottom and right edge from the new top down.
struct TPlainBar {
  int colour, x1;
  int top = 383;  // not drawn since it was marked

  void Fill(int y1, int y2, int fill) const {
    graph::SetFillStyle(graph::SolidFill, fill);
    graph::Bar(x1, y1, x1 + 5, y2);
  }
  void Update(int value) {
    value = std::clamp(value, 0, 200);
    const int x2 = x1 + 5, t = 382 - value;
    graph::SetLineStyle(graph::SolidLn, 0, graph::NormWidth);
    if (top == 383) {
      Fill(179, 382, 0);
      graph::SetColor(colour);
      graph::Rectangle(x1, 179, x2, 382);
      top = 382;
    }
    if (top > t) {
      top = std::min(top + 2, 382);
      Fill(top, t, colour);
    } else {
      top -= 2;
      Fill(top, t, 0);
      graph::SetColor(colour);
      graph::Line(x1, top, x1, t);
      graph::Line(x2, top, x2, t);
    }
    graph::SetColor(colour >= 8 ? 15 : colour + 8);
    graph::Line(x1, t, x1, 382);
    if (value > 1) graph::Line(x1, t + 1, x2, t + 1);
    graph::SetColor(8);
    graph::Line(x1, 382, x2, 382);
    graph::Line(x2, t, x2, 382);
    top = t;
  }
};

// The three bars' columns and rows, with a margin, as the screen shows them.
std::vector<std::uint8_t> BarsArea() {
  std::vector<std::uint8_t> area;
  const std::uint8_t* pixels = graph::display::VisiblePixels();
  for (int y = 170; y <= 390; ++y) {
    area.insert(area.end(), pixels + y * 640 + 545, pixels + y * 640 + 583);
  }
  return area;
}

// The bars the search draws, which draw only what their updates change and
// only when the page is looked at or drawn on, look as the plain bars
// whenever the page is looked at: after every update, or after several
// that are then drawn at once. The same seeded sequence of updates (steps
// up and down, jumps, marks for a fresh frame, also of a bar that is not
// updated next, other drawing over the bars, a viewport that clips them)
// runs with each.
TEST_F(ScreenView, TheBarsLookAsDrawnThePlainWay) {
  const int colours[] = {2, 2, 2, 14, 1};
  std::vector<std::vector<std::uint8_t>> shown;
  for (bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "drawn the plain way" : "as the search draws");
    Start();
    TPlainBar plainBars[16] = {};
    for (int c : {14, 2, 1}) plainBars[c] = TPlainBar{c, c == 14 ? 551 : c == 2 ? 561 : 571};
    std::mt19937 random(19);
    int value[16] = {};
    std::size_t looks = 0;
    for (int step = 0; step < 3000; ++step) {
      int colour = colours[random() % 5];
      const unsigned kind = random() % 100;
      if (kind < 2) {  // then an update of any bar
        View().MarkBarForRedraw(colour);
        plainBars[colour].top = 383;
        colour = colours[random() % 5];
      } else if (kind < 6) {  // across a bar's edge or body, often its lowest rows
        const int x = 548 + static_cast<int>(random() % 30);
        const int y = static_cast<int>(random() % 2 ? 372 + random() % 12 : 175 + random() % 210);
        graph::SetFillStyle(graph::SolidFill, 4);
        graph::Bar(x, y, x + 2, y + 12);
      } else if (kind < 8) {  // the lower rows of the screen clipped away, or not
        graph::SetViewPort(0, 0, 639, random() % 2 ? 479 : 300, graph::ClipOn);
      } else if (kind < 14) {
        value[colour] = static_cast<int>(random() % 230) - 10;
      } else if (kind < 20) {  // the lowest rows
        value[colour] = static_cast<int>(random() % 4);
      } else {
        value[colour] += static_cast<int>(random() % 9) - 4;
      }
      if (plain) {
        plainBars[colour].Update(value[colour]);
      } else {
        View().DrawBar(colour, value[colour]);
      }
      // In the second half most updates go unseen, often several in a row.
      if (step >= 1500 && random() % 6 != 0) continue;
      if (!plain) {
        shown.push_back(BarsArea());
      } else if (BarsArea() != shown[looks]) {
        FAIL() << "update " << step << ": bar " << colour << " at " << value[colour];
      }
      ++looks;
    }
    host::Shutdown();
  }
  // Not the picture of a bar that stands still.
  EXPECT_NE(shown[1000], shown[1600]);
}

// An update waits for the next look at the page or drawing on it, and is
// drawn before either: a read sees it, a drawing over it covers it.
TEST_F(ScreenView, ABarUpdateIsDrawnBeforeTheNextReadOrDrawing) {
  Start();
  View().DrawBar(2, 50);  // the bar's top at row 332
  EXPECT_EQ(graph::GetPixel(563, 342), 2);
  EXPECT_EQ(graph::GetPixel(563, 322), 0);
  View().DrawBar(2, 100);
  graph::SetFillStyle(graph::SolidFill, 4);
  graph::Bar(561, 300, 566, 310);
  EXPECT_EQ(PixelAt(563, 305), EntryColour(4));
  EXPECT_EQ(PixelAt(563, 290), EntryColour(2));
  EXPECT_EQ(PixelAt(563, 315), EntryColour(2));
}

// A bar drawn over at its foot gets its dark bottom row back at the next
// update, also when the update itself reaches down to the row above it.
TEST_F(ScreenView, ABarDrawnOverGetsItsBottomRowBack) {
  Start();
  const struct { int before, after; } cases[] = {{3, 10}, {5, 2}, {5, 1}, {40, 0}, {100, 150}};
  for (const auto& c : cases) {
    View().DrawBar(2, c.before);
    graph::SetFillStyle(graph::SolidFill, 4);
    graph::Bar(561, 378, 566, 382);
    View().DrawBar(2, c.after);
    for (int x = 561; x <= 566; ++x) {
      EXPECT_EQ(PixelAt(x, 382), EntryColour(8)) << c.before << " to " << c.after << ", x " << x;
    }
  }
}

// Slot 5's tile face, and the search's tiles: white for a trial, as laid
// for a move, each emptying its slot.
TEST_F(ScreenView, RackSlotsAndTheSearchsTiles) {
  Start();
  testing::FillRack("BERATEN");
  View().SlotChanged(5);
  EXPECT_EQ(PixelAt(504, 150 + 30 * 5 + 19), EntryColour(14));
  for (bool trial : {true, false}) {
    SCOPED_TRACE(trial ? "trial" : "move");
    View().SlotChanged(5);
    Game.Board[8][8] = TileLetter(Game.Rack[5]);
    View().TileShown(8, 8, 5, trial);
    EXPECT_EQ(PixelAt(28 * 8 + 6, 28 * 8 + 6), EntryColour(trial ? 15 : 14));
    EXPECT_EQ(PixelAt(504, 150 + 30 * 5 + 19), EntryColour(0));
  }
}

TEST_F(ScreenView, TheFanfareSoundsOnlyWithTheSoundOn) {
  Start();
  View().Fanfare();
  EXPECT_EQ(Tones(330), 2);
  EXPECT_EQ(Tones(440), 1);
  Settings.MusicOn = false;
  View().Fanfare();
  EXPECT_EQ(Tones(330), 2);
}

// The message waits for a click; the question then answers as clicked.
TEST_F(ScreenView, AQuestionAnswersAsItIsClicked) {
  Start(
      "wait 1000\nclick 200 467\n"                              // the message
      "wait 1000\nclick 338 467\nwait 1000\nclick 415 467\n");  // JA, then NEIN
  View().Message("\"HUT\" steht nicht im W\x94rterbuch !");
  EXPECT_TRUE(View().Question("\"HUT\" gelten lassen ?"));
  EXPECT_FALSE(View().Question("\"HUT\" gelten lassen ?"));
  EXPECT_EQ(Work.DialogAnswer, 0);
}

}  // namespace
}  // namespace lexikulo

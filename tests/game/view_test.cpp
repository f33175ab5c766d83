// The board screen's side of the view seam, as the game installs it: what
// the rules and the search hand to the hooks is drawn where the player
// looks for it, sounds only with the sound on, and a question takes its
// answer from the JA and NEIN buttons.
#include "game/core/view.h"

#include <gtest/gtest.h>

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

// The three bars' columns and rows, with a margin, as the screen shows them.
std::vector<std::uint8_t> BarsArea() {
  std::vector<std::uint8_t> area;
  const std::uint8_t* pixels = graph::display::VisiblePixels();
  for (int y = 170; y <= 390; ++y) {
    area.insert(area.end(), pixels + y * 640 + 545, pixels + y * 640 + 583);
  }
  return area;
}

// A bar drawn only where it changed since its last update must look as one
// drawn as if anything could have been drawn meanwhile. The same seeded
// sequence of updates (steps up and down, jumps, marks for a fresh frame,
// other drawing over the bars, a viewport that clips them) runs twice; in
// the second run every update follows a drawing that changes no pixel, so
// each one draws in full, as the bars always did before they drew less.
TEST_F(ScreenView, ABarDrawsOnlyWhatChangedAsInFull) {
  const int colours[] = {2, 2, 2, 14, 1};
  std::vector<std::vector<std::uint8_t>> shown;
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "every update in full" : "as the search draws");
    Start();
    std::mt19937 random(19);
    int value[16] = {};
    for (int step = 0; step < 3000; ++step) {
      const int colour = colours[random() % 5];
      const unsigned kind = random() % 100;
      if (kind < 2) {
        View().MarkBarForRedraw(colour);
      } else if (kind < 4) {
        const int x = 548 + static_cast<int>(random() % 30),
                  y = 175 + static_cast<int>(random() % 210);
        graph::SetFillStyle(graph::SolidFill, 4);
        graph::Bar(x, y, x + 2, y + 12);  // across a bar's edge or body
      } else if (kind < 6) {              // the lower rows of the screen clipped away, or not
        graph::SetViewPort(0, 0, 639, random() % 2 ? 479 : 300, graph::ClipOn);
      } else if (kind < 12) {
        value[colour] = static_cast<int>(random() % 230) - 10;
      } else {
        value[colour] += static_cast<int>(random() % 9) - 4;
      }
      if (full) graph::PutPixel(0, 0, graph::GetPixel(0, 0));
      View().DrawBar(colour, value[colour]);
      if (!full) {
        shown.push_back(BarsArea());
      } else if (BarsArea() != shown[static_cast<std::size_t>(step)]) {
        FAIL() << "update " << step << ": bar " << colour << " at " << value[colour];
      }
    }
    host::Shutdown();
  }
  // Not the picture of a bar that stands still.
  EXPECT_NE(shown[1000], shown[2000]);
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

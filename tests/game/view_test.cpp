// The board screen's side of the view seam, as the game installs it: what
// the rules and the search hand to the hooks is drawn where the player
// looks for it, sounds only with the sound on, and a question takes its
// answer from the JA and NEIN buttons.
#include "game/core/view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/core/state.h"
#include "game/core/tileset.h"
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

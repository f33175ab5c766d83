// The credits: the roll in the two-page mode, its early end on a key or a
// click, and the 640 x 480 screen, colours and right-hand panel it leaves.
#include "game/ui/credits.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/rack.h"
#include "game/core/state.h"
#include "game/storage/palettefile.h"
#include "game/ui/palette.h"
#include "platform/clock/clock.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"
#include "tests/game/game_fixture.h"
#include "tests/game/shot.h"
#include "tests/support/test_support.h"

namespace lexikulo {
namespace {
namespace fs = std::filesystem;
using testing::EntryColour;

// A game in its first turn, with the panel's viewport set as the top menu
// opens it. Returns the virtual time the credits took.
std::uint64_t RunCredits(const std::string& script) {
  testing::FreshMachine(script);
  testing::EnterGraphics();
  Game.PlayerCount = 2;
  Game.PlayerNames[1].Assign("ANNA");
  Game.PlayerNames[2].Assign("COMPUTER");
  NewGameState(7);
  for (int s = 1; s <= kRackSlots; ++s) DrawTile(s);
  mouse::SetMouseWindow(0, 0, 490, 480);
  graph::SetViewPort(0, 0, 490, graph::GetMaxY(), graph::ClipOn);
  const auto start = timing::Milliseconds();
  CreditsScreen();
  return timing::Milliseconds() - start;
}

void ExpectBoardScreenBack() {
  EXPECT_EQ(graph::GetGraphMode(), graph::VGAHi);
  EXPECT_EQ(graph::GetMaxY(), 479);
  graph::TViewPortSettings view;
  graph::GetViewSettings(view);
  EXPECT_EQ(view.X1, 0);
  EXPECT_EQ(view.X2, 490);
  EXPECT_EQ(view.Y2, 479);
  for (int i : {0, 1, 2, 3, 4, 5, 7}) {
    const TRGB c = CurrentPalette[i];
    const auto eight = [](std::uint8_t v) {
      return static_cast<std::uint32_t>((v << 2) | (v >> 4));
    };
    EXPECT_EQ(EntryColour(i), (eight(c.R) << 16) | (eight(c.G) << 8) | eight(c.B)) << i;
  }
  // "WEITER" and the rack's tiles in yellow, the player's name in green.
  EXPECT_GT(testing::ScreenNow().Count(501, 401, 579, 419, EntryColour(14)), 600);
  EXPECT_GT(testing::ScreenNow().Count(501, 181, 519, 201, EntryColour(14)), 150);
  EXPECT_GT(testing::ScreenNow().Count(501, 441, 579, 459, EntryColour(10)), 600);
  EXPECT_GT(testing::ScreenNow().Count(510, 470, 639, 479, EntryColour(14)), 40);  // "Niveau 150"
}

class Credits : public testing::FilesTest {};

TEST_F(Credits, TheLinesFitTheirRoom) {
  testing::FreshMachine();
  testing::EnterGraphics();
  ASSERT_EQ(CreditLines().size(), 12u);
  EXPECT_EQ(CreditLines()[8].Text, "künstlerische Unterstützung"_cp437);
  for (const TCreditLine& line : CreditLines()) {
    EXPECT_LE(line.Text.size(), 30u) << line.Text;
    graph::SetTextStyle(line.Font, graph::HorizDir, line.Size);
    EXPECT_LT(graph::TextWidth(line.Text), 640) << line.Text;
  }
}

TEST_F(Credits, RollToTheEndAndStand) {
  const std::uint64_t full = RunCredits("wait 3000\nshot roll.png\n");
  // The roll, then the last lines stand for a second.
  EXPECT_GT(full, 5000u);
  const testing::TShot roll = testing::ReadShot("roll.png");
  ASSERT_EQ(roll.width, 640);
  ASSERT_EQ(roll.height, 350);
  // The lines stand apart: between them lie bands of rows without text, so
  // no line leaves a trail behind as it rises (a trail is dotted: every
  // other row).
  std::vector<int> ink(static_cast<std::size_t>(roll.height));
  for (int y = 0; y < roll.height; ++y)
    for (int x = 0; x < roll.width; ++x) ink[y] += roll.At(x, y) == EntryColour(14);
  int first = 0, last = roll.height - 1, clearPairs = 0;
  while (first < last && ink[first] == 0) ++first;
  while (last > first && ink[last] == 0) --last;
  for (int y = first; y < last; ++y) clearPairs += ink[y] == 0 && ink[y + 1] == 0;
  EXPECT_GT(last - first, 150);
  EXPECT_GT(clearPairs, 20);
  ExpectBoardScreenBack();
}

TEST_F(Credits, AKeyOrAClickEndsThemAtOnce) {
  for (const char* input : {"key x", "click 100 100", "click 100 100 right"}) {
    const std::uint64_t took = RunCredits(std::string("wait 1500\n") + input + "\n");
    EXPECT_LT(took, 1700u) << input;  // no final pause
    ExpectBoardScreenBack();
  }
}

TEST_F(Credits, TheColourFileReplacesTheColoursAtTheEnd) {
  TPalette file = GamePalette;
  file[1] = {10, 20, 30};
  file[14] = {0, 63, 0};
  const TPaletteImage image = SerializePalette(file);
  testsupport::WriteBytes("lexikulo.cfg", {image.begin(), image.end()});
  RunCredits("wait 500\nkey x\n");
  EXPECT_EQ(CurrentPalette, file);
  EXPECT_EQ(EntryColour(14), 0x00FF00u);  // an edited entry shows its own register
  ExpectBoardScreenBack();
}

}  // namespace
}  // namespace lexikulo

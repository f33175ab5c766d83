// The menu bars, the panel runner and the level dialog on the headless
// machine. The bars are opened as the turn sequence opens them, once the
// script has put the pointer on a strip; what they show while they run is
// read from the script's screen shots.
#include "game/ui/menus.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/random.h"
#include "game/core/startup.h"
#include "game/core/state.h"
#include "game/core/tileset.h"
#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"
#include "tests/game/game_fixture.h"
#include "tests/game/shot.h"

namespace lexikulo {
namespace {
using testing::EntryColour;
using testing::PixelAt;
using testing::ReadShot;
using testing::TShot;

constexpr int kTopY = 10, kBottomY = 460;  // pointer rows on the two bars

// The board of a game between ANNA and BOB; the script starts once it is
// drawn.
void StartGame(const std::string& script) {
  testing::FreshMachine("wait 500\n" + script);
  testing::EnterGraphics();
  Game.PlayerCount = 2;
  Game.PlayerNames[1].Assign("ANNA");
  Game.PlayerNames[2].Assign("BOB");
  mouse::MouseLatch = 2;  // as after a skipped title: the colours at once
  SetUpBoard();
}

// What the turn sequence does while it waits for a click: read the pointer
// until it is on a strip, and run that strip's bar.
void OpenBarWhenOnStrip() {
  do ReadMouseState();
  while (!OpenMenuOnStrip(Work.MouseX, Work.MouseY));
}

std::string Line(const std::string& command, int x, int y) {
  return command + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

int BarTop(int pointerY) {
  return pointerY < 28 ? 1 : 450;
}

int BarBottom(int pointerY) {
  return pointerY < 28 ? 21 : 469;
}

// The item with a yellow face; -1 for none, -2 for more than one.
int HighlightedItem(const TShot& shot, int pointerY) {
  int found = -1;
  for (int item = 0; item < 4; ++item) {
    const int x1 = 20 + 100 * item;
    const int yellow =
        shot.Count(x1 + 2, BarTop(pointerY) + 2, x1 + 78, BarBottom(pointerY) - 2, EntryColour(14));
    if (yellow > 300) found = found == -1 ? item : -2;
  }
  return found;
}

// A pressed item is drawn sunken, with a light bottom edge.
bool ItemSunken(const TShot& shot, int item, int pointerY) {
  return shot.At(20 + 100 * item + 40, BarBottom(pointerY)) == EntryColour(15);
}

void ExpectLegendAndFrame() {
  EXPECT_EQ(PixelAt(38, 10), EntryColour(3));
  EXPECT_EQ(PixelAt(234, 10), EntryColour(4));
  EXPECT_EQ(PixelAt(38, 466), EntryColour(5));
  EXPECT_EQ(PixelAt(234, 466), EntryColour(1));
  EXPECT_EQ(PixelAt(200, 26), EntryColour(15));
  EXPECT_EQ(PixelAt(200, 450), EntryColour(8));
}

TEST(MenuStrips, OpenLeftOfX400Only) {
  const struct {
    int x, y;
    TMenuStrip strip;
  } cases[] = {
      {0, 0, TMenuStrip::kTop},        {399, 27, TMenuStrip::kTop},
      {400, 10, TMenuStrip::kNone},    {200, 28, TMenuStrip::kNone},
      {200, 448, TMenuStrip::kNone},   {200, 449, TMenuStrip::kBottom},
      {399, 479, TMenuStrip::kBottom}, {400, 460, TMenuStrip::kNone},
      {200, 200, TMenuStrip::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(MenuStripAt(c.x, c.y), c.strip) << c.x << "," << c.y;
}

TEST(MenuBars, OpenWithTheItemOfTheBandUnderThePointer) {
  const std::pair<int, int> edges[] = {{0, 0},   {110, 0}, {111, 1}, {210, 1},
                                       {211, 2}, {310, 2}, {311, 3}, {399, 3}};
  for (int y : {kTopY, kBottomY}) {
    for (auto [x, item] : edges) {
      StartGame(Line("move", x, y) + "wait 100\nshot bar.png\nmove 250 200\n");
      OpenBarWhenOnStrip();
      EXPECT_EQ(HighlightedItem(ReadShot("bar.png"), y), item) << "x " << x << " y " << y;
      ExpectLegendAndFrame();
    }
  }
}

TEST(MenuBars, HighlightFollowsThePointerAndTheBarStaysUpToX400) {
  for (int y : {kTopY, kBottomY}) {
    const int beside = y == kTopY ? 25 : 448;  // off the items, still on the strip
    StartGame(Line("move", 50, y) + "wait 100\nshot m0.png\n" +  //
              Line("move", 150, y) + "wait 50\nshot m1.png\n" +  //
              Line("move", 305, y) + "wait 50\nshot m2.png\n" +  //
              Line("move", 311, y) + "wait 50\nshot m3.png\n" +  //
              Line("move", 312, y) + "wait 50\nshot m4.png\n" +  //
              Line("move", 400, y) + "wait 50\nshot m5.png\n" +  //
              Line("move", 50, beside) + "wait 50\nshot m6.png\n" + Line("move", 401, y));
    OpenBarWhenOnStrip();
    // The third band reaches to 311 before the highlight moves on; beside
    // the items the highlight stays where it was.
    const int expected[] = {0, 1, 2, 2, 3, 3, 3};
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(HighlightedItem(ReadShot("m" + std::to_string(i) + ".png"), y), expected[i])
          << "shot " << i << " y " << y;
    }
    ExpectLegendAndFrame();
  }
}

TEST(TopMenu, ClicksActOnTheItemsOnly) {
  // x = 0 and x = 305 lie beside the items, y = 24 below the bar. After a
  // press, a right click leaves whatever screen the item opened.
  const struct {
    int x, y, pressed;
  } clicks[] = {{0, kTopY, -1},  {305, kTopY, -1}, {250, 24, -1},  {50, kTopY, 0},
                {150, kTopY, 1}, {250, kTopY, 2},  {350, kTopY, 3}};
  for (const auto& c : clicks) {
    const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
    StartGame("move " + at + "\nwait 100\nclick " + at + "\nwait 40\nshot press.png\nwait 600\n" +
              "click " + at + " right\nwait 1500\nmove 250 200\n");
    const auto seed = RandSeed;
    OpenBarWhenOnStrip();
    const TShot shot = ReadShot("press.png");
    for (int item = 0; item < 4; ++item) {
      EXPECT_EQ(ItemSunken(shot, item, kTopY), item == c.pressed) << at << " item " << item;
    }
    // The panels (all but the colours) redraw the board in random order,
    // re-seeding the generator.
    EXPECT_EQ(RandSeed != seed, c.pressed >= 1) << at;
    ExpectLegendAndFrame();
  }
}

TEST(BottomMenu, SoundSwitchChangesItsTextAtOnceAndPushesThePointerUp) {
  const int x = 214;
  StartGame(Line("move", x, kBottomY) + "wait 100\nshot on.png\n" + Line("click", x, kBottomY) +
            "wait 40\nshot off-pressed.png\nwait 700\n" +  //
            Line("move", x, kBottomY) + "wait 100\nshot off.png\n" + Line("click", x, kBottomY) +
            "wait 40\nshot on-pressed.png\nwait 700\n" +  //
            Line("move", x, kBottomY) + "wait 100\nshot on-again.png\nmove 250 200\n");
  OpenBarWhenOnStrip();
  EXPECT_FALSE(Settings.MusicOn);
  ReadMouseState();
  EXPECT_EQ(Work.MouseY, kBottomY - 20);
  OpenBarWhenOnStrip();
  EXPECT_TRUE(Settings.MusicOn);
  OpenBarWhenOnStrip();
  EXPECT_TRUE(Settings.MusicOn);

  const TShot on = ReadShot("on.png"), off = ReadShot("off.png");
  const TShot offPressed = ReadShot("off-pressed.png"), onPressed = ReadShot("on-pressed.png");
  EXPECT_TRUE(ItemSunken(offPressed, 2, kBottomY));
  EXPECT_TRUE(ItemSunken(onPressed, 2, kBottomY));
  EXPECT_FALSE(on.SameAs(off, 222, 452, 298, 467));
  EXPECT_FALSE(offPressed.SameAs(onPressed, 222, 452, 298, 467));
  EXPECT_TRUE(on.SameAs(ReadShot("on-again.png"), 222, 452, 298, 467));
}

// ---- The level dialog, opened from the bottom bar's "Niveau" ----

std::string LevelDialogScript(const std::string& inside) {
  return Line("move", 350, kBottomY) + "wait 100\n" + Line("click", 350, kBottomY) + "wait 600\n" +
         inside + "click 400 400 right\nwait 1500\n";
}

std::string Drag(int x, int toY) {
  return Line("move", x, 350) + "wait 50\ndown left\nwait 50\n" + Line("move", x, toY) +
         "wait 50\nup left\nwait 100\n";
}

void ExpectBoardBackAfterTheDialog() {
  for (int square : {9, 12, 15}) {
    EXPECT_EQ(PixelAt(28 * square + 14, 28 * square + 14),
              EntryColour(PremiumKindOf(square, square)))
        << square;
  }
  ExpectLegendAndFrame();
}

TEST(LevelDialog, SlidersReachBothEnds) {
  const struct {
    int x, toY, complexity, depth;
  } cases[] = {{300, 100, 15, 100}, {300, 470, 0, 100}, {350, 100, 5, 200}, {350, 470, 5, 1}};
  for (const auto& c : cases) {
    StartGame(LevelDialogScript(Drag(c.x, c.toY)));
    OpenBarWhenOnStrip();
    EXPECT_EQ(Settings.Complexity, c.complexity) << c.x << " to " << c.toY;
    EXPECT_EQ(Settings.SearchDepth, c.depth) << c.x << " to " << c.toY;
    ExpectBoardBackAfterTheDialog();
  }
}

TEST(LevelDialog, ShowsLevel350WithBothSlidersAtTheTop) {
  StartGame(LevelDialogScript(Drag(300, 100) + Drag(350, 100) + "shot dialog.png\n"));
  OpenBarWhenOnStrip();
  EXPECT_EQ(Settings.Level(), 350);
  const TShot dialog = ReadShot("dialog.png");
  // Both knobs at the top of their tracks, the default places erased.
  EXPECT_EQ(dialog.At(302, 273), EntryColour(14));
  EXPECT_EQ(dialog.At(352, 273), EntryColour(14));
  EXPECT_EQ(dialog.At(296, 372), EntryColour(0));
  EXPECT_EQ(dialog.At(346, 347), EntryColour(0));

  // The dialog's number and the level line read 350: they look as the
  // number drawn again in their places.
  const TShot after = testing::ScreenNow();
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::Bar(400, 290, 440, 305);
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 5);
  graph::SetColor(14);
  graph::OutTextXY(410, 290, "350");
  DrawLevelLine(350);
  const TShot reference = testing::ScreenNow();
  EXPECT_TRUE(dialog.SameAs(reference, 400, 290, 440, 305));
  EXPECT_TRUE(after.SameAs(reference, 505, 465, 639, 479));
  EXPECT_GT(after.Count(510, 470, 639, 479, EntryColour(14)), 40);
}

TEST(LevelDialog, APressAtTheLastYStartsNoDrag) {
  // 300,350: Complexity 7; 350,351: SearchDepth 93; then a press on the
  // first slider at y 351, where the last drag ended, must leave it at 7.
  StartGame(
      LevelDialogScript("click 300 350\nwait 100\nclick 350 351\nwait 100\n"
                        "click 300 351\nwait 100\n"));
  OpenBarWhenOnStrip();
  EXPECT_EQ(Settings.Complexity, 7);
  EXPECT_EQ(Settings.SearchDepth, 93);
}

TEST(LevelDialog, UsesUpTheRightClickThatClosesIt) {
  // The right button is held for a while: the board must not see it.
  testing::FreshMachine("wait 300\nmove 400 400\ndown right\nwait 1000\nup right\n");
  testing::EnterGraphics();
  LevelDialog();
  ReadMouseState();
  EXPECT_EQ(Work.MouseButtons, 0);
}

// ---- The players item and the panel runner ----

TEST(BottomMenu, PlayersItemRunsTheEntryInThePanelAndAbbruchChangesNothing) {
  StartGame(Line("move", 50, kBottomY) + "wait 100\n" + Line("click", 50, kBottomY) +
            "wait 400\nmove 600 300\nwait 50\nshot panel.png\nclick 60 450\nwait 2000\n"
            "move 600 300\n");
  Game.Board[8][8] = 'Q';
  Game.Committed[8][8] = 1;
  Game.Scores[1] = 30;
  Game.Scores[2] = 40;
  Game.CurrentPlayer = 2;
  const TGameImage before = SerializeGameState(Game);
  OpenBarWhenOnStrip();
  EXPECT_EQ(SerializeGameState(Game), before);

  // While the panel ran, the left half was the dialog's and the right
  // half still showed the rack.
  const TShot panel = ReadShot("panel.png");
  EXPECT_EQ(panel.At(28 * 5 + 14, 28 * 5 + 14), EntryColour(0));
  EXPECT_GT(panel.Count(22, 442, 98, 458, EntryColour(14)), 300);  // "Abbruch"
  EXPECT_GT(panel.Count(501, 181, 519, 201, EntryColour(14)), 150);

  // Afterwards the board is back with its tiles, and the drawing and the
  // pointer have the whole screen again.
  const TShot screen = testing::ScreenNow();
  EXPECT_GT(screen.Count(28 * 8 + 3, 28 * 8 + 3, 28 * 8 + 25, 28 * 8 + 25, EntryColour(14)), 200);
  EXPECT_GE(screen.Count(28 * 8 + 4, 28 * 8 + 4, 28 * 8 + 6, 28 * 8 + 6, EntryColour(0)),
            4);  // a mark of the committed tile
  EXPECT_EQ(screen.At(28 * 1 + 14, 28 * 1 + 14), EntryColour(PremiumKindOf(1, 1)));
  EXPECT_GT(screen.Count(501, 441, 579, 459, EntryColour(10)), 600);  // the player's name
  graph::TViewPortSettings view{};
  graph::GetViewSettings(view);
  EXPECT_EQ(view.X2, 639);
  EXPECT_EQ(view.Y2, 479);
  EXPECT_EQ(Work.MouseX, 600);
  ExpectLegendAndFrame();
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  const struct {
    long numerator, denominator, expected;
  } cases[] = {{15, 30, 0}, {45, 30, 2}, {75, 30, 2}, {44, 30, 1}, {46, 30, 2},
               {3, 2, 2},   {5, 2, 2},   {-3, 2, -2}, {-5, 2, -2}, {600, 4, 150}};
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.numerator, c.denominator), c.expected)
        << c.numerator << "/" << c.denominator;
  }
}

}  // namespace
}  // namespace lexikulo

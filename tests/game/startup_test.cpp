// Start-up, the title, the board set-up and the shutdown, on the headless
// machine in-process and as the built program.
#include "game/core/startup.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/core/rack.h"
#include "game/core/state.h"
#include "game/core/tileset.h"
#include "game/ui/board.h"
#include "game/ui/palette.h"
#include "platform/clock/clock.h"
#include "platform/cp437/cp437.h"
#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"
#include "tests/game/game_fixture.h"
#include "tests/game/shot.h"
#include "tests/support/test_support.h"

namespace lexikulo {
namespace {
using testing::EntryColour;
using testing::PixelAt;

class BoardSetUp : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::FreshMachine();
    testing::EnterGraphics();
    Game.PlayerCount = 2;
    Game.PlayerNames[1].Assign("ANNA");
    Game.PlayerNames[2].Assign("COMPUTER");
    Game.Scores = {0, 7, 9, 0, 0};
  }
};

TEST_F(BoardSetUp, DealsTheRackAndDrawsTheBoard) {
  const auto start = timing::Milliseconds();
  SetUpBoard();
  const auto fade = timing::Milliseconds() - start;
  // The fade's 89 steps are shown one frame each.
  EXPECT_GT(fade, 1300u);
  EXPECT_LT(fade, 1900u);

  EXPECT_EQ(TilesInBag(), 93);
  for (int s = 1; s <= kRackSlots; ++s) EXPECT_EQ(Game.RackFilled[s], 1) << s;
  EXPECT_EQ(Game.Scores[1], 0);
  EXPECT_EQ(Game.Scores[2], 0);
  EXPECT_EQ(Game.CurrentPlayer, 1);
  EXPECT_EQ(CurrentPalette, GamePalette);

  // Squares in their premium colours: triple word, double word, triple and
  // double letter, plain.
  const std::pair<int, int> squares[] = {{1, 1}, {8, 8}, {2, 6}, {4, 1}, {2, 1}};
  for (auto [x, y] : squares) {
    EXPECT_EQ(PixelAt(28 * x + 14, 28 * y + 14), EntryColour(PremiumKindOf(x, y))) << x << "," << y;
    EXPECT_EQ(PixelAt(28 * x, 28 * y + 14), EntryColour(0)) << "outline " << x << "," << y;
  }
  // The frame: light at the top and left, grey at the right and bottom.
  EXPECT_EQ(PixelAt(26, 200), EntryColour(15));
  EXPECT_EQ(PixelAt(450, 200), EntryColour(8));
  // Yellow tiles on the rack, a yellow "WEITER", the level line, the green name.
  EXPECT_GT(testing::ScreenNow().Count(501, 181, 519, 201, EntryColour(14)), 150);
  EXPECT_GT(testing::ScreenNow().Count(501, 401, 579, 419, EntryColour(14)), 600);
  EXPECT_GT(testing::ScreenNow().Count(510, 470, 639, 479, EntryColour(14)), 40);
  EXPECT_GT(testing::ScreenNow().Count(501, 441, 579, 459, EntryColour(10)), 600);
}

TEST(TitleScreen, RightClickSkipsToTheFinalColours) {
  testing::FreshMachine("down right\n");
  testing::EnterGraphics();
  ShowTitle();
  EXPECT_EQ(mouse::MouseLatch, 2);
  const auto start = timing::Milliseconds();
  SetUpBoard();
  EXPECT_LT(timing::Milliseconds() - start, 200u);
  EXPECT_EQ(CurrentPalette, GamePalette);
  EXPECT_EQ(PixelAt(28 * 8 + 14, 28 * 8 + 14), EntryColour(3));
}

TEST(TitleScreen, PlaysItsFadeWithoutAClick) {
  testing::FreshMachine();
  testing::EnterGraphics();
  const auto start = timing::Milliseconds();
  ShowTitle();
  EXPECT_GT(timing::Milliseconds() - start, 1000u);
  EXPECT_EQ(mouse::MouseLatch, 0);
  EXPECT_EQ(PixelAt(320, 170), EntryColour(0));  // cleared again
}

TEST(CloseDown, LeavesTheMarksOfASwitchedOffTube) {
  testing::FreshMachine();
  testing::EnterGraphics();
  SetUpBoard();
  CloseDownAnimation();
  EXPECT_EQ(PixelAt(319, 239 - 100), EntryColour(15));
  EXPECT_EQ(PixelAt(316, 239), EntryColour(15));
  EXPECT_EQ(PixelAt(100, 239), EntryColour(0));
  EXPECT_EQ(PixelAt(28 * 8 + 14, 28 * 8 + 14), EntryColour(0));
}

TEST(BoardPieces, DrawAnyImageWithinBounds) {
  testing::FreshMachine();
  testing::EnterGraphics();
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    TGameImage image;
    for (auto& b : image) b = static_cast<std::uint8_t>(rng());
    DeserializeGameState(image.data(), Game);
    RedrawBoard();
    for (int s = 1; s <= kRackSlots; ++s) DrawRackTile(s);
    DrawPlayerButton();
  }
  SUCCEED();  // the sanitizer build proves that nothing was read out of bounds
}

// The board redrawn at once is the board drawn square by square, each
// whole with its marks, column by column: on a board of committed tiles,
// laid ones and empty squares, the widest values ("10") beside every edge
// of the grid included, in a viewport that cuts the board and on the
// whole screen. Redrawn again (each tile as a picture of itself), it is
// the same, and leaves the same settings.
TEST(BoardPieces, RedrawnBoardIsEverySquareDrawnWhole) {
  testing::FreshMachine();
  testing::EnterGraphics();
  const std::string letters = "QXYAMÖÜZ"_cp437;
  for (int x = 1; x <= kBoardSize; ++x) {
    for (int y = 1; y <= kBoardSize; ++y) {
      const bool empty = (x * y) % 7 == 3;
      Game.Board[x][y] =
          empty ? kEmptySquare : letters[static_cast<std::size_t>(x + y) % letters.size()];
      Game.Committed[x][y] = !empty && (x + 2 * y) % 5 != 0;
    }
  }
  const auto board = [] {
    std::vector<std::uint8_t> image(graph::ImageSize(0, 0, 480, 480));
    graph::GetImage(0, 0, 480, 480, image);
    return image;
  };
  struct TSettings {
    graph::TTextSettings text{};
    graph::TFillSettings fill{};
    graph::TLineSettings line{};
    int colour = 0;
    bool operator==(const TSettings&) const = default;
  };
  const auto settings = [] {
    TSettings now;
    graph::GetTextSettings(now.text);
    graph::GetFillSettings(now.fill);
    graph::GetLineSettings(now.line);
    now.colour = graph::GetColor();
    return now;
  };
  for (const int right : {200, 639}) {
    SCOPED_TRACE(right);
    graph::SetViewPort(0, 0, 639, 479, graph::ClipOn);
    graph::ClearDevice();
    graph::SetViewPort(0, 0, right, 479, graph::ClipOn);
    for (int x = 1; x <= kBoardSize; ++x) {
      for (int y = 1; y <= kBoardSize; ++y) {
        DrawSquare(x, y);
        DrawTileMarks(x, y, false);
      }
    }
    const std::vector<std::uint8_t> whole = board();
    graph::ClearDevice();
    RedrawBoard();
    EXPECT_TRUE(board() == whole);
    EXPECT_EQ(graph::GetColor(), 0);
    const TSettings drawn = settings();
    graph::ClearDevice();
    RedrawBoard();
    EXPECT_TRUE(board() == whole);
    EXPECT_TRUE(settings() == drawn);
  }
}

TEST(GraphErrors, TextsOfTheCodes) {
  EXPECT_EQ(GraphErrorText(0), "Fehlerfreie Ausf\x81hrung");
  EXPECT_EQ(GraphErrorText(-2), "Kein grafikf\x84higer Adapter vorhanden");
  EXPECT_EQ(GraphErrorText(-14), "Kennziffer f\x81r Zeichensatz nicht definiert");
  EXPECT_EQ(GraphErrorText(-15), "");
  EXPECT_EQ(GraphErrorText(1), "");
}

// ---- The built program ----

TEST(GameProgram, EndsWithoutItsDictionaryBeforeAnyWindow) {
  auto dir = testing::MakeGameDir("nodict", false);
  EXPECT_EQ(testing::RunGame(dir, ""), 0);
  EXPECT_EQ(testsupport::ReadText(dir / "stdout.txt"),
            "\nDas W\xC3\xB6rterbuch lexikulo.BIT mu\xC3\x9F im aktuellen Pfad stehen !\n");
}

// Cut, random, all zeros, one byte changed: the game reports the file as
// damaged on the text screen and ends as without a dictionary, before its
// script could take a shot of any graphics.
TEST(GameProgram, EndsWithADamagedDictionaryBeforeAnyWindow) {
  const auto sound = testsupport::ReadBytes(testsupport::BinaryDir() / "gamedir" / "lexikulo.bit");
  std::mt19937 rng(21);
  std::vector<std::uint8_t> random(sound.size()), changed = sound;
  for (auto& b : random) b = static_cast<std::uint8_t>(rng());
  changed[changed.size() / 2] ^= 0x10;
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"cut", {sound.begin(), sound.begin() + sound.size() / 2}},
      {"random", random},
      {"zeros", std::vector<std::uint8_t>(sound.size(), 0)},
      {"changed", changed},
  };
  for (const auto& [name, bytes] : cases) {
    auto dir = testing::MakeGameDir(std::string("damaged-") + name, false);
    testsupport::WriteBytes(dir / "lexikulo.bit", bytes);
    EXPECT_EQ(testing::RunGame(dir, "wait 500\nshot started.png\nquit\n"), 0) << name;
    EXPECT_EQ(testsupport::ReadText(dir / "stdout.txt"),
              "\nDas W\xC3\xB6rterbuch lexikulo.BIT ist besch\xC3\xA4"
              "digt !\n")
        << name;
    EXPECT_FALSE(std::filesystem::exists(dir / "started.png")) << name;
  }
}

TEST(GameProgram, PagesTheDocumentationThenAsks) {
  auto dir = testing::MakeGameDir("doc");
  // A page takes two keystrokes; ESC as the second ends the pager; "n" ends
  // the program before graphics.
  EXPECT_EQ(testing::RunGame(dir, "key a\nkey b\nkey a\nkey Esc\nkey n\n", "hilfe"), 0);
  std::string out = testsupport::ReadText(dir / "stdout.txt");
  EXPECT_NE(out.find("L E X I K U L O"), std::string::npos);
  // The question closes the output, without a line end.
  EXPECT_EQ(out.rfind("Spielen j/n"), out.size() - 11);
}

TEST(GameProgram, StartsIntoTheBoard) {
  auto dir = testing::MakeGameDir("play");
  // One player (against the computer), named "1.SPIELER" by Enter.
  EXPECT_EQ(testing::RunGame(dir,
                             "wait 500\nclick 50 110\nwait 800\nkey Enter\nwait 6000\n"
                             "shot board.png\nquit\n"),
            0);
  EXPECT_TRUE(std::filesystem::exists(dir / "board.png"));
}

TEST(GameProgram, ReportsAMissingDisplay) {
  auto dir = testing::MakeGameDir("nodisplay");
  std::string command = "cd '" + dir.string() +
                        "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                        "LEXIKULO_VIDEO=sdl '" +
                        testing::GameProgram().string() + "'";
  EXPECT_EQ(testsupport::RunCommand(command, dir / "stdout.txt", dir / "stderr.txt"), 0);
  std::string out = testsupport::ReadText(dir / "stdout.txt");
  EXPECT_NE(out.find("Graphiktreiber-Installations-Fehler: "), std::string::npos) << out;
  EXPECT_NE(out.find("Kein grafikf\xC3\xA4higer Adapter vorhanden"), std::string::npos) << out;
}

TEST(GameProgram, WithoutAMouseAKeyEndsTheGame) {
  auto dir = testing::MakeGameDir("nomouse");
  EXPECT_EQ(testing::RunGame(dir, "wait 6000\nkey x\n", "", "LEXIKULO_NOMOUSE=1"), 0);
}

}  // namespace
}  // namespace lexikulo

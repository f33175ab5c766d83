// The built game in a real window: the SDL backend under an X server of the
// test's own, played with xdotool as a player's mouse and keyboard play it
// and read back with xwd. One player against the computer is entered, the
// board must show its premium colours scaled by the window's factor, and
// "Stop", "Beenden" and the closing animation end the program cleanly, the
// high-score table created on the way; or the window is closed and the game
// is kept under the date.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "game/core/state.h"
#include "game/core/tileset.h"
#include "game/ui/palette.h"
#include "tests/game/game_fixture.h"
#include "tests/host/xwd.h"
#include "tests/support/test_support.h"
#include "tools/xvfb-session/processes.h"

namespace lexikulo {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::TXwd;

constexpr std::uint32_t kYellowFace = 0xFFFF55, kGreenFace = 0x55FF55;

std::uint32_t Shown(const TRGB& c) {
  auto scale = [](std::uint8_t v) { return std::uint32_t(v << 2 | v >> 4); };
  return scale(c.R) << 16 | scale(c.G) << 8 | scale(c.B);
}

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xvfb_.Running()) << "Xvfb did not start";
    // The program runs in the test's directory, which becomes the game's.
    const fs::path data = testsupport::BinaryDir() / "gamedir";
    for (const char* file : {"lexikulo.bit", "lexikulo.doc"}) {
      fs::copy_file(data / file, file, fs::copy_options::overwrite_existing);
    }
    game_ = std::make_unique<xsession::TChild>(
        std::vector<std::string>{testing::GameProgram().string()},
        std::vector<std::string>{"DISPLAY=" + xvfb_.Display(), "LEXIKULO_VIDEO=sdl",
                                 "SDL_AUDIODRIVER=dummy",
                                 "ASAN_OPTIONS=detect_leaks=0"});  // X and SDL keep memory
  }

  int X(const std::string& command, const fs::path& out = {}) {
    return testsupport::RunCommand("DISPLAY=" + xvfb_.Display() + " " + command, out);
  }

  std::string FindWindow() {
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
      if (X("xdotool search --name '^lexikulo$'", "window.txt") == 0) {
        std::string id = testsupport::ReadText("window.txt");
        id = id.substr(0, id.find('\n'));
        if (!id.empty()) return id;
      }
    }
    return {};
  }

  TXwd Capture() {
    TXwd xwd;
    if (X("xwd -silent -id " + window_ + " -out window.xwd") == 0) {
      xwd.Parse(testsupport::ReadBytes("window.xwd"));
    }
    return xwd;
  }

  // The window shows the 640 x 480 screen scaled by a whole factor.
  static int Scale(const TXwd& xwd) { return xwd.width % 640 == 0 ? xwd.width / 640 : 0; }

  // A screen pixel of the game: every pixel of its block in the window.
  static bool Shows(const TXwd& xwd, int x, int y, std::uint32_t rgb) {
    const int scale = Scale(xwd);
    for (int dy = 0; dy < scale; ++dy)
      for (int dx = 0; dx < scale; ++dx)
        if (xwd.Rgb(scale * x + dx, scale * y + dy) != rgb) return false;
    return scale > 0;
  }

  // Captures the window until `ready` holds for it (30 s at most).
  TXwd AwaitScreen(const std::function<bool(const TXwd&)>& ready) {
    TXwd xwd;
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(200ms)) {
      xwd = Capture();
      scale_ = Scale(xwd);
      if (scale_ > 0 && ready(xwd)) break;
    }
    return xwd;
  }

  // A left click at (x, y) of the game's screen.
  int ClickAt(int x, int y) {
    return X("xdotool mousemove --window " + window_ + " " + std::to_string(scale_ * x) + " " +
             std::to_string(scale_ * y) + " click 1");
  }

  // ANNA against the computer, entered with a click and the keyboard; then
  // the title, the board's fade and the deal: done when the player's name
  // is there, at the end of the set-up. Returns the board.
  TXwd EnterAnnaAndAwaitTheBoard() {
    window_ = FindWindow();
    EXPECT_FALSE(window_.empty()) << "no window appeared";
    if (window_.empty()) return {};
    TXwd xwd = AwaitScreen([](const TXwd& x) { return Shows(x, 15, 105, kYellowFace); });
    EXPECT_TRUE(Shows(xwd, 15, 105, kYellowFace)) << "no player entry";  // "1 Spieler"
    EXPECT_EQ(ClickAt(50, 110), 0);
    // The keys appear with the first name's prompt.
    xwd = AwaitScreen([](const TXwd& x) { return Shows(x, 4, 404, kYellowFace); });
    EXPECT_TRUE(Shows(xwd, 4, 404, kYellowFace)) << "no keys for the name";
    EXPECT_EQ(X("xdotool type --delay 400 anna"), 0);
    EXPECT_EQ(X("xdotool key Return"), 0);
    return AwaitScreen([](const TXwd& x) { return Shows(x, 505, 445, kGreenFace); });
  }

  xsession::TXvfb xvfb_;
  std::unique_ptr<xsession::TChild> game_;
  std::string window_;
  int scale_ = 1;
};

TEST_F(GameWindow, ShowsTheBoardAndEndsThroughTheHighScores) {
  TXwd xwd = EnterAnnaAndAwaitTheBoard();
  ASSERT_FALSE(HasFailure());
  // The test's screen of 1600 x 1200 has room for twice 640 x 480.
  ASSERT_EQ(Scale(xwd), 2);
  ASSERT_EQ(xwd.height, 480 * 2);
  for (int column = 1; column <= kBoardSize; ++column) {
    for (int row = 1; row <= kBoardSize; ++row) {
      const std::uint32_t premium = Shown(GamePalette[PremiumKindOf(column, row)]);
      EXPECT_TRUE(Shows(xwd, 28 * column + 14, 28 * row + 14, premium)) << column << "," << row;
      EXPECT_TRUE(Shows(xwd, 28 * column, 28 * row + 14, 0)) << "outline " << column << "," << row;
    }
  }
  for (int slot = 1; slot <= kRackSlots; ++slot) {
    EXPECT_TRUE(Shows(xwd, 503, 169 + 30 * slot, kYellowFace)) << "rack slot " << slot;
  }

  // "Stop" ends the game; "Beenden" on the evaluation ends the program.
  ASSERT_EQ(ClickAt(540, 60), 0);
  xwd = AwaitScreen([](const TXwd& x) { return Shows(x, 404, 404, kYellowFace); });
  ASSERT_TRUE(Shows(xwd, 404, 404, kYellowFace)) << "no evaluation";
  ASSERT_EQ(ClickAt(440, 410), 0);
  EXPECT_EQ(game_->Wait(30s), 0);
  EXPECT_TRUE(fs::exists("lexikulo.hsc"));
}

// Today as a game saved without a name is called: DDMMYYYY.
std::string DateName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[16];
  std::strftime(name, sizeof name, "%d%m%Y", &local);
  return name;
}

// The window's close during ANNA's turn: her game is kept under today's
// date, whole and sound, as the board showed it, and the program ends.
TEST_F(GameWindow, ClosingTheWindowDuringAGameKeepsIt) {
  EnterAnnaAndAwaitTheBoard();
  ASSERT_FALSE(HasFailure());
  const std::string before = DateName();
  ASSERT_TRUE(xsession::AskWindowToClose(xvfb_.Display(), std::stoul(window_)));
  EXPECT_EQ(game_->Wait(30s), 0);
  const std::string after = DateName();  // the close may fall on midnight
  std::vector<std::string> kept;
  for (const std::string& name : testsupport::Listing(".")) {
    if (name.ends_with(".dat")) kept.push_back(name.substr(0, name.size() - 4));
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0] == before || kept[0] == after) << kept[0];
  const auto bytes = testsupport::ReadBytes(kept[0] + ".dat");
  ASSERT_EQ(bytes.size(), kGameStateSize);
  TGameState saved;
  DeserializeGameState(bytes.data(), saved);
  EXPECT_TRUE(ImageIsSound(saved));
  EXPECT_EQ(saved.PlayerNames[1], "ANNA");
  EXPECT_EQ(saved.PlayerNames[2], "COMPUTER");
  EXPECT_EQ(saved.CurrentPlayer, 1);
  EXPECT_EQ(std::count(saved.RackFilled.begin() + 1, saved.RackFilled.end(), 1), kRackSlots);
  EXPECT_EQ(std::count(saved.InBag.begin() + 1, saved.InBag.end(), 1), kTileCount - kRackSlots);
  EXPECT_FALSE(fs::exists("lexikulo.$$$"));
}

}  // namespace
}  // namespace lexikulo

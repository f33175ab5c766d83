// The SDL machine in a real window: lexikulo-layers under an X server of the
// test's own, its window read back with xwd and driven with xdotool. The
// picture must be the program's screen scaled by two, the hand pointer drawn
// with its masks where X put the pointer, and a left click must reach the
// speaker (seen in the sound log), and Esc, a right click or closing the
// window end the program cleanly.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "tests/host/xwd.h"
#include "tests/support/test_support.h"
#include "tools/xvfb-session/processes.h"

namespace testsupport {
namespace {
using xsession::AskWindowToClose;
using xsession::TChild;
using xsession::TXvfb;

using namespace std::chrono_literals;

class WindowTest : public testing::Test {
 protected:
  int X(const std::string& command, const std::filesystem::path& out = {}) {
    return RunCommand("DISPLAY=" + xvfb_.Display() + " " + command, out);
  }

  std::string FindWindow() {
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
      if (X("xdotool search --name '^lexikulo-layers$'", "window.txt") == 0) {
        std::string id = ReadText("window.txt");
        id = id.substr(0, id.find('\n'));
        if (!id.empty()) return id;
      }
    }
    return {};
  }

  // Starts lexikulo-layers on the test's X server and waits for its window.
  std::string StartDemo() {
    demo_ = std::make_unique<TChild>(
        std::vector<std::string>{(BinaryDir() / "bin" / "lexikulo-layers").string()},
        std::vector<std::string>{
            "DISPLAY=" + xvfb_.Display(), "LEXIKULO_VIDEO=sdl", "SDL_AUDIODRIVER=dummy",
            "LEXIKULO_SOUND_LOG=" + log_.string(),
            "ASAN_OPTIONS=detect_leaks=0"});  // X and SDL keep memory to the end
    return FindWindow();
  }

  TXwd Capture(const std::string& window) {
    TXwd xwd;
    if (X("xwd -silent -id " + window + " -out window.xwd") == 0)
      xwd.Parse(ReadBytes("window.xwd"));
    return xwd;
  }

  // Puts the X pointer at (250, 250) of the screen and waits until the
  // window shows the faded bar and the hand there: the demo is then waiting
  // for clicks.
  TXwd AwaitPointer(const std::string& window) {
    TXwd xwd;
    if (X("xdotool mousemove --window " + window + " 500 500") != 0) return xwd;
    auto settled = [&] {
      xwd = Capture(window);
      return xwd.width == 1280 && xwd.height == 960 && xwd.Rgb(2 * 170, 2 * 300) == 0x00FF00 &&
             xwd.Rgb(2 * 249, 2 * 254) == 0xFFFFFF;
    };
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         !settled() && std::chrono::steady_clock::now() < deadline;) {
      std::this_thread::sleep_for(100ms);
    }
    return xwd;
  }

  TXvfb xvfb_;
  std::filesystem::path log_ = ScratchDir() / "sound.log";
  std::unique_ptr<TChild> demo_;
};

// Screen pixels of the demo with what they must show: the bars keep the
// standard colours, the faded one ends at full green, and the hand (hot spot
// (6, 8)) at (250, 250) is drawn over the cyan bar.
struct TExpected {
  int x, y;
  std::uint32_t rgb;
};
constexpr TExpected kPixels[] = {
    {20, 20, 0x000000},    // background
    {75, 200, 0x0000AA},   // bar 1
    {170, 300, 0x00FF00},  // bar 2, faded in
    {360, 200, 0xAA0000},  // bar 4
    {249, 254, 0xFFFFFF},  // the hand: white (row 12, column 5)
    {247, 257, 0x000000},  // the hand: black (row 15, column 3)
    {244, 242, 0x00AAAA},  // the hand: transparent over bar 3 (row 0, column 0)
};

TEST_F(WindowTest, TheLayerDemoShowsItsScreenAndAnswersClicks) {
  ASSERT_TRUE(xvfb_.Running()) << "Xvfb did not start";
  std::string window = StartDemo();
  ASSERT_FALSE(window.empty()) << "no window appeared";
  TXwd xwd = AwaitPointer(window);
  ASSERT_EQ(xwd.width, 1280);
  ASSERT_EQ(xwd.height, 960);
  for (const TExpected& e : kPixels) {
    for (int dy = 0; dy < 2; ++dy) {
      for (int dx = 0; dx < 2; ++dx) {  // each screen pixel is a 2 x 2 block
        EXPECT_EQ(xwd.Rgb(2 * e.x + dx, 2 * e.y + dy), e.rgb) << e.x << "," << e.y;
      }
    }
  }

  // A larger window letterboxes the picture, still scaled by two, and the
  // pointer follows the picture's place in it.
  constexpr int kLeft = (1400 - 1280) / 2, kTop = (1000 - 960) / 2;
  ASSERT_EQ(X("xdotool windowsize " + window + " 1400 1000"), 0);
  ASSERT_EQ(X("xdotool mousemove --window " + window + " " + std::to_string(kLeft + 500) + " " +
              std::to_string(kTop + 500)),
            0);
  auto letterboxed = [&] {
    xwd = Capture(window);
    return xwd.window_width == 1400 && xwd.Rgb(kLeft + 2 * 249, kTop + 2 * 254) == 0xFFFFFF;
  };
  for (auto deadline = std::chrono::steady_clock::now() + 30s;
       !letterboxed() && std::chrono::steady_clock::now() < deadline;) {
    std::this_thread::sleep_for(100ms);
  }
  ASSERT_EQ(xwd.window_width, 1400);
  for (const TExpected& e : kPixels) {
    EXPECT_EQ(xwd.Rgb(kLeft + 2 * e.x, kTop + 2 * e.y), e.rgb) << e.x << "," << e.y;
  }
  EXPECT_EQ(xwd.Rgb(kLeft / 2, 500), 0x000000u);  // the bands beside the picture
  EXPECT_EQ(xwd.Rgb(1400 - kLeft / 2, 500), 0x000000u);

  ASSERT_EQ(X("xdotool click 1"), 0);
  std::string sound;
  for (auto deadline = std::chrono::steady_clock::now() + 20s;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
    sound = std::filesystem::exists(log_) ? ReadText(log_) : "";
    if (sound.find(" 440\n") != std::string::npos && sound.find(" 0\n") != std::string::npos) break;
  }
  EXPECT_NE(sound.find(" 440\n"), std::string::npos) << sound;
  EXPECT_NE(sound.find(" 0\n"), std::string::npos) << sound;

  ASSERT_EQ(X("xdotool key Escape"), 0);
  EXPECT_EQ(demo_->Wait(30s), 0);
}

TEST_F(WindowTest, ARightClickEndsTheProgram) {
  ASSERT_TRUE(xvfb_.Running()) << "Xvfb did not start";
  std::string window = StartDemo();
  ASSERT_FALSE(window.empty()) << "no window appeared";
  AwaitPointer(window);
  ASSERT_EQ(X("xdotool click 3"), 0);
  EXPECT_EQ(demo_->Wait(30s), 0);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgramCleanly) {
  ASSERT_TRUE(xvfb_.Running()) << "Xvfb did not start";
  std::string window = StartDemo();
  ASSERT_FALSE(window.empty()) << "no window appeared";
  ASSERT_TRUE(AskWindowToClose(xvfb_.Display(), std::stoul(window)));
  EXPECT_EQ(demo_->Wait(30s), 0);
}

}  // namespace
}  // namespace testsupport

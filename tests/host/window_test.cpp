// The SDL machine in a real window: lexikulo-layers under an X server of the
// test's own (without a window manager), its window read back with xwd and
// driven with xdotool. The picture must be the program's screen scaled by
// two, or fill a larger window sharply; the hand pointer drawn with its
// masks where X put the pointer; a left click must reach the speaker (seen
// in the sound log), also without an audio device, which one line on stderr
// names; the window's size and full-screen state last from one run to the
// next; and Esc, a right click or closing the window end the program
// cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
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
using xsession::WindowMinimumSize;

using namespace std::chrono_literals;

// Polls `ready` for up to 30 s.
bool Await(const std::function<bool()>& ready) {
  for (auto deadline = std::chrono::steady_clock::now() + 30s;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
    if (ready()) return true;
  }
  return false;
}

// Where the 640 x 480 picture lies in a window of w x h: the largest 4:3
// rectangle, centred; and the window pixel at the centre of a screen pixel.
struct TPlace {
  int left, top, width, height;
  explicit TPlace(int w, int h)
      : left(w * 3 >= h * 4 ? (w - h * 4 / 3) / 2 : 0),
        top(w * 3 >= h * 4 ? 0 : (h - w * 3 / 4) / 2),
        width(w * 3 >= h * 4 ? h * 4 / 3 : w),
        height(w * 3 >= h * 4 ? h : w * 3 / 4) {}
  int X(int x) const { return left + (2 * x + 1) * width / 1280; }
  int Y(int y) const { return top + (2 * y + 1) * height / 960; }
};

bool Whitish(std::uint32_t rgb) {
  return (rgb >> 16 & 0xFF) >= 0xB0 && (rgb >> 8 & 0xFF) >= 0xB0 && (rgb & 0xFF) >= 0xB0;
}

class WindowTest : public testing::Test {
 protected:
  // Each test starts from the window's default size: the size and full
  // screen a test leaves in the settings file would come back in the next
  // test of the same process (the working directory is the process's).
  void SetUp() override { std::filesystem::remove(ScratchDir() / "lexikulo-layers.win"); }

  int X(const std::string& command, const std::filesystem::path& out = {}) {
    return RunCommand("DISPLAY=" + xvfb_.Display() + " " + command, out);
  }

  // The id of the demo's window, once one exists.
  std::string WindowId() {
    if (X("xdotool search --name '^lexikulo-layers$'", "window.txt") != 0) return {};
    std::string id = ReadText("window.txt");
    return id.substr(0, id.find('\n'));
  }

  std::string FindWindow() {
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
      if (std::string id = WindowId(); !id.empty()) return id;
    }
    return {};
  }

  // Starts lexikulo-layers on the test's X server (with `env` on top of the
  // test's own) and waits for its window.
  std::string StartDemo(std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"}) {
    env.insert(env.end(), {"DISPLAY=" + xvfb_.Display(), "LEXIKULO_VIDEO=sdl",
                           "LEXIKULO_SOUND_LOG=" + log_.string(),
                           "ASAN_OPTIONS=detect_leaks=0"});  // X and SDL keep memory to the end
    // The server destroys the window of a run that ended only when it
    // sees the connection close, which can come after the next run starts.
    Await([&] { return WindowId().empty(); });
    demo_ = std::make_unique<TChild>(
        std::vector<std::string>{(BinaryDir() / "bin" / "lexikulo-layers").string()}, env,
        stderr_.string());
    return FindWindow();
  }

  // Moves the X pointer onto screen pixel (x, y) of a window of w x h.
  bool PointAt(const std::string& window, int w, int h, int x, int y) {
    TPlace place(w, h);
    return X("xdotool mousemove --window " + window + " " + std::to_string(place.X(x)) + " " +
             std::to_string(place.Y(y))) == 0;
  }

  // Waits until the window is w x h and shows the hand's white pixel for a
  // pointer at screen pixel (x, y) over the picture.
  TXwd AwaitHandAt(const std::string& window, int w, int h, int x, int y) {
    TXwd xwd;
    TPlace place(w, h);
    Await([&] {
      PointAt(window, w, h, x, y);
      xwd = Capture(window);
      return xwd.width == w && xwd.height == h && Whitish(xwd.Rgb(place.X(x - 1), place.Y(y + 4)));
    });
    return xwd;
  }

  bool SoundLogHas(const std::string& line) {
    return Await([&] {
      return std::filesystem::exists(log_) && ReadText(log_).find(line) != std::string::npos;
    });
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
    if (!settled())
      ADD_FAILURE() << "the demo did not settle at 1280 x 960 with the hand at (250, 250)";
    return xwd;
  }

  TXvfb xvfb_;
  std::filesystem::path log_ = ScratchDir() / "sound.log";
  std::filesystem::path stderr_ = ScratchDir() / "stderr.txt";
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

  ASSERT_EQ(X("xdotool click 1"), 0);
  EXPECT_TRUE(SoundLogHas(" 440\n")) << ReadText(log_);
  EXPECT_TRUE(SoundLogHas(" 0\n")) << ReadText(log_);

  ASSERT_EQ(X("xdotool key Escape"), 0);
  EXPECT_EQ(demo_->Wait(30s), 0);
}

// A larger window is filled, in the monitor's shape: blown up by two with
// nearest neighbours and smoothly for the rest, so that an edge between two
// colours is smoothed over no more than two columns (smoothing the picture
// from its own size would spread it over two or three, nearest neighbours
// alone over none).
TEST_F(WindowTest, ALargerWindowIsFilledSharply) {
  ASSERT_TRUE(xvfb_.Running()) << "Xvfb did not start";
  std::string window = StartDemo();
  ASSERT_FALSE(window.empty()) << "no window appeared";
  AwaitPointer(window);
  ASSERT_EQ(X("xdotool windowsize " + window + " 1400 1000"), 0);
  const TPlace place(1400, 1000);
  ASSERT_EQ(place.width, 1333);
  TXwd xwd = AwaitHandAt(window, 1400, 1000, 250, 250);
  ASSERT_EQ(xwd.width, 1400);
  for (const TExpected& e : kPixels) {
    if (e.x == 20 || e.x >= 244) continue;  // the background and the hand: below
    EXPECT_EQ(xwd.Rgb(place.X(e.x), place.Y(e.y)), e.rgb) << e.x << "," << e.y;
  }
  EXPECT_EQ(xwd.Rgb(place.X(20), place.Y(20)), 0x000000u);
  EXPECT_EQ(xwd.Rgb(place.left - 1, 500), 0x000000u) << "the band left of the picture";
  EXPECT_EQ(xwd.Rgb(place.left + place.width, 500), 0x000000u) << "and right of it";
  EXPECT_TRUE(Whitish(xwd.Rgb(place.X(249), place.Y(254)))) << "the hand follows the picture";

  // The left and right edges of the six bars, on a row through them.
  int smoothed = 0;
  for (int bar = 0; bar < 6; ++bar) {
    for (int edge : {40 + 95 * bar, 40 + 95 * bar + 71}) {
      const int y = place.Y(200);
      int mixed = 0;
      for (int x = place.X(edge - 2); x <= place.X(edge + 1); ++x) {
        std::uint32_t rgb = xwd.Rgb(x, y);
        mixed += rgb != xwd.Rgb(place.X(edge - 2), y) && rgb != xwd.Rgb(place.X(edge + 1), y);
      }
      EXPECT_LE(mixed, 2) << "edge at " << edge;
      smoothed += mixed;
    }
  }
  EXPECT_GT(smoothed, 0) << "the rest of the scale is smoothed";
  ASSERT_EQ(X("xdotool key Escape"), 0);
  EXPECT_EQ(demo_->Wait(30s), 0);
}

// The window asks for 640 x 480 at least; a size it was given and the full
// screen it was switched to come back in the next run. On this X server no
// window manager can make a window full screen: the window covers the
// display itself, and the picture goes on following the pointer.
TEST_F(WindowTest, ItsSizeAndFullScreenLastFromOneRunToTheNext) {
  ASSERT_TRUE(xvfb_.Running()) << "Xvfb did not start";
  std::string window = StartDemo();
  ASSERT_FALSE(window.empty()) << "no window appeared";
  AwaitPointer(window);
  EXPECT_EQ(WindowMinimumSize(xvfb_.Display(), std::stoul(window)), std::pair(640, 480));
  ASSERT_EQ(X("xdotool windowsize " + window + " 1000 750"), 0);
  AwaitHandAt(window, 1000, 750, 250, 250);
  ASSERT_EQ(X("xdotool key Escape"), 0);
  ASSERT_EQ(demo_->Wait(30s), 0);
  EXPECT_EQ(ReadText("lexikulo-layers.win"), "1000 750 window\r\n");

  window = StartDemo();
  ASSERT_FALSE(window.empty()) << "no window appeared in the second run";
  ASSERT_EQ(AwaitHandAt(window, 1000, 750, 250, 250).width, 1000);
  ASSERT_EQ(X("xdotool key alt+Return"), 0);
  TXwd xwd = AwaitHandAt(window, 1600, 1200, 250, 250);
  ASSERT_EQ(xwd.width, 1600) << "the window covers the screen";
  xwd = AwaitHandAt(window, 1600, 1200, 450, 250);
  EXPECT_EQ(xwd.Rgb(TPlace(1600, 1200).X(249), TPlace(1600, 1200).Y(254)), 0x00AAAAu)
      << "the hand has left bar 3";
  ASSERT_EQ(X("xdotool key Escape"), 0);
  ASSERT_EQ(demo_->Wait(30s), 0);
  EXPECT_EQ(ReadText("lexikulo-layers.win"), "1000 750 fullscreen\r\n");

  window = StartDemo();
  ASSERT_FALSE(window.empty()) << "no window appeared in the third run";
  ASSERT_EQ(AwaitHandAt(window, 1600, 1200, 250, 250).width, 1600);
  ASSERT_EQ(X("xdotool key alt+Return"), 0);
  EXPECT_EQ(AwaitHandAt(window, 1000, 750, 250, 250).width, 1000) << "back to the window";
  ASSERT_EQ(X("xdotool key Escape"), 0);
  ASSERT_EQ(demo_->Wait(30s), 0);
  EXPECT_EQ(ReadText("lexikulo-layers.win"), "1000 750 window\r\n");
}

// Without an audio device a click still plays its tone for the sound log,
// and stderr holds one line that says there is no sound (ALSA alone would
// write several).
TEST_F(WindowTest, WithoutAnAudioDeviceOneLineSaysSo) {
  ASSERT_TRUE(xvfb_.Running()) << "Xvfb did not start";
  std::string window = StartDemo({"SDL_AUDIODRIVER=alsa", "AUDIODEV=lexikulo-no-such-device"});
  ASSERT_FALSE(window.empty()) << "no window appeared";
  AwaitPointer(window);
  ASSERT_EQ(X("xdotool click 1"), 0);
  EXPECT_TRUE(SoundLogHas(" 0\n")) << ReadText(log_);
  ASSERT_EQ(X("xdotool click 1"), 0);  // a second tone: nothing more is said
  ASSERT_EQ(X("xdotool key Escape"), 0);
  EXPECT_EQ(demo_->Wait(30s), 0);
  const std::string said = ReadText(stderr_);
  EXPECT_EQ(said.rfind("lexikulo-layers: no sound: ", 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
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

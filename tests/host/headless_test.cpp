// The headless machine: virtual time, the script applied on its clock, the
// ways it ends a program, the time of day, the keyboard buffer, the sound
// log, frame pacing and screenshots.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>

#include "platform/clock/clock.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/keyboard/keyboard.h"
#include "platform/mouse/mouse.h"
#include "platform/speaker/speaker.h"
#include "tests/support/test_support.h"

namespace {

// Shutting the host down in TearDown also covers a test that a failed ASSERT ended early, so the
// next test does not inherit a running machine. The sound log test shuts down by itself as well,
// so a second Shutdown has to stay harmless.
class HeadlessTest : public testing::Test {
 protected:
  void TearDown() override { host::Shutdown(); }
};

// Has to run inside the program given to RunHeadless, on the started machine. It returns void
// because ASSERT_EQ needs that; a failure leaves this helper alone, and the caller carries on
// without graphics. Fonts are not registered here, so a test that draws text in one of the stroked
// fonts would have to add them.
void EnterGraphics() {
  graph::RegisterBGIdriver(graph::EgaVgaDriverImage());
  int driver = graph::Detect, mode = graph::VGAHi;
  graph::InitGraph(driver, mode, "");
  ASSERT_EQ(graph::GraphResult(), graph::grOk);
}

// Polls the keyboard until the clock reads `ms`.
void PollUntil(std::uint64_t ms) {
  while (timing::Milliseconds() < ms) keyboard::KeyPressed();
}

TEST_F(HeadlessTest, TimeMovesOnlyWithPollsAndWaits) {
  // One poll costs 1 ms and Delay(250) costs its 250, which gives 0, 1 and 251. Asking for the
  // time of day and starting a tone cost nothing, so the last reading is 251 again.
  std::vector<std::uint64_t> clock;
  EXPECT_EQ(host::RunHeadless("wait 1000",
                              [&] {
                                clock.push_back(timing::Milliseconds());
                                keyboard::KeyPressed();
                                clock.push_back(timing::Milliseconds());
                                timing::Delay(250);
                                clock.push_back(timing::Milliseconds());
                                timing::TimeOfDay();
                                speaker::Sound(100);
                                clock.push_back(timing::Milliseconds());
                                return 0;
                              }),
            0);
  EXPECT_EQ(clock, (std::vector<std::uint64_t>{0, 1, 251, 251}));
}

TEST_F(HeadlessTest, EventsApplyWhenTheClockReachesThem) {
  std::uint64_t seen_at = 0;
  bool after_delay = false;
  // Waits add up from one command to the next: "a" comes at 10 ms and "b" at 110.
  host::RunHeadless("wait 10\nkey a\nwait 100\nkey b\n", [&] {
    while (!keyboard::KeyPressed()) {
    }
    seen_at = timing::Milliseconds();
    keyboard::ReadKey();
    // Runs from 10 to 510 ms, past the 110 at which "b" is due. KeyPressed is asked before ReadKey
    // so that a lost key fails the test instead of blocking it.
    timing::Delay(500);  // the second key comes during the wait
    after_delay = keyboard::KeyPressed() && keyboard::ReadKey() == 'b';
    return 0;
  });
  EXPECT_EQ(seen_at, 10u);
  EXPECT_TRUE(after_delay);
}

TEST_F(HeadlessTest, UsedUpScriptEndsTheProgramAfter600SecondsWithCode3) {
  EXPECT_EQ(host::RunHeadless("wait 5\n",
                              [] {
                                // The loop has no exit of its own: the machine ends the program
                                // from within a poll, and RunHeadless returns 3 in place of the
                                // program's result. The return below it is not reached, but gives
                                // the lambda its int type.
                                for (;;) keyboard::KeyPressed();
                                return 0;
                              }),
            3);
  // The 600 seconds count from the end of the script, not from the start: 5 ms of script plus
  // 600,000. The clock can still be read after the program has ended.
  EXPECT_EQ(host::Milliseconds(), 600'005u);
  // Waiting in Delay counts as well; no loop without input runs forever.
  EXPECT_EQ(host::RunHeadless("",
                              [] {
                                for (;;) timing::Delay(1000);
                                return 0;
                              }),
            3);
}

// "quit" closes the window: the program sees the request at its time, and
// a wait for a key that can no longer come returns.
TEST_F(HeadlessTest, QuitRecordsTheCloseAtItsTime) {
  std::uint64_t seen_at = 0;
  EXPECT_EQ(host::RunHeadless("wait 30\nquit\n",
                              [&] {
                                while (!host::CloseRequested()) keyboard::KeyPressed();
                                seen_at = host::Milliseconds();
                                // With the window closed ReadKey returns 0 instead of waiting. The
                                // 5 differs from the codes 2 and 3 that the machine itself ends
                                // with, so it proves that the program returned normally.
                                return keyboard::ReadKey() == 0 ? 5 : 1;
                              }),
            5);
  EXPECT_EQ(seen_at, 30u);
  host::StartHeadless({});
  EXPECT_FALSE(host::CloseRequested()) << "a new machine starts with its window open";
}

TEST_F(HeadlessTest, ConfigurationThatDoesNotParseEndsWithCode2) {
  // Each configuration has one bad field and keeps the defaults elsewhere: an unknown command on
  // the script's second line, an hour past 23, and 29 February in a year that is not a leap year.
  host::THeadlessConfig bad_script, bad_clock, bad_date;
  bad_script.script = "wait 1\njump\n";
  bad_clock.clock = "25:00:00.00";
  bad_date.date = "2023-02-29";
  for (const host::THeadlessConfig& config : {bad_script, bad_clock, bad_date}) {
    bool ran = false;
    // The comma expression notes that the program ran and still returns 0, so a 2 can come from
    // the rejected configuration alone.
    EXPECT_EQ(host::RunHeadless(config, [&] { return ran = true, 0; }), 2);
    EXPECT_FALSE(ran);
  }
}

TEST_F(HeadlessTest, TimeOfDayAndDateRunOnTheVirtualClock) {
  struct Case {
    const char* clock;
    const char* date;
    unsigned delay;
    // Fields run year, month, day, day of week (Sunday is 0), then the time. Hundredths are cut
    // off, not rounded: 30.25 s plus 1.234 s is 31.484, read as 31 and 48. The last two cases
    // carry over midnight, one into a new year and one onto a leap day.
    dos::TDateTime expected;
  } cases[] = {
      {"12:00:00.00", "2000-01-01", 0, {2000, 1, 1, 6, 12, 0, 0, 0}},
      {"08:15:30.25", "2000-01-01", 1234, {2000, 1, 1, 6, 8, 15, 31, 48}},
      {"23:59:59.99", "1999-12-31", 10, {2000, 1, 1, 6, 0, 0, 0, 0}},
      {"23:59:59.00", "2024-02-28", 1000, {2024, 2, 29, 4, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    host::THeadlessConfig config;
    config.clock = c.clock;
    config.date = c.date;
    dos::TDateTime now;
    timing::TTimeOfDay time;
    host::RunHeadless(config, [&] {
      timing::Delay(c.delay);
      now = dos::Now();
      time = timing::TimeOfDay();
      return 0;
    });
    const dos::TDateTime& e = c.expected;
    EXPECT_EQ((std::vector<int>{now.Year, now.Month, now.Day, now.DayOfWeek, now.Hour, now.Minute,
                                now.Second, now.Hundredths}),
              (std::vector<int>{e.Year, e.Month, e.Day, e.DayOfWeek, e.Hour, e.Minute, e.Second,
                                e.Hundredths}))
        << c.clock << " " << c.date;
    EXPECT_EQ((std::vector<int>{time.Hour, time.Minute, time.Second, time.Hundredths}),
              (std::vector<int>{e.Hour, e.Minute, e.Second, e.Hundredths}));
  }
}

TEST_F(HeadlessTest, ExtendedKeysReadAsZeroAndScanCode) {
  std::vector<int> read;
  host::RunHeadless("key Left\nkey x\nwait 40\nkey Enter\n", [&] {
    read.push_back(keyboard::ReadKey());
    // Stored as 1. An extended key is two reads, and the buffer must not look empty between them.
    read.push_back(keyboard::KeyPressed());  // the scan code is still waiting
    read.push_back(keyboard::ReadKey());
    read.push_back(keyboard::ReadKey());
    read.push_back(keyboard::ReadKey());  // waits for the Enter at 40 ms
    read.push_back(static_cast<int>(timing::Milliseconds()));
    return 0;
  });
  EXPECT_EQ(read, (std::vector<int>{0, 1, 75, 'x', 13, 40}));
}

TEST_F(HeadlessTest, FlushKeyboardDiscardsEverythingWaiting) {
  // Starts as true so that the test fails if the program does not get as far as the flush. Both
  // the half-read Up and the whole "y" have to go.
  bool waiting_after_flush = true;
  host::RunHeadless("key Up\nkey y\n", [&] {
    keyboard::ReadKey();  // the 0 of Up; its scan code waits
    keyboard::FlushKeyboard();
    waiting_after_flush = keyboard::KeyPressed();
    return 0;
  });
  EXPECT_FALSE(waiting_after_flush);
}

TEST_F(HeadlessTest, TheBufferHoldsFifteenKeystrokes) {
  std::string script;
  // Without waits all sixteen keys are due at 0 ms, before the first read. The buffer is full when
  // "p" comes, and it is the new key that is lost, not the oldest.
  for (char c = 'a'; c <= 'p'; ++c) script += std::string("key ") + c + "\n";  // 16 at once
  std::string typed;
  host::RunHeadless(script, [&] {
    keyboard::KeyPressed();
    while (keyboard::KeyPressed()) typed += static_cast<char>(keyboard::ReadKey());
    return 0;
  });
  EXPECT_EQ(typed, "abcdefghijklmno");
}

TEST_F(HeadlessTest, SoundLogHasAStartAndAStopLinePerTone) {
  host::THeadlessConfig config;
  config.sound_log = "sound.log";
  // Text already in the file must survive, since the log is appended to.
  testsupport::WriteText("sound.log", "earlier run\n");
  host::RunHeadless(config, [] {
    // Moves the clock to 1, the time in the first tone's line. The delay brings it to 51, where
    // NoSound and Sound(0) each write a stop line.
    keyboard::KeyPressed();
    speaker::Sound(440);
    timing::Delay(50);
    speaker::NoSound();
    speaker::Sound(0);
    return 0;
  });
  // Shuts the machine down before the log is read back; TearDown would come too late for that.
  host::Shutdown();
  EXPECT_EQ(testsupport::ReadText("sound.log"), "earlier run\n1 440\n51 0\n51 0\n");
}

// The title's fade: 44 palette steps, each after a mouse read, are shown in
// 44 frames one after another, so 43 frame times lie between the first and
// the last.
TEST_F(HeadlessTest, AFadeOf44StepsTakes44Frames) {
  std::uint64_t start = 0, end = 0;
  host::RunHeadless("", [&] {
    mouse::MouseInit();
    EnterGraphics();
    std::int16_t x = 0, y = 0, buttons = 0;
    start = timing::Milliseconds();
    for (int v = 20; v <= 63; ++v) {
      mouse::ReadMouse(x, y, buttons);
      graph::SetRGBPalette(2, 0, v, 0);
    }
    end = timing::Milliseconds();
    return 0;
  });
  // 43 frames at 60 Hz are about 716.7 ms. One frame of tolerance allows 700 to 733.3, because the
  // start may fall anywhere within a frame.
  EXPECT_NEAR(static_cast<double>(end - start), 43 * 1000.0 / 60, 1000.0 / 60);
}

struct TPng {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

// Returns a TPng of size 0 x 0 when the file cannot be read. The format must be set between the
// two libpng calls, because PNG_IMAGE_SIZE depends on it: 640 x 480 in RGB needs 921,600 bytes. A
// failed second call returns a fresh value, as the buffer has been resized by then.
TPng ReadPng(const std::string& file) {
  TPng out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return out;
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return {};
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

TEST_F(HeadlessTest, ShotWritesTheVisibleScreenWithThePointer) {
  EXPECT_EQ(host::RunHeadless("move 100 100\nwait 5\nshot screen.png\nwait 5\n",
                              [] {
                                mouse::MouseInit();
                                EnterGraphics();
                                graph::SetFillStyle(graph::SolidFill, graph::Red);
                                graph::Bar(0, 0, 639, 479);
                                mouse::SetMouseCursor(3);
                                mouse::ShowMouse();
                                // Keeps the program alive past 5 ms, when the shot is due; the
                                // drawing and the pointer must be in place before that.
                                PollUntil(20);
                                return 0;
                              }),
            0);
  TPng png = ReadPng("screen.png");
  // Asserted, not just expected: the lookups below would index an empty buffer if the file had not
  // been read.
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 480);
  auto at = [&](int x, int y) {
    std::size_t i = (static_cast<std::size_t>(y) * 640 + x) * 3;
    return std::vector<int>{png.rgb[i], png.rgb[i + 1], png.rgb[i + 2]};
  };
  EXPECT_EQ(at(0, 0), (std::vector<int>{0xAA, 0, 0}));
  // The pointer's picture starts 6 pixels left of and 8 above its position, so this is column 5,
  // row 12 of the hand, at (99, 104) on the screen.
  EXPECT_EQ(at(100 - 6 + 5, 100 - 8 + 12), (std::vector<int>{0xFF, 0xFF, 0xFF}));  // the hand
}

TEST_F(HeadlessTest, ShotInTextModeEndsWithCode2) {
  EXPECT_EQ(host::RunHeadless("shot text.png\n",
                              [] {
                                // Without EnterGraphics there is no screen to capture. The polls
                                // let the script reach its shot, which ends the run with 2 before
                                // the 0 below can be returned.
                                PollUntil(5);
                                return 0;
                              }),
            2);
  EXPECT_FALSE(std::filesystem::exists("text.png"));
}

}  // namespace

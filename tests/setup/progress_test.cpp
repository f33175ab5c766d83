// The progress window while a file is copied, watched frame by frame: the
// prompts of a headless run always cover it.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp437/cp437.h"
#include "platform/dcl/dcl.h"
#include "setup/install.h"
#include "setup/setup_app.h"
#include "tests/setup/drives.h"

namespace {

// Drives the copying inside the test process, with a backend that keeps a copy of every screen it
// is given, so that passing states of the window can be checked afterwards. Each test puts files
// and a SETUP.INF on C:, builds the app on a recorder, opens the progress window, copies, and
// compares rows cut out of the frames. A wait for a key counts as a failure but does not end the
// test, so an Esc goes back to the caller.
class TRecorder : public tv::TBackend {
 public:
  void Present(const tv::TScreen& screen) override { presented.push_back(screen); }
  void Pause(unsigned /*ms*/) override {}
  tv::TEvent WaitEvent() override {
    ADD_FAILURE() << "nothing should wait for a key";
    tv::TEvent event;
    event.What = tv::evKeyDown;
    event.Key = tv::kbEsc;
    return event;
  }
  std::vector<tv::TScreen> presented;
};

class SetupProgressTest : public DrivesTest {};

TEST_F(SetupProgressTest, ShowsTheLabelCutTo64OrTheSource) {
  testsupport::WriteText(C() / "SETUP.INF", "[SETUP]\r\nCAPTION=Fortschritt\r\n");
  testsupport::WriteText(C() / "A.TXT", "a");
  auto recorder = std::make_unique<TRecorder>();
  // Taken before the move, which leaves the unique_ptr empty; the app then owns the recorder, so
  // the pointer is good only while the app lives.
  TRecorder* frames = recorder.get();
  setup::TSetupApp app(std::move(recorder), "C:\\SETUP.EXE");
  app.TargetDir = "D:\\QUIM";
  app.ShowProgress();
  struct Case {
    std::string line;
    std::string row11, row12;  // the window is 48 x 6 at (16, 9); its text (18, 11)-(62, 13)
  };
  // Eight words of 7 characters, each with its space, make 64, so the cut falls just before
  // ZUVIEL. "Kopiere " and four words take 39 of the 44 cells; of the 5 left over, 2 go to the
  // left and 3 to the right.
  const Case cases[] = {
      {"1:A.TXT,W1xxxxx W2xxxxx W3xxxxx W4xxxxx W5xxxxx W6xxxxx W7xxxxx W8xxxxx ZUVIEL",
       "  Kopiere W1xxxxx W2xxxxx W3xxxxx W4xxxxx   ",
       "      W5xxxxx W6xxxxx W7xxxxx W8xxxxx       "},
      {"1:A.TXT", std::string(15, ' ') + "Kopiere A.TXT" + std::string(16, ' '),
       std::string(44, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Otherwise front() below would still be the first frame of the previous case.
    frames->presented.clear();
    setup::CopyFile(app, c.line);
    ASSERT_FALSE(frames->presented.empty()) << "the broadcast redraws the window";
    const tv::TScreen& shown = frames->presented.front();
    // Columns can be cut out by index only with one byte per cell, hence CP437 before substr. The
    // frame's 48 cells are 1 + 16 + 13 + 17 + 1.
    EXPECT_EQ(
        cp437::FromUtf8(shown.RowText(9)).substr(16, 48),
        "\xC9" + std::string(16, '\xCD') + " Fortschritt " + std::string(17, '\xCD') + "\xBB");
    EXPECT_EQ(cp437::FromUtf8(shown.RowText(11)).substr(18, 44), c.row11);
    EXPECT_EQ(cp437::FromUtf8(shown.RowText(12)).substr(18, 44), c.row12);
    EXPECT_EQ(app.Failed, 0);
  }
  app.HideProgress();
  EXPECT_EQ(testsupport::ReadText(D() / "QUIM" / "A.TXT"), "a");
}

// Row 13 of the screen is the window's progress line, (18, 13)-(62, 14).
std::string ProgressRow(const tv::TScreen& shown) {
  return cp437::FromUtf8(shown.RowText(13)).substr(18, 44);
}

// An odd cell goes to the right: 37 characters leave 7, split 3 and 4. The text must be CP437 and
// at most 44 long, or the unsigned subtraction wraps.
std::string Centred(const std::string& text) {
  const std::size_t left = (44 - text.size()) / 2;
  return std::string(left, ' ') + text + std::string(44 - left - text.size(), ' ');
}

// `filled` counts full cells and must lie in 0 to 32, since the remainder is filled up with 32 -
// filled light ones.
std::string Bar(int filled, int percent) {
  return Centred(std::string(static_cast<std::size_t>(filled), '\xDB') +
                 std::string(static_cast<std::size_t>(32 - filled), '\xB0') + " " +
                 std::to_string(percent) + " %");
}

// The size and CRC-32 of a file, as [CHECKSUMS] holds them.
std::string ChecksumOf(const std::string& data) {
  return setup::FormatChecksum({data.size(), dcl::Crc32(0, data.data(), data.size())});
}

TEST_F(SetupProgressTest, ShowsHowFarTheCopyHasGot) {
  const std::string a(3000, 'a'), b(1000, 'b');
  testsupport::WriteText(C() / "A.TXT", a);
  testsupport::WriteText(C() / "B.TXT", b);
  struct Case {
    std::string checksums;
    std::vector<std::string> rows;  // the progress line as it changes
  };
  // Kilobytes are rounded down: 3000 / 1024 shows as 2, 4000 / 1024 as 3.
  const Case cases[] = {
      // 3000 of 4000 bytes are 75 %, 24 of 32 cells.
      {"1:A.TXT=" + ChecksumOf(a) + "\r\n1:B.TXT=" + ChecksumOf(b) + "\r\n",
       {Centred(""), Bar(0, 0), Bar(24, 75), Bar(32, 100)}},
      // Not every size known: the kilobytes copied.
      {"1:A.TXT=" + ChecksumOf(a) + "\r\n",
       {Centred(""), Centred("0 KB kopiert"), Centred("2 KB kopiert"), Centred("3 KB kopiert")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checksums);
    testsupport::WriteText(C() / "SETUP.INF",
                           "[FILES]\r\n1:A.TXT\r\n1:B.TXT\r\n[CHECKSUMS]\r\n" + c.checksums);
    auto recorder = std::make_unique<TRecorder>();
    TRecorder* frames = recorder.get();
    setup::TSetupApp app(std::move(recorder), "C:\\SETUP.EXE");
    app.TargetDir = "D:\\QUIM";
    app.ShowProgress();
    setup::InstallFiles(app);
    EXPECT_EQ(app.Failed, 0);
    std::vector<std::string> rows;
    for (const tv::TScreen& shown : frames->presented) {
      // Equal neighbours collapse into one, so the number of redraws does not matter, but a row
      // that came back later would be listed again.
      if (rows.empty() || rows.back() != ProgressRow(shown)) rows.push_back(ProgressRow(shown));
    }
    EXPECT_EQ(rows, c.rows);
  }
}

}  // namespace

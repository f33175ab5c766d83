// The installer in a real terminal: tmux gives it one (CI has none), and
// its screen is read back with capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/setup/run_setup.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

class SetupTerminalTest : public SetupRun {
 protected:
  void TearDown() override { Tmux("kill-server"); }

  int Tmux(const std::string& args, const fs::path& out = {}) {
    return testsupport::RunCommand("tmux -u -f /dev/null -L " + socket_ + " " + args, out);
  }

  // Waits up to ten seconds for the pane to show `text`; the pane's text.
  std::string WaitForScreen(const std::string& text) {
    std::string screen;
    for (int i = 0; i < 100; ++i) {
      Tmux("capture-pane -p -t setup", Root() / "pane.txt");
      screen = fs::exists(Root() / "pane.txt") ? testsupport::ReadText(Root() / "pane.txt") : "";
      if (screen.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return screen;
  }

  std::string socket_ = "lexikulo-setup-" + std::to_string(getpid());
};

TEST_F(SetupTerminalTest, ShowsTheWelcomeDialogCentredAndEndsWithEscape) {
  WriteInf(
      "[SETUP]\nTITLE=QUIM 1.0\nCAPTION=QUIM Installation\n"
      "Welcome=Willkommen! Gr\x81\xE1"
      "e aus dem Terminal.\nDEFDIR=D:\\QUIM\n");  // CP437
  std::string drives = "A=" + DiskA().string() + ";D=" + DriveD().string();
  std::string program = "cd '" + Root().string() + "' && DOS_DRIVES='" + drives + "' '" +
                        (DiskA() / "setup").string() + "'; echo $? > rc.txt; sleep 20";
  ASSERT_EQ(Tmux("new-session -d -s setup -x 100 -y 30 \"" + program + "\""), 0);
  std::string screen = WaitForScreen("Willkommen");
  // 80 x 25 in the middle of 100 x 30: ten columns in, two rows down.
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < screen.size();) {
    std::size_t end = screen.find('\n', at);
    rows.push_back(screen.substr(at, end - at));
    at = end == std::string::npos ? screen.size() : end + 1;
  }
  ASSERT_GE(rows.size(), 27u) << screen;
  EXPECT_EQ(rows[2].find("QUIM 1.0"), 46u) << screen;
  EXPECT_NE(rows[3].find("░░░░"), std::string::npos) << screen;
  EXPECT_NE(rows[10].find("╔═══"), std::string::npos) << screen;
  EXPECT_NE(rows[10].find(" QUIM Installation "), std::string::npos) << screen;
  EXPECT_NE(rows[12].find("Willkommen! Grüße aus dem Terminal."), std::string::npos) << screen;
  EXPECT_NE(rows[16].find("OK"), std::string::npos) << screen;
  EXPECT_NE(rows[26].find("Esc: abbrechen"), std::string::npos) << screen;

  Tmux("send-keys -t setup Escape");
  for (int i = 0; i < 100 && !fs::exists(Root() / "rc.txt"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(fs::exists(Root() / "rc.txt")) << WaitForScreen("never");
  EXPECT_EQ(testsupport::ReadText(Root() / "rc.txt"), "0\n");
}

}  // namespace

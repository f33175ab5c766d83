// The installer in a real terminal: tmux gives it one (CI has none), and
// its screen is read back with capture-pane.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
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

  // Waits up to ten seconds for the pane to show all `texts`; the pane's text.
  std::string WaitForScreen(std::initializer_list<std::string_view> texts) {
    std::string screen;
    for (int i = 0; i < 100; ++i) {
      Tmux("capture-pane -p -t " + session_, Root() / "pane.txt");
      screen = fs::exists(Root() / "pane.txt") ? testsupport::ReadText(Root() / "pane.txt") : "";
      if (std::all_of(texts.begin(), texts.end(), [&](std::string_view text) {
            return screen.find(text) != std::string::npos;
          })) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return screen;
  }
  std::string WaitForScreen(std::string_view text) { return WaitForScreen({text}); }

  // Starts `shell` (run in Root()) in a new tmux session of the size given.
  // The command reaches the session's shell through the one that starts
  // tmux, inside double quotes: "$" must reach it as it is.
  void StartSession(const std::string& shell, int width = 100, int height = 30) {
    std::string quoted;
    for (char c : "cd '" + Root().string() + "' && " + shell) {
      if (c == '$' || c == '"' || c == '\\' || c == '`') quoted += '\\';
      quoted += c;
    }
    ASSERT_EQ(Tmux("new-session -d -s " + session_ + " -x " + std::to_string(width) + " -y " +
                   std::to_string(height) + " \"" + quoted + "\""),
              0);
  }

  // The installer on the fixture diskette, as a shell command.
  std::string SetupCommand(const std::string& env = "") const {
    return env + " DOS_DRIVES='A=" + DiskA().string() + ";D=" + DriveD().string() + "' '" +
           (DiskA() / "setup").string() + "'";
  }

  // Waits up to ten seconds for a file the session writes; its text.
  std::string WaitForFile(const std::string& name) {
    for (int i = 0; i < 100 && !fs::exists(Root() / name); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return fs::exists(Root() / name) ? testsupport::ReadText(Root() / name) : "(no " + name + ")";
  }

  // Ends the installer in a session by the signal; its terminal must be as
  // a shell left it.
  void EndBySignal(int signal_number);

  std::string socket_ = "lexikulo-setup-" + std::to_string(getpid());
  std::string session_ = "setup";
};

// Whether the text at `at` of a line captured with its escape sequences
// (capture-pane -e) is shown in reverse video.
bool ReverseAt(const std::string& line, std::size_t at) {
  bool reverse = false;
  for (std::size_t i = line.find("\x1b["); i < at; i = line.find("\x1b[", i + 1)) {
    std::size_t end = line.find_first_not_of("0123456789;", i + 2);
    if (end == std::string::npos || line[end] != 'm') continue;
    std::string params = line.substr(i + 2, end - i - 2) + ";";
    for (std::size_t p = 0, q; (q = params.find(';', p)) != std::string::npos; p = q + 1) {
      std::string param = params.substr(p, q - p);
      if (param.empty() || param == "0" || param == "27") reverse = false;
      if (param == "7") reverse = true;
    }
  }
  return reverse;
}

TEST_F(SetupTerminalTest, ShowsTheWelcomeDialogCentredAndEndsWithEscape) {
  WriteInf(
      "[SETUP]\nTITLE=QUIM 1.0\nCAPTION=QUIM Installation\n"
      "Welcome=Willkommen! Gr\x81\xE1"
      "e aus dem Terminal.\nDEFDIR=D:\\QUIM\n");  // CP437
  StartSession(SetupCommand() + "; echo $? > rc.txt; sleep 20");
  // The background and the bottom row come before the dialog.
  std::string screen = WaitForScreen({"Esc: abbrechen", "Terminal.", "OK"});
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

  Tmux("send-keys -t " + session_ + " Escape");
  EXPECT_EQ(WaitForFile("rc.txt"), "0\n");
}

TEST_F(SetupTerminalTest, RefusesATerminalThatCannotPlaceTheCursor) {
  WriteInf("[SETUP]\nWelcome=Willkommen\n");
  StartSession(SetupCommand("TERM=dumb") + "; echo $? > rc.txt; sleep 20");
  EXPECT_EQ(WaitForFile("rc.txt"), "2\n");
  const std::string screen = WaitForScreen("braucht ein Terminal");
  EXPECT_NE(screen.find("setup: braucht ein Terminal (oder SETUP_SCREEN=headless)."),
            std::string::npos)
      << screen;
  EXPECT_EQ(screen.find("Willkommen"), std::string::npos) << screen;
}

TEST_F(SetupTerminalTest, WithoutColoursTheFocusedButtonIsReversed) {
  WriteInf("[SETUP]\nWelcome=Willkommen\n");
  StartSession(SetupCommand("TERM=vt100") + "; sleep 20");
  WaitForScreen("Esc: abbrechen");
  Tmux("capture-pane -e -p -t " + session_, Root() / "pane.txt");
  const std::string pane = testsupport::ReadText(Root() / "pane.txt");
  const std::size_t row = pane.find("Abbruch");
  ASSERT_NE(row, std::string::npos) << pane;
  const std::string line =
      pane.substr(pane.rfind('\n', row) + 1, pane.find('\n', row) - pane.rfind('\n', row) - 1);
  // "O~K~" has the focus: its face is reversed, the other button's not.
  const std::size_t ok = line.find("     O");
  ASSERT_NE(ok, std::string::npos) << line;
  EXPECT_TRUE(ReverseAt(line, ok + 5)) << line;
  EXPECT_FALSE(ReverseAt(line, line.find("Abbruch"))) << line;
}

TEST_F(SetupTerminalTest, TooSmallATerminalSaysHowLargeItMustBe) {
  WriteInf("[SETUP]\nWelcome=Willkommen\n");
  StartSession(SetupCommand() + "; echo $? > rc.txt; sleep 20", 60, 20);
  std::string screen = WaitForScreen("zu klein");
  EXPECT_NE(screen.find("Das Terminal ist zu klein: setup braucht 80 × 25 Zeichen, es"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("hat 60 × 20."), std::string::npos) << screen;
  // Keys wait for a screen the user can see: Escape would end the welcome.
  Tmux("send-keys -t " + session_ + " Escape");
  Tmux("resize-window -t " + session_ + " -x 100 -y 30");
  screen = WaitForScreen("Willkommen");
  EXPECT_NE(screen.find("Willkommen"), std::string::npos) << screen;
  EXPECT_FALSE(fs::exists(Root() / "rc.txt"));
  Tmux("send-keys -t " + session_ + " Escape");
  EXPECT_EQ(WaitForFile("rc.txt"), "0\n");
}

TEST_F(SetupTerminalTest, SignalGivesTheTerminalBack) {
  // Closing the terminal, and being told to end.
  for (int signal_number : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    session_ = "setup" + std::to_string(signal_number);
    for (const char* file : {"pid.txt", "rc.txt", "stty.txt"}) fs::remove(Root() / file);
    EndBySignal(signal_number);
  }
}

void SetupTerminalTest::EndBySignal(int signal_number) {
  WriteInf("[SETUP]\nWelcome=Willkommen\n");
  // The script's shell leaves its process to the installer, so its id is
  // the installer's; afterwards the session's shell reads the terminal's
  // modes.
  testsupport::WriteText(Root() / "run.sh", "echo $$ > pid.part && mv pid.part pid.txt\nexec " +
                                                SetupCommand("env") + "\n");
  StartSession("sh run.sh; echo $? > rc.txt; stty -a > stty.txt; sleep 20");
  WaitForScreen("Willkommen");
  const int pid = std::stoi(WaitForFile("pid.txt"));
  ASSERT_EQ(::kill(pid, signal_number), 0);
  EXPECT_EQ(WaitForFile("rc.txt"), std::to_string(128 + signal_number) + "\n");
  // The modes a shell reads lines in, as before the installer.
  std::string modes = WaitForFile("stty.txt");
  std::replace(modes.begin(), modes.end(), '\n', ' ');
  for (const char* mode : {"icanon", "echo", "icrnl", "isig", "opost"}) {
    EXPECT_NE((" " + modes).find(std::string(" ") + mode + " "), std::string::npos) << mode << "\n"
                                                                                    << modes;
  }
}

}  // namespace

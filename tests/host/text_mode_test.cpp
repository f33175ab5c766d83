// The keyboard of text mode on the SDL machine, end to end: bytes piped into
// stdin, a stdin that has ended, and a real terminal (a tmux pane of the
// test's own) that must be in raw mode while the program reads it and as it
// was afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "tests/support/test_support.h"

namespace testsupport {
namespace {

using namespace std::chrono_literals;

std::string Program() {
  return (BinaryDir() / "tests" / "host_text_keys").string();
}

// What a file holds once `done` finds it complete, or after 30 s.
std::string AwaitFile(const std::filesystem::path& file,
                      const std::function<bool(const std::string&)>& done) {
  std::string text;
  for (auto deadline = std::chrono::steady_clock::now() + 30s;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
    text = std::filesystem::exists(file) ? ReadText(file) : "";
    if (done(text)) break;
  }
  return text;
}

TEST(TextModeTest, PipedBytesBecomeKeystrokes) {
  WriteBytes("input", {'a', 0x1b, '[', 'A', 0xc3, 0xa4, '\n', 'q'});
  EXPECT_EQ(RunCommand("(LEXIKULO_VIDEO=sdl " + Program() + " keys.txt <input)"), 0);
  EXPECT_EQ(ReadText("keys.txt"), "ready\n97\n0\n72\n132\n13\n113\n");
}

TEST(TextModeTest, WaitingForAKeyAfterStdinEndedEndsWithCode3) {
  EXPECT_EQ(RunCommand("LEXIKULO_VIDEO=sdl " + Program() + " keys.txt", {}, "stderr.txt"), 3);
  EXPECT_NE(ReadText("stderr.txt").find("the keyboard input has ended"), std::string::npos);
}

class TerminalTest : public testing::Test {
 protected:
  void TearDown() override { Tmux("kill-server"); }

  int Tmux(const std::string& command) {
    return RunCommand("tmux -L " + socket_ + " -f /dev/null " + command);
  }

  std::string socket_ = "lexikulo-test-" + std::to_string(getpid());
};

TEST_F(TerminalTest, RawWhileReadingAndRestoredAfterwards) {
  std::filesystem::path keys = ScratchDir() / "keys.txt", stty = ScratchDir() / "stty.txt";
  std::string shell = "LEXIKULO_VIDEO=sdl " + Program() + " " + keys.string() + "; stty -a >" +
                      stty.string() + "; sleep 30";
  ASSERT_EQ(Tmux("new-session -d -x 80 -y 24 \"" + shell + "\""), 0);
  ASSERT_EQ(AwaitFile(keys, [](const std::string& t) { return !t.empty(); }), "ready\n");

  // No Enter is needed, Ctrl-C is a key, and nothing ends the program but "q".
  ASSERT_EQ(Tmux("send-keys -t 0 a Left C-c"), 0);
  ASSERT_EQ(Tmux("send-keys -t 0 -l \xc3\xa4q"), 0);
  EXPECT_EQ(AwaitFile(keys, [](const std::string& t) { return t.ends_with("113\n"); }),
            "ready\n97\n0\n75\n3\n132\n113\n");

  std::string after = AwaitFile(stty, [](const std::string& t) { return !t.empty(); });
  std::vector<std::string> flags;
  std::istringstream words(after);
  for (std::string word; words >> word;) flags.push_back(word);
  for (const char* flag : {"icanon", "echo", "isig", "icrnl"}) {
    EXPECT_NE(std::find(flags.begin(), flags.end(), flag), flags.end()) << flag << " in\n" << after;
  }
}

}  // namespace
}  // namespace testsupport

// A user who stops the installer: Esc or Ctrl+C while it copies asks
// whether to stop, keys typed ahead do not act on the next dialog, and a
// signal mid-copy leaves no temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/setup/run_setup.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Listing;
using testsupport::ReadText;
using testsupport::WriteBytes;
using testsupport::WriteText;

const char kInf[] =
    "[SETUP]\n"
    "CAPTION=QUIM Installation\n"
    "DEFDIR=D:\\QUIM\n"
    "EXIT=QUIM ist installiert.\n"
    "ERROR=Die Installation ist misslungen.\n"
    "[DISKS]\n"
    "1=A,die Programmdiskette\n"
    "[FILES]\n"
    "1:A.DAT\n"
    "1:B.TXT\n"
    "[INI]\n"
    "D:\\QUIM.INI,A,B,C\n";

bool Shows(const std::string& dump, const std::string& text) {
  return dump.find(text) != std::string::npos;
}

class SetupInterruptTest : public SetupRun {
 protected:
  void SetUp() override {
    SetupRun::SetUp();
    WriteBytes(DiskA() / "A.DAT", SampleBinary(100000, 3));
    WriteText(DiskA() / "B.TXT", "b");
    fs::create_directories(DriveD() / "QUIM");
    WriteText(DriveD() / "QUIM" / "A.DAT", "alt");
    WriteInf(kInf);
  }
};

TEST_F(SetupInterruptTest, EscOrCtrlCWhileCopyingAsksWhetherToStop) {
  struct Case {
    const char* pressed;
    const char* answer;
    bool stops;
  };
  const Case cases[] = {
      {"Esc", "key Enter", true},  // "Ja" is the default button
      {"ctrl-c", "type j", true},
      {"Esc", "type n", false},
      {"ctrl-c", "key Esc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pressed) + ", " + c.answer);
    fs::remove(DriveD() / "QUIM.INI");
    fs::remove(DriveD() / "QUIM" / "SETUP.LOG");
    WriteText(DriveD() / "QUIM" / "A.DAT", "alt");
    ASSERT_EQ(Run(std::string("key Enter\nkey Enter\npress ") + c.pressed + "\ndump ask.txt\n" +
                  c.answer + "\ndump end.txt\nkey Enter\n"),
              0);
    const std::string ask = Dump("ask.txt");
    EXPECT_TRUE(Shows(ask, " Best\u00E4tigen ")) << ask;
    EXPECT_TRUE(Shows(ask, "Installation abbrechen?"));
    const std::string end = Dump("end.txt");
    if (c.stops) {
      EXPECT_TRUE(Shows(end, "Die Installation ist misslungen.")) << end;
      EXPECT_EQ(ReadText(DriveD() / "QUIM" / "A.DAT"), "alt");
      EXPECT_EQ(Listing(DriveD() / "QUIM"), std::vector<std::string>{"A.DAT"});
      EXPECT_FALSE(fs::exists(DriveD() / "QUIM.INI"));
      EXPECT_EQ(Output(), "");
    } else {
      EXPECT_TRUE(Shows(end, "QUIM ist installiert.")) << end;
      EXPECT_EQ(testsupport::ReadBytes(DriveD() / "QUIM" / "A.DAT"), SampleBinary(100000, 3));
      EXPECT_EQ(Listing(DriveD() / "QUIM"),
                (std::vector<std::string>{"A.DAT", "B.TXT", "SETUP.LOG"}));
      EXPECT_TRUE(fs::exists(DriveD() / "QUIM.INI"));
    }
  }
}

TEST_F(SetupInterruptTest, KeysTypedAheadDoNotActOnTheNextDialog) {
  // Nothing to copy, so nothing looks at the keys before the closing
  // message: without the discarding, the first Esc would end the welcome
  // dialog and the second one the closing message unseen.
  WriteInf("[SETUP]\nWelcome=Willkommen!\nDEFDIR=D:\\QUIM\nEXIT=QUIM ist installiert.\n");
  ASSERT_EQ(Run("press Esc\ndump welcome.txt\nkey Enter\nkey Enter\npress Esc\npress x\n"
                "dump exit.txt\nkey Enter\n"),
            0);
  EXPECT_TRUE(Shows(Dump("welcome.txt"), "Willkommen!")) << Dump("welcome.txt");
  EXPECT_TRUE(Shows(Dump("exit.txt"), "QUIM ist installiert.")) << Dump("exit.txt");
  EXPECT_EQ(Output(),
            "Die Dateien wurden nach " + (DriveD() / "QUIM").string() + " installiert.\n");
}

// Whether a name with a leading "." (a temporary file) is in the directory.
bool HoldsTemporaryFile(const fs::path& dir) {
  for (const std::string& name : Listing(dir)) {
    if (name[0] == '.') return true;
  }
  return false;
}

TEST_F(SetupInterruptTest, SignalMidCopyLeavesNoTemporaryFileBehind) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    const int pid = Start();
    ASSERT_GT(pid, 0);
    // The question stops the copy with its temporary file written in part;
    // the installer then waits for the rest of the script.
    std::ofstream script(Script());
    script << "key Enter\nkey Enter\npress Esc\n" << std::flush;
    bool under_way = false;
    for (int i = 0; i < 200 && !under_way; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      under_way = HoldsTemporaryFile(DriveD() / "QUIM");
    }
    EXPECT_TRUE(under_way) << ReadText(Root() / "stderr.txt");
    ::kill(pid, signal_number);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_EQ(Listing(DriveD() / "QUIM"), std::vector<std::string>{"A.DAT"});
    EXPECT_EQ(ReadText(DriveD() / "QUIM" / "A.DAT"), "alt");
  }
}

}  // namespace

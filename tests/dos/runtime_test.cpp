// Program exit: exit codes, Halt, exit procedures and the run-time error
// report, in this process and, for what ends a process, in a child.
#include <stdexcept>

#include "tests/dos/dos_fixture.h"

namespace dostest {
namespace {

// The probe is built beside this test program.
fs::path Probe() {
  // Found through the running executable, so the tests may be started from any directory.
  return fs::read_symlink("/proc/self/exe").parent_path() / "dos_probe";
}

TEST(DosRuntime, RunMainReturnsTheExitCodeOfEveryWayOut) {
  std::string order;
  // Called inside the body on every pass, since exit procedures are used up by the RunMain they
  // were added in.
  auto procs = [&order] {
    dos::AddExitProc([&order] { order += "1"; });
    dos::AddExitProc([&order] { order += "2"; });
  };
  struct Case {
    std::function<int()> body;
    int code;
  } cases[] = {
      {[] { return 3; }, 3},
      {[]() -> int { dos::Halt(7); }, 7},
      {[]() -> int { dos::RunTimeError(dos::kDiskWriteError); }, 101},
      {[] {
         dos::Check(dos::kOk);
         return 0;
       },
       0},
      {[] {
         dos::Check(dos::kFileNotFound);
         return 0;
       },
       2},
  };
  for (const Case& c : cases) {
    order.clear();
    // Keeps the run-time error reports out of the test's own output. GoogleTest allows one capture
    // at a time, so it must be ended before the next pass.
    testing::internal::CaptureStdout();
    int code = dos::RunMain([&] {
      procs();
      return c.body();
    });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(order, "21");  // last added first, and each once
  }
}

TEST(DosRuntime, ExitProceduresRunOnceEvenWhenTheyEndTheProgram) {
  int runs = 0;
  int code = dos::RunMain([&]() -> int {
    dos::AddExitProc([&] {
      // Halt in an exit procedure ends that procedure alone: the other still runs, and the body's
      // code 1 is not replaced by 5 or 100.
      ++runs;
      dos::Halt(5);
    });
    dos::AddExitProc([&] {
      ++runs;
      dos::RunTimeError(100);
    });
    return 1;
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(dos::RunMain([] { return 0; }), 0);  // nothing left over
  EXPECT_EQ(runs, 2);
}

TEST(DosRuntime, OtherExceptionsPassThroughAfterTheExitProcedures) {
  bool closed = false;
  EXPECT_THROW(dos::RunMain([&]() -> int {
                 dos::AddExitProc([&] { closed = true; });
                 throw std::runtime_error("bug");
               }),
               std::runtime_error);
  EXPECT_TRUE(closed);
}

TEST(DosRuntime, StandardCatchesDoNotSwallowTheExit) {
  int code = dos::RunMain([]() -> int {
    try {
      dos::Halt(4);
    } catch (const std::exception&) {
      // Reached if the exit travelled as a std::exception; the code would then be 1.
      return 1;
    }
  });
  EXPECT_EQ(code, 4);
}

TEST(DosRuntime, RunTimeErrorReportsAfterTheExitProcedures) {
  fs::path out = testsupport::ScratchDir() / "probe.out";
  EXPECT_EQ(testsupport::RunCommand(Probe().string() + " runtime-error 101", out), 101);
  EXPECT_EQ(testsupport::ReadText(out), "last added\nfirst added\nRuntime error 101\n");
  // Halt prints no report even with a code other than 0.
  EXPECT_EQ(testsupport::RunCommand(Probe().string() + " halt 3", out), 3);
  EXPECT_EQ(testsupport::ReadText(out), "last added\nfirst added\n");
}

TEST(DosRuntime, HaltOutsideRunMainEndsTheProcess) {
  // EXPECT_EXIT runs the statement in a child process, so the test program survives it.
  EXPECT_EXIT(dos::Halt(6), testing::ExitedWithCode(6), "");
  EXPECT_EXIT(dos::RunTimeError(150), testing::ExitedWithCode(150), "");
}

using DosFaultsFromEnvironment = DosTest;

TEST_F(DosFaultsFromEnvironment, DosFaultsReachAChildProcess) {
  fs::path out = root_ / "probe.out";
  // Entries are split at ";", and the empty and the malformed one are passed over without harming
  // the rest. Patterns match without regard to case.
  std::string faults = "create:*.neu=5;open:b.dat=152;;bogus;write:C.LOG=4;free=777";
  std::string command =
      "cd " + root_.string() + " && DOS_FAULTS='" + faults + "' " + Probe().string() + " faults";
  // The file has to exist, so that the failing open can come from the fault and not from a missing
  // file.
  Put("b.dat", "x");
  ASSERT_EQ(testsupport::RunCommand(command, out), 0);
  // "write:C.LOG=4" lets four bytes through before the disk counts as full: the write ends with
  // 101, and c.log holds "0123".
  EXPECT_EQ(Get("probe.out"), "create 5\nopen 152\nwrite 101 4\nfree 777\n");
  EXPECT_EQ(Get("c.log"), "0123");
  EXPECT_FALSE(fs::exists(root_ / "A.NEU"));
}

}  // namespace
}  // namespace dostest

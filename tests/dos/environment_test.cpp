// The environment in its DOS form, and the date and time.
#include <stdlib.h>

#include "platform/cp437/cp437.h"
#include "tests/dos/dos_fixture.h"

// Sets variables in the host's environment and checks what dos::GetEnv and dos::EnvStrings make of
// them, then swaps the clock behind dos::Now. Environment and clock source belong to the whole
// process, so the fixture puts both back after each test.
extern char** environ;

namespace dostest {
namespace {

class DosEnvironment : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    const char* path = std::getenv("PATH");
    saved_path_ = path ? path : "";
  }
  void TearDown() override {
    ::setenv("PATH", saved_path_.c_str(), 1);
    ::unsetenv("LEXIKULO_T1");
    ::unsetenv("LEXIKULO_T2");
    dos::SetClockSource({});
    DosTest::TearDown();
  }
  std::string saved_path_;
};

TEST_F(DosEnvironment, PathsAppearInTheirDosForm) {
  ::setenv("PATH", ("/usr/bin:" + Host("e") + "::relative/dir").c_str(), 1);
  ::setenv("LEXIKULO_T1", Host("t").c_str(), 1);
  ::setenv("LEXIKULO_T2", "Grüße /not/a/path", 1);
  // Host("e") lies below both mapped directories and takes the deeper one, E:. The empty entry
  // stays empty, and the relative one keeps its slash.
  EXPECT_EQ(dos::GetEnv("path"), "C:\\usr\\bin;E:\\;;relative/dir");
  EXPECT_EQ(dos::GetEnv("lexikulo_t1"), "D:\\t");
  EXPECT_EQ(dos::GetEnv("LEXIKULO_T2"), "Grüße /not/a/path"_cp437);
  EXPECT_EQ(dos::GetEnv("LEXIKULO_NONE"), "");
}

TEST_F(DosEnvironment, StringsKeepTheOrderOfTheEnvironment) {
  ::setenv("LEXIKULO_T1", "a", 1);
  std::vector<std::string> strings = dos::EnvStrings();
  std::size_t count = 0, at = 0;
  for (char** entry = environ; *entry != nullptr; ++entry, ++count) {
    // environ is walked for the index, because the variable's place depends on the host.
    if (std::string(*entry) == "LEXIKULO_T1=a") at = count;
  }
  ASSERT_EQ(strings.size(), count);
  EXPECT_EQ(strings[at], "LEXIKULO_T1=a");
}

TEST_F(DosEnvironment, ClockSourceReplacesTheHostClock) {
  dos::SetClockSource([] {
    dos::TDateTime t;
    t.Year = 1994;
    t.Hundredths = 42;
    return t;
  });
  EXPECT_EQ(dos::Now().Year, 1994);
  EXPECT_EQ(dos::Now().Hundredths, 42);
  // An empty function brings the host clock back.
  dos::SetClockSource({});
  dos::TDateTime now = dos::Now();
  EXPECT_GE(now.Year, 2024);
  EXPECT_GE(now.Month, 1);
  EXPECT_LE(now.Month, 12);
  EXPECT_LE(now.DayOfWeek, 6);
  EXPECT_LE(now.Hundredths, 99);
}

}  // namespace
}  // namespace dostest

// The programs' command-line conventions: numbers in a range, and --help
// and --version of every program a user may run, as built.
#include "platform/cmdline/cmdline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(CommandLine, NumbersAreWholeDecimalsInTheirRange) {
  struct TCase {
    const char* Text;
    std::optional<std::int64_t> Value;  // in 0 to 15
  } cases[] = {
      {"0", 0},
      {"15", 15},
      {"007", 7},
      {"16", std::nullopt},
      {"-1", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+3", std::nullopt},
      {" 3", std::nullopt},
      {"3 ", std::nullopt},
      {"3x", std::nullopt},
      {"0x3", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  // Both ends of the range count, so 0 and 15 pass and 16 does not. Leading zeros stay decimal,
  // and a value too long for 64 bits has to be refused rather than wrap into the range.
  for (const TCase& c : cases) EXPECT_EQ(cmdline::Number(c.Text, 0, 15), c.Value) << c.Text;
  // The magnitude of INT64_MIN is one more than INT64_MAX, so reading the digits as a positive
  // number and negating afterwards would overflow here.
  EXPECT_EQ(cmdline::Number("-9223372036854775808", INT64_MIN, 0), INT64_MIN);
  EXPECT_EQ(cmdline::Number("-5", -10, -1), -5);
}

TEST(CommandLine, ARefusedValueNamesTheRange) {
  EXPECT_EQ(cmdline::RangeError("--depth", "300", 1, 200),
            "--depth takes a number from 1 to 200, not 300");
  // An empty value drops the ", not ..." ending, which would otherwise name nothing.
  EXPECT_EQ(cmdline::RangeError("--depth", "", 1, 200), "--depth takes a number from 1 to 200");
}

struct TRun {
  int Code;
  std::string Out, Err;
};

// The program of build/bin in an empty directory of its own.
TRun RunProgram(const std::string& program, const std::string& args, const fs::path& dir) {
  // The directory must exist before the cd, and also before "../out.txt" can be resolved through
  // it.
  fs::create_directories(dir);
  // The output files lie beside the directory, so they don't count when the caller checks that it
  // is still empty. `args` stays unquoted, so the shell splits it into separate options.
  const int code = testsupport::RunCommand(
      "cd '" + dir.string() + "' && '" + (testsupport::BinaryDir() / "bin" / program).string() +
          "' " + args,
      dir / "../out.txt", dir / "../err.txt");
  return {code, testsupport::ReadText(dir / "../out.txt"),
          testsupport::ReadText(dir / "../err.txt")};
}

// Each answers before it needs anything (a dictionary, a terminal, a
// window) and leaves nothing behind. The game and the installer speak
// German, the tools English.
TEST(CommandLine, EveryProgramAnswersHelpAndVersion) {
  struct TCase {
    const char* Program;
    const char* Usage;
  } cases[] = {
      {"lexikulo", "Aufruf: lexikulo "},
      {"setup", "Aufruf: setup\n"},
      {"lexikulo-dict", "usage: lexikulo-dict build "},
      {"lexikulo-engine", "usage: lexikulo-engine move "},
      {"lexikulo-mkdisk", "usage: lexikulo-mkdisk SETUP.INF "},
      {"lexikulo-layers", "usage: lexikulo-layers\n"},
      {"dcl-streams", "usage: dcl-streams write "},
      {"icongen", "usage: icongen OUT_DIR "},
  };
  int n = 0;
  for (const TCase& c : cases) {
    const std::string program = c.Program;
    // Both runs of a program share one directory, "run1" for the first program, so the check for
    // emptiness at the end covers both.
    const fs::path dir = testsupport::ScratchDir() / ("run" + std::to_string(++n));
    TRun run = RunProgram(program, "--version", dir);
    EXPECT_EQ(run.Code, 0) << program;
    // The game prints only its name and version; the others put the package between, as in "setup
    // (lexikulo) " and the version.
    const std::string belongs = program == "lexikulo" ? "" : " (lexikulo)";
    EXPECT_EQ(run.Out, program + belongs + " " LEXIKULO_VERSION "\n");
    EXPECT_EQ(run.Err, "") << program;

    run = RunProgram(program, "--help", dir);
    EXPECT_EQ(run.Code, 0) << program;
    // Only the start is compared; a "\n" in the expected text also proves that the usage line
    // takes no arguments.
    EXPECT_TRUE(run.Out.starts_with(c.Usage)) << run.Out;
    EXPECT_TRUE(run.Out.ends_with("\n")) << run.Out;
    EXPECT_EQ(run.Err, "") << program;
    EXPECT_TRUE(fs::is_empty(dir)) << program;
  }
}

// Writes to /dev/full fail as on a full disk, often only once buffered output is flushed, so
// success must not be reported before that.
TEST(CommandLine, HelpAndVersionFailWhenTheOutputCannotBeWritten) {
  for (const char* args : {"lexikulo-dict --version", "lexikulo --help"}) {
    // The quote closes before the slash, so the shell still splits the program from its option.
    EXPECT_EQ(testsupport::RunCommand("{ '" + (testsupport::BinaryDir() / "bin").string() + "'/" +
                                      args + " >/dev/full; }"),
              1)
        << args;
  }
}

}  // namespace

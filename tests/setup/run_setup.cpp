// The fixture that runs the installer headless, and compressed fixtures.
#include "tests/setup/run_setup.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "platform/dcl/dcl.h"

namespace fs = std::filesystem;

namespace {
// Builds a directory tree of fixture drives for each test and runs the installer on it through a
// shell command line, with its output and screen dumps kept in the same tree. SetUp must come
// first, since the other methods work below root_. Run waits for the exit code, while Start
// returns at once with a process id. The free functions make repeatable file contents. Paths are
// put in single quotes with nothing escaped, so they must not contain one.
std::string Quote(const fs::path& p) {
  return "'" + p.string() + "'";
}
}  // namespace

void SetupRun::SetUp() {
  // Short, so that the DOS paths below it stay within 79 characters.
  static int runs = 0;
  // The counter gives each test of the process a fresh directory, so copy_file below does not meet
  // a "setup" already there.
  root_ = testsupport::ScratchDir() / ("run" + std::to_string(++runs));
  fs::create_directories(DiskA());
  fs::create_directories(DiskB());
  fs::create_directories(DriveD());
  fs::copy_file(SETUP_PROGRAM, DiskA() / "setup");
}

void SetupRun::UseShippedProgram() const {
  // SetUp has already put a "setup" there, and copy_file fails on an existing file without this
  // option.
  fs::copy_file(SHIPPED_SETUP_PROGRAM, DiskA() / "setup", fs::copy_options::overwrite_existing);
}

void SetupRun::WriteInf(const std::string& text) const {
  std::string crlf;
  // Text must come with bare "\n": a "\r\n" would turn into "\r\r\n".
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  testsupport::WriteText(DiskA() / "SETUP.INF", crlf);
}

std::string SetupRun::Command(const std::string& script, const std::string& faults) const {
  std::string drives =
      "A=" + DiskA().string() + ";B=" + DiskB().string() + ";D=" + DriveD().string();
  // `script` goes in unquoted, so the caller quotes it if need be; a bare name is found because of
  // the cd. With exec the shell is replaced, so the process id Start returns is the installer's
  // and signals reach it directly.
  return "cd " + Quote(root_) + " && exec env DOS_DRIVES=" + Quote(drives) +
         " DOS_FAULTS=" + Quote(faults) + " SETUP_SCREEN=headless SETUP_INPUT=" + script + " " +
         Quote(DiskA() / "setup");
}

int SetupRun::Run(const std::string& script, const std::string& faults) const {
  testsupport::WriteText(root_ / "script.txt", script);
  return testsupport::RunCommand(Command("script.txt", faults), root_ / "stdout.txt",
                                 root_ / "stderr.txt");
}

int SetupRun::RunWithoutDrives(const fs::path& program, const std::string& script) const {
  testsupport::WriteText(root_ / "script.txt", script);
  // env -u also drops a DOS_DRIVES inherited from the test's own environment. A relative `program`
  // would be looked up from root_.
  return testsupport::RunCommand("cd " + Quote(root_) +
                                     " && env -u DOS_DRIVES SETUP_SCREEN=headless "
                                     "SETUP_INPUT=script.txt " +
                                     Quote(program),
                                 root_ / "stdout.txt", root_ / "stderr.txt");
}

int SetupRun::Start(const std::string& faults) const {
  // mkfifo fails if the name exists, as it does after an earlier Start in the same test. The
  // caller has to write the FIFO and wait for the process.
  fs::remove(Script());
  EXPECT_EQ(::mkfifo(Script().c_str(), 0600), 0);
  const std::string command = Command(Quote(Script()), faults) + " >" +
                              Quote(root_ / "stdout.txt") + " 2>" + Quote(root_ / "stderr.txt");
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  // Stays -1 if the spawn fails, which callers can test for.
  pid_t pid = -1;
  EXPECT_EQ(::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  return pid;
}

std::string SetupRun::Output() const {
  return testsupport::ReadText(root_ / "stdout.txt");
}

std::string SetupRun::Dump(const std::string& name) const {
  fs::path file = root_ / name;
  // A missing dump gives a text naming it, so a failed comparison shows which one was absent.
  return fs::exists(file) ? testsupport::ReadText(file) : "(no dump " + name + ")";
}

std::vector<std::uint8_t> Implode(const std::vector<std::uint8_t>& data, bool ascii,
                                  std::size_t dictionary_size) {
  std::vector<std::uint8_t> out;
  EXPECT_EQ(dcl::implode(data, out, ascii ? dcl::LiteralMode::kAscii : dcl::LiteralMode::kBinary,
                         dictionary_size),
            dcl::kOk);
  return out;
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::vector<std::uint8_t> SampleText(std::size_t size) {
  static const char* const kWords[] = {"Wort ",   "Spiel ",    "Brett ",    "Stein ", "legen ",
                                       "Punkte ", "\216rger ", "sch\x94n ", "\r\n"};
  // A fixed seed and a plain % instead of a library distribution give the same text for a size on
  // every run.
  std::mt19937 rng(7);
  std::string text;
  while (text.size() < size) text += kWords[rng() % std::size(kWords)];
  // The last word usually overshoots, so the text may end within a word.
  text.resize(size);
  return Bytes(text);
}

std::vector<std::uint8_t> SampleBinary(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> data;
  while (data.size() < size) {
    if (data.size() > 16 && rng() % 3 == 0) {
      // Never further back than the data reaches, so the index below stays valid.
      std::size_t back = 1 + rng() % std::min<std::size_t>(data.size(), 3000);
      // Copies 3 to 42 bytes. The source moves along as data grows and may overlap the copy: with
      // `back` 1 the last byte is repeated n times.
      for (std::size_t n = 3 + rng() % 40; n > 0 && data.size() < size; --n) {
        data.push_back(data[data.size() - back]);
      }
    } else {
      data.push_back(static_cast<std::uint8_t>(rng()));
    }
  }
  return data;
}

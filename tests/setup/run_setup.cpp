// The fixture that runs the installer headless, and compressed fixtures.
#include "tests/setup/run_setup.h"

#include <random>

#include "platform/dcl/dcl.h"

namespace fs = std::filesystem;

namespace {
std::string Quote(const fs::path& p) {
  return "'" + p.string() + "'";
}
}  // namespace

void SetupRun::SetUp() {
  // Short, so that the DOS paths below it stay within 79 characters.
  static int runs = 0;
  root_ = testsupport::ScratchDir() / ("run" + std::to_string(++runs));
  fs::create_directories(DiskA());
  fs::create_directories(DiskB());
  fs::create_directories(DriveD());
  fs::copy_file(SETUP_PROGRAM, DiskA() / "setup");
}

void SetupRun::UseShippedProgram() const {
  fs::copy_file(SHIPPED_SETUP_PROGRAM, DiskA() / "setup", fs::copy_options::overwrite_existing);
}

void SetupRun::WriteInf(const std::string& text) const {
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  testsupport::WriteText(DiskA() / "SETUP.INF", crlf);
}

int SetupRun::Run(const std::string& script, const std::string& faults) const {
  testsupport::WriteText(root_ / "script.txt", script);
  std::string drives =
      "A=" + DiskA().string() + ";B=" + DiskB().string() + ";D=" + DriveD().string();
  std::string command = "cd " + Quote(root_) + " && DOS_DRIVES=" + Quote(drives) +
                        " DOS_FAULTS=" + Quote(faults) +
                        " SETUP_SCREEN=headless SETUP_INPUT=script.txt " + Quote(DiskA() / "setup");
  return testsupport::RunCommand(command, root_ / "stdout.txt", root_ / "stderr.txt");
}

std::string SetupRun::Output() const {
  return testsupport::ReadText(root_ / "stdout.txt");
}

std::string SetupRun::Dump(const std::string& name) const {
  fs::path file = root_ / name;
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
  static const char* const kWords[] = {"Wort ",
                                       "Spiel ",
                                       "Brett ",
                                       "Stein ",
                                       "legen ",
                                       "Punkte ",
                                       "\x8E"
                                       "rger ",
                                       "sch\x94n ",
                                       "\r\n"};
  std::mt19937 rng(7);
  std::string text;
  while (text.size() < size) text += kWords[rng() % std::size(kWords)];
  text.resize(size);
  return Bytes(text);
}

std::vector<std::uint8_t> SampleBinary(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> data;
  while (data.size() < size) {
    if (data.size() > 16 && rng() % 3 == 0) {
      std::size_t back = 1 + rng() % std::min<std::size_t>(data.size(), 3000);
      for (std::size_t n = 3 + rng() % 40; n > 0 && data.size() < size; --n) {
        data.push_back(data[data.size() - back]);
      }
    } else {
      data.push_back(static_cast<std::uint8_t>(rng()));
    }
  }
  return data;
}

/*
 * Finds the source and build trees, reads and writes whole files, lists directories and runs shell
 * commands for the tests. The text functions go through the byte functions, so line ends stay
 * untouched, and a failed open for reading throws instead of giving an empty result.
 */
#include "tests/support/test_support.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace testsupport {
namespace fs = std::filesystem;

namespace {
fs::path FromEnv(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return fs::path(value != nullptr && *value != '\0' ? value : fallback);
}
std::string Quote(const fs::path& p) {
  std::string s = "'";
  // A single quote can't stand inside single quotes in the shell, so it closes them, adds an
  // escaped quote and reopens them: a'b becomes 'a'\''b'.
  for (char c : p.string()) s += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return s + "'";
}
}  // namespace

// The trees this build was configured with; the environment may override
// them (for a test program run from elsewhere).
fs::path SourceDir() { return FromEnv("LEXIKULO_SOURCE_DIR", LEXIKULO_SOURCE_DIR); }
fs::path BinaryDir() { return FromEnv("LEXIKULO_BINARY_DIR", LEXIKULO_BINARY_DIR); }

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadText(const fs::path& file) {
  auto bytes = ReadBytes(file);
  return {bytes.begin(), bytes.end()};
}

void WriteText(const fs::path& file, const std::string& text) {
  WriteBytes(file, {text.begin(), text.end()});
}

std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  // Directory order is unspecified, so tests could not compare the names without sorting.
  std::sort(names.begin(), names.end());
  return names;
}

int RunCommand(const std::string& command, const fs::path& out, const fs::path& err) {
  std::ostringstream line;
  // The command goes in unquoted so that its shell syntax works; the paths are quoted.
  line << command << " >" << (out.empty() ? std::string("/dev/null") : Quote(out)) << " 2>"
       << (err.empty() ? std::string("/dev/null") : Quote(err)) << " </dev/null";
  int status = std::system(line.str().c_str());
  if (status == -1) return -1;
  // A death by signal becomes 128 plus its number, as in the shell: signal 11 gives 139.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace testsupport

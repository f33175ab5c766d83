// Runs a libFuzzer entry point without libFuzzer, as the regression test of
// its driver: every file named, and every file of every directory named (in
// byte order of the names, so that a run is the same each time), once. A
// directory that does not exist holds nothing (a driver without findings);
// a file that cannot be read, or a run of no input at all, fails. The same sources build as a real
// libFuzzer binary under clang (scripts/fuzz).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(const fs::path& named) {
  std::error_code ec;
  if (!fs::is_directory(named, ec))
    return fs::exists(named, ec) ? std::vector{named} : std::vector<fs::path>{};
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(named)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool Run(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> input{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) return false;
  LLVMFuzzerTestOneInput(input.data(), input.size());
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  // Drivers may move the working directory (into a drive of their own).
  std::vector<fs::path> named;
  for (int i = 1; i < argc; ++i) named.push_back(fs::absolute(argv[i]));
  std::size_t ran = 0;
  for (const fs::path& path : named) {
    for (const fs::path& file : InputsOf(path)) {
      if (!Run(file)) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
      }
      ++ran;
    }
  }
  std::printf("%zu inputs ran\n", ran);
  return ran > 0 ? 0 : 1;
}

// Every test process runs in a fresh scratch directory, so that tests that
// create game files never see each other's files or the developer's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace testsupport {
namespace {
std::filesystem::path& Scratch() {
  static std::filesystem::path dir;
  return dir;
}
}  // namespace
std::filesystem::path ScratchDir() { return Scratch(); }
}  // namespace testsupport

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string pattern = (std::filesystem::temp_directory_path() / "lexikulo-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 2;
  auto& scratch = testsupport::Scratch();
  scratch = pattern;
  std::filesystem::current_path(scratch);
  int result = RUN_ALL_TESTS();
  std::filesystem::current_path("/");
  if (std::getenv("LEXIKULO_KEEP_SCRATCH") == nullptr) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }
  return result;
}

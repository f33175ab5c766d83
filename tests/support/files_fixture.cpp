/*
 * Empties the current directory and clears the DOS faults before a test. Write permission is added
 * before removal so that read-only entries go too.
 */
#include "tests/support/files_fixture.h"

#include <filesystem>

#include "platform/dos/dos.h"

namespace lexikulo::testing {
namespace fs = std::filesystem;

void FilesTest::SetUp() {
  dos::faults::Reset();
  for (const auto& entry : fs::directory_iterator(fs::current_path())) {
    fs::permissions(entry, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(entry);
  }
}

void FilesTest::TearDown() {
  dos::faults::Reset();
}

}  // namespace lexikulo::testing

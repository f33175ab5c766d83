// The fixture of tests that depend on what the current directory holds:
// the game's files, the user word list, the swap file.
#pragma once

#include <gtest/gtest.h>

namespace lexikulo::testing {

// The current directory (the test process's scratch directory) emptied,
// read-only files included, and no DOS faults, before the test; no faults
// after it. Tests of one process share the directory, so a test that
// reads it starts from nothing that an earlier test left there.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace lexikulo::testing

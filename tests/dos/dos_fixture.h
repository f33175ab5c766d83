// The fixture of the DOS layer's tests: a fresh directory per test, mapped
// as drive D: (and its subdirectory "e" as drive E:), D: being the current
// drive; every test starts without faults and leaves the drive table and
// the working directory as it found them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "tests/support/test_support.h"

namespace dostest {

namespace fs = std::filesystem;

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = testsupport::ScratchDir() / (std::string(info->test_suite_name()) + "." + info->name());
    fs::create_directories(root_ / "e");
    fs::current_path(root_);
    MapDrives("D=" + root_.string() + ";E=" + (root_ / "e").string());
    dos::faults::Reset();
  }

  void TearDown() override {
    fs::current_path(testsupport::ScratchDir());
    ::unsetenv("DOS_DRIVES");
    dos::ResetDrives();
    dos::faults::Reset();
  }

  static void MapDrives(const std::string& map) {
    ::setenv("DOS_DRIVES", map.c_str(), 1);
    dos::ResetDrives();
  }

  // A file below the test directory, its parent directories made.
  void Put(const std::string& relative, const std::string& content = "") const {
    fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    testsupport::WriteText(file, content);
  }
  std::string Get(const std::string& relative) const {
    return testsupport::ReadText(root_ / relative);
  }
  std::string Host(const std::string& relative) const { return (root_ / relative).string(); }

  fs::path root_;
};

}  // namespace dostest

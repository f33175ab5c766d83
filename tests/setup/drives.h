// A fixture for the installer's tests: drives C: and D: mapped onto fresh
// directories of the test's own, C: the current drive.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "tests/support/test_support.h"

class DrivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = testsupport::ScratchDir() / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::create_directories(C());
    std::filesystem::create_directories(D());
    std::filesystem::current_path(C());
    setenv("DOS_DRIVES", ("C=" + C().string() + ";D=" + D().string()).c_str(), 1);
    dos::ResetDrives();
    dos::faults::Reset();
  }
  void TearDown() override {
    dos::faults::Reset();
    std::filesystem::current_path(testsupport::ScratchDir());
    unsetenv("DOS_DRIVES");
    dos::ResetDrives();
  }

  std::filesystem::path C() const { return root_ / "c"; }
  std::filesystem::path D() const { return root_ / "d"; }

 private:
  std::filesystem::path root_;
};

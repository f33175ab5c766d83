// Runs the built installer headless on fixture "diskettes": directories
// mapped as the drives A: and B:, the target drive D: another directory,
// the program copied onto A: beside its SETUP.INF. The program is the tests'
// build of the installer (with DOS_FAULTS) unless UseShippedProgram says.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

class SetupRun : public ::testing::Test {
 protected:
  void SetUp() override;

  std::filesystem::path Root() const { return root_; }
  std::filesystem::path DiskA() const { return root_ / "disk1"; }
  std::filesystem::path DiskB() const { return root_ / "disk2"; }
  std::filesystem::path DriveD() const { return root_ / "target"; }

  // Puts the installer that the build ships, without test hooks, onto A:.
  void UseShippedProgram() const;

  // Writes SETUP.INF onto A:, its lines ended with CR LF.
  void WriteInf(const std::string& text) const;

  // Runs the installer with the script (lines as in the headless backend;
  // dump files land in Root()) and DOS_FAULTS; the exit code. Its standard
  // output is kept in Output().
  int Run(const std::string& script, const std::string& faults = "") const;
  std::string Output() const;

  // Runs the program as Run does, but without DOS_DRIVES.
  int RunWithoutDrives(const std::filesystem::path& program, const std::string& script) const;

  // Starts the installer as Run does, its script read from the FIFO
  // Script() that the test writes; the process id.
  int Start(const std::string& faults = "") const;
  std::filesystem::path Script() const { return root_ / "script.fifo"; }

  // A screen dump of the last run.
  std::string Dump(const std::string& name) const;

 private:
  std::string Command(const std::string& script, const std::string& faults) const;

  std::filesystem::path root_;
};

// Compressed in the implode format, as the diskettes hold files.
std::vector<std::uint8_t> Implode(const std::vector<std::uint8_t>& data, bool ascii,
                                  std::size_t dictionary_size);
std::vector<std::uint8_t> Bytes(const std::string& text);
// Text of German words, and bytes with some repetition, of `size` bytes.
std::vector<std::uint8_t> SampleText(std::size_t size);
std::vector<std::uint8_t> SampleBinary(std::size_t size, unsigned seed);

// Helpers shared by the tests: where the trees are, and the scratch
// directory in which every test process runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The source tree (for fixtures under tests/) and the build tree (for built
// programs in bin/ and data in game/).
std::filesystem::path SourceDir();
std::filesystem::path BinaryDir();

// The directory this test process started in; it is fresh and empty, is the
// process's working directory at start, and is removed at exit unless
// LEXIKULO_KEEP_SCRATCH is set.
std::filesystem::path ScratchDir();

// Whole-file helpers for fixtures.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
std::string ReadText(const std::filesystem::path& file);
void WriteText(const std::filesystem::path& file, const std::string& text);

// Every name in a directory, hidden ones too, in byte order.
std::vector<std::string> Listing(const std::filesystem::path& dir);

// Runs a command line through /bin/sh and returns its exit status; stdout
// and stderr go to the files given (empty: discarded).
int RunCommand(const std::string& command, const std::filesystem::path& out = {},
               const std::filesystem::path& err = {});

}  // namespace testsupport

// What the drivers that read the game's and the installer's files share: a
// drive of their own, so that the files they write touch nothing outside
// it, and the report of a property that does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

using TBytes = std::vector<std::uint8_t>;

// C: and D: mapped onto a fresh directory and its subdirectory d (removed
// at exit), the current directory C:\ and PATH only D:\ on the first
// call. The DOS layer's faults are cleared, so that a driver runs as the
// installed programs do.
// The process's working directory moves there too (the DOS layer keeps the
// two alike), so the paths given to libFuzzer must be absolute.
const std::filesystem::path& Sandbox();

// Removes everything the sandbox holds, so that each input starts afresh.
void ClearSandbox();

// A file of the sandbox (a name relative to it) written or read whole on the
// host, beside the DOS layer; empty when it cannot be read.
void WriteHostFile(std::string_view name, const std::uint8_t* data, std::size_t size);
void WriteHostFile(std::string_view name, std::string_view text);
TBytes ReadHostFile(std::string_view name);

// Ends the run with `what` on stderr when `holds` is false: the input
// broke a property, and libFuzzer keeps it as a finding.
void Require(bool holds, const char* what);

}  // namespace fuzzsupport

// SETUP.INF in memory: its meaningful lines (trimmed, comments dropped) and
// the three lookups through which the installer reads it.
//
// Operations:
//   TInfFile::Load              - reads the file's lines (TSetupApp's LoadSetupInfo)
//   TInfFile::AddLine           - keeps one line as the reader would (Load, tests)
//   TInfFile::GetInfString      - one value of a key in a section (texts, DEFDIR, DISKS)
//   TInfFile::GetInfInt         - one whole number, decimal with sign or "$" hexadecimal
//   (NEEDSPACE) TInfFile::ForEachInSection  - every line of a list section (FILES, INI)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

class TInfFile {
 public:
  // Reads the file; the DOS result of opening it. A read error in the
  // middle keeps the lines read so far.
  int Load(std::string_view dos_path);

  // Keeps `line` cut to 255 characters and trimmed of blanks and double
  // quotes, unless it is then empty or a comment (";").
  void AddLine(std::string_view line);

  // The value of `key` in the first section named `section` (names without
  // regard to case), trimmed of blanks; the first such key wins.
  std::string GetInfString(std::string_view section, std::string_view key,
                           std::string_view default_value) const;

  // The value as an optional sign and decimal digits, or "$" and
  // hexadecimal digits (32 bits); `default_value` when it is missing or not
  // wholly a number.
  std::int32_t GetInfInt(std::string_view section, std::string_view key,
                         std::int32_t default_value) const;

  // Calls `action` for every line after the first header "[section]" (the
  // name compared as written, without trimming) up to the next line that
  // starts with "[".
  void ForEachInSection(std::string_view section,
                        const std::function<void(const std::string& line)>& action) const;

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace setup

// The configuration edits of an installation: each line of [INI] sets a key
// in a section of an INI-form file, or appends a line to (or empties) a
// plain text file. Files are looked for along the current directory, the
// target, the target's root and PATH. Every file is replaced only by a
// complete new copy (keeping its mode, owner and link); an edit that cannot
// be carried out ends the edits and is reported.
//
// Operations:
//   EditFiles       - every line of [INI] in file order (TSetupApp::Run, after a complete copy)
//   TEditRun        - the edits of one installation: carries out one INI line ("{DIR}" is the
//                     target directory), a text line only when the file did not hold it before
//   SetIniValue     - sets key = value in a section of an INI-form file (TEditRun)
//   IsSectionLine   - the line is the header of the section (SetIniValue)
//   IsOtherSection  - the line is the header of some other section (SetIniValue)
//   IsKeyLine       - the line sets the key (SetIniValue)
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "setup/inf_file.h"

namespace setup {

// The name of the file that could not be changed; nothing when every line
// was carried out.
std::optional<std::string> EditFiles(const TInfFile& inf, std::string_view target_dir);

class TEditRun {
 public:
  explicit TEditRun(std::string_view target_dir) : target_dir_(target_dir) {}

  // Carries out one INI line; the name of its file when that could not be
  // changed. A line appended to a text file that held it before this run
  // is left out, so that a second installation does not repeat it; lines
  // appended within one run stay as the INF lists them.
  std::optional<std::string> EditLine(std::string_view line);

 private:
  std::optional<std::string> EditText(const std::string& file, const std::string& value);

  std::string target_dir_;
  // The lines of each text file before this run changed it, by full path.
  std::map<std::string, std::set<std::string>> held_;
};

// False when the file could not be changed. The file is replaced only by a
// complete copy; bytes after an end-of-file mark stay as they were. A
// section the file lacks leaves it as it was (and that is no failure). An
// empty `file_name` is the program's own name with the extension ".INI".
bool SetIniValue(std::string_view section, std::string_view key, std::string_view value,
                 std::string_view file_name);

bool IsSectionLine(std::string_view line, std::string_view section);
bool IsOtherSection(std::string_view line, std::string_view section);
bool IsKeyLine(std::string_view line, std::string_view key);

}  // namespace setup

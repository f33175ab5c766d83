// The configuration edits of an installation: each line of [INI] sets a key
// in a section of an INI-form file, or appends a line to (or empties) a
// plain text file. Files are looked for along the current directory, the
// target, the target's root and PATH. Nothing is reported: a line that
// cannot be carried out is skipped.
//
// Operations:
//   EditFiles       - every line of [INI] in file order (TSetupApp::Run, after a complete copy)
//   EditLine        - carries out one INI line ("{DIR}" is the target directory)
//   SetIniValue     - sets key = value in a section of an INI-form file (EditLine)
//   IsSectionLine   - the line is the header of the section (SetIniValue)
//   IsOtherSection  - the line is the header of some other section (SetIniValue)
//   IsKeyLine       - the line sets the key (SetIniValue)
#pragma once

#include <string>
#include <string_view>

#include "setup/inf_file.h"

namespace setup {

void EditFiles(const TInfFile& inf, std::string_view target_dir);
void EditLine(std::string line, std::string_view target_dir);

// The file is replaced only by a complete copy: when the temporary copy
// (".$$$" beside it) cannot be made whole, the file stays as it was and the
// copy is removed. An empty `file_name` is the program's own name with the
// extension ".INI".
void SetIniValue(std::string_view section, std::string_view key, std::string_view value,
                 std::string_view file_name);

bool IsSectionLine(std::string_view line, std::string_view section);
bool IsOtherSection(std::string_view line, std::string_view section);
bool IsKeyLine(std::string_view line, std::string_view key);

}  // namespace setup

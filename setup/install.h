// Copying the files of an installation: the FILES list in byte order, each
// file found plain or compressed in the source directory (with a disk
// prompt until it is there or the user gives up), copied or expanded into
// its target directory, checked against its size and CRC-32 where SETUP.INF
// gives them, and recorded in SETUP.LOG once it is in place.
//
// Operations:
//   InstallFiles  - every line of [FILES], until the first failure (TSetupApp::Run)
//   CopyFile      - installs the file of one FILES line; sets Failed when it cannot
//   DiskPrompt    - asks for a diskette, names the file looked for; the source directory
//                   editable (CopyFile)
//   TargetPathOf  - where the file of a FILES line is installed (CopyFile, FileTooLong)
//   FileTooLong   - a file whose path in a target directory would be too long (the directory
//                   dialog)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "setup/inf_file.h"

namespace setup {

class TSetupApp;

void InstallFiles(TSetupApp& app);
void CopyFile(TSetupApp& app, const std::string& line);
int DiskPrompt(TSetupApp& app, char disk, std::string_view missing);

// The target directory of the line followed by the source's last name;
// nothing when that is longer than 79 characters (a cut path would name
// another file).
std::optional<std::string> TargetPathOf(std::string_view target_dir, const TFileLine& entry);

// The name of the first file (or SETUP.LOG) that would not fit within 79
// characters in `target_dir`; nothing when all do.
std::optional<std::string> FileTooLong(const TInfFile& inf, std::string_view target_dir);

}  // namespace setup

// Copying the files of an installation: the FILES list in byte order, each
// file found plain or compressed in the source directory (with a disk
// prompt until it is there or the user gives up), copied or expanded into
// its target directory and recorded in SETUP.LOG.
//
// Operations:
//   InstallFiles  - every line of [FILES], until the first failure (TSetupApp::Run)
//   CopyFile      - installs the file of one FILES line; sets Failed when it cannot
//   DiskPrompt    - asks for a diskette, the source directory editable (CopyFile)
#pragma once

#include <string>

namespace setup {

class TSetupApp;

void InstallFiles(TSetupApp& app);
void CopyFile(TSetupApp& app, const std::string& line);
int DiskPrompt(TSetupApp& app, char disk);

}  // namespace setup

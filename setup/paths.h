// Paths, drives and the installation log, on the drives of the DOS layer.
// Paths are DOS paths of at most 79 characters (longer ones are cut where
// they enter); a directory path that is handed on ends with "\".
//
// Operations:
//   MakeDirPath     - the directory a subdirectory names relative to a base (targets, sources)
//   EnsureDir       - creates a directory and its parents when its drive exists (CopyFile)
//   MakeDirs        - creates a directory after its missing parents (EnsureDir)
//   DirExists       - whether a directory exists; a drive root when its drive does
//   DriveValid      - whether a drive exists (space check, EnsureDir)
//   ParentDir       - the directory part of a full path, with its "\" (MakeDirs)
//   CompressedName  - the name of the compressed copy of a file: the extension ends in "$"
//   LastName        - the last name component of a path (the target file of a source)
//   JoinPath        - a directory and a name with one "\" between them
//   AppendTextLine  - appends one line to a text file, all or nothing (AppendLog, EditLine)
//   AppendLog       - appends one line to SETUP.LOG in the target directory (CopyFile)
#pragma once

#include <string>
#include <string_view>

namespace setup {

std::string MakeDirPath(std::string_view base, std::string_view sub);
void EnsureDir(std::string_view path);
void MakeDirs(std::string_view path);
bool DirExists(std::string_view path);
bool DriveValid(char letter);
std::string ParentDir(std::string_view path);
std::string CompressedName(std::string_view path);
std::string LastName(std::string_view path);
std::string JoinPath(std::string_view dir, std::string_view name);

// Appends `line` and CR LF to a text file, creating a missing one; the DOS
// result. The file is written anew and replaced only when complete, so a
// full disk never leaves half a line. The text ends at its first
// end-of-file mark (26), where the new line goes: a mark on the last byte
// is overwritten, one before other bytes stays behind the new line with
// them. A text that ends inside a line gets its line end first.
int AppendTextLine(std::string_view path, std::string_view line);

// Nothing is reported when the log cannot be written.
void AppendLog(std::string_view target_dir, std::string_view line);

}  // namespace setup

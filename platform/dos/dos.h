// The DOS services as both programs see them, built on the host's file
// system. Paths keep their DOS form everywhere ("C:\GAMES\LEXIKULO.BIT",
// "/" accepted as "\"); the layer maps them onto host paths only when it
// touches the file system. Strings are CP437 bytes; host names are UTF-8.
//
// Drives: C: is the host root "/" unless DOS_DRIVES says otherwise;
// DOS_DRIVES="A=/some/dir;B=/other/dir" maps further letters (and may remap
// C). Every drive keeps its own current directory. The current drive starts
// as the drive whose root is the longest prefix of the process's working
// directory (C: in the usual case), with that directory as its current one.
// Changing the current directory of the current drive, or the current drive,
// also changes the process's working directory to match.
//
// Names are matched without regard to letter case, component by component:
// an exact match first, else one that differs only in case, else the name
// as written (for creation).
//
// Results: every operation that can fail returns a DOS result code (0 for
// success, kFileNotFound, ...), mapped from the host's errno, so that the
// callers can check "the DOS result" as the programs do. Where a program does
// not check, it calls Check(code), which ends the program with the run-time
// error report (see RunMain).
//
// Used by: the game (dictionary, user word list, saved games, high scores,
// colours, swap file, documentation) and the installer (everything).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// ---- Result codes (the DOS and run-time error numbers) ----
enum Result : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kInvalidDrive = 15,
  kCannotRemoveCurrentDir = 16,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kDiskReadError = 100,
  kDiskWriteError = 101,  // also a write that stopped short: the disk is full
  kFileNotOpen = 103,
  kFileNotOpenForInput = 104,
  kFileNotOpenForOutput = 105,
  kWriteProtected = 150,
  kDriveNotReady = 152,
};

// ---- Program exit and the general I/O error handling ----

// Runs a program's main function: returns its exit code, or the code given to
// Halt, or, for an unchecked I/O error (Check, RunTimeError), prints
// "Runtime error N" on the terminal and returns N. Exit procedures run first
// on every one of these ways out, the last added first.
int RunMain(const std::function<int()>& program_main);

// Ends the program with the given exit code (unwinds to RunMain by an
// exception that is no std::exception; a catch (...) must rethrow it).
// Outside RunMain it runs the exit procedures and ends the process; inside
// an exit procedure it ends only that procedure.
// The web edition, built without exceptions, ends there always as outside
// RunMain.
[[noreturn]] void Halt(int exit_code);

// Ends the program with the run-time error report for `code`.
[[noreturn]] void RunTimeError(int code);

// Calls RunTimeError(code) unless code is kOk.
void Check(int code);

// Registers an exit procedure (closing the window, restoring the terminal).
void AddExitProc(std::function<void()> proc);

// ---- Paths ----

// Full DOS path of `path`, expanded against the current drive and the
// current directory of the drive it names ("C:X" is X in C:'s current
// directory; "\X" is X in the current drive's root; "." and ".." resolved).
// The result is upper-case for the drive letter only; other letters stay.
std::string FExpand(std::string_view path);

// Splits a path into directory (with its closing "\", or empty), name and
// extension (with its dot, or empty).
struct TPathParts {
  std::string Dir, Name, Ext;
};
TPathParts FSplit(std::string_view path);

// Searches `name` first as given (relative to the current directory), then
// in each directory of the ";"-separated list, a "\" put between directory
// and name unless the directory ends with ":" or "\". Directories and volume
// labels do not count as found. Returns the first path found, or empty.
std::string FSearch(std::string_view name, std::string_view dir_list);

// The host path a DOS path names (resolving letter case against what exists),
// or nothing when its drive does not exist.
std::optional<std::string> ToHostPath(std::string_view dos_path);

// The DOS form of an absolute host path, through the drive whose root is the
// longest prefix of it; nothing when no drive holds it.
std::optional<std::string> FromHostPath(std::string_view host_path);

// The full DOS path of the running program (ParamStr(0)); empty when the
// program lies on no drive.
std::string ProgramPath();

// ---- Drives and directories ----

int GetCurrentDrive();                    // 0 = A:, 2 = C:
void SetCurrentDrive(int drive);          // as DOS: an invalid drive is ignored
bool DriveExists(int drive);              // 0 = A:
int GetDir(int drive, std::string& dir);  // drive 0 = current, 1 = A:; "C:\GAMES"
int ChDir(std::string_view path);         // may name another drive: sets that drive's directory
int MkDir(std::string_view path);
int RmDir(std::string_view path);

// Free bytes of a drive (0 = current, 1 = A:) or of the file system that
// holds a path; -1 for a drive that does not exist.
std::int64_t DiskFree(int drive);
std::int64_t DiskFreeForPath(std::string_view path);

// ---- Files by name ----

// The read-only attribute is enforced by the layer itself, as DOS does, also
// for a process that runs as root: a read-only file cannot be opened for
// writing, created over, replaced or deleted (kAccessDenied).
enum Attr : std::uint8_t {
  kReadOnly = 0x01,  // the owner may not write
  kHidden = 0x02,    // the host name starts with "."
  kSysFile = 0x04,
  kVolumeId = 0x08,
  kDirectory = 0x10,
  kArchive = 0x20,  // set for every regular file
  kAnyFile = 0x3F,
};

int GetFAttr(std::string_view path, std::uint8_t& attr);
int SetFAttr(std::string_view path, std::uint8_t attr);  // only kReadOnly has an effect
int Erase(std::string_view path);
int Rename(std::string_view from, std::string_view to);

// Gives `target` the host permission bits of `source`, so that a copied
// program stays executable.
int CopyPermissions(std::string_view source, std::string_view target);

// Replaces (or creates) a file with `data` through a TReplacement.
int WriteWholeFile(std::string_view path, const void* data, std::size_t size);

// ---- Changes to files ----

// Called with the host path of every file or directory that an operation
// of this layer has just changed: created, written, cut, appended to,
// renamed (both names), deleted, given other attributes, made or removed.
// The web edition sets it to save each change in the browser's storage at
// once; elsewhere none is set. Used by the web machine and the tests.
using TFileChangeHook = void (*)(const std::string& host_path);
void SetFileChangeHook(TFileChangeHook hook);

// ---- Directory search ----

struct TSearchRec {
  std::string Name;  // the host name in CP437, no directory
  std::uint8_t Attr = 0;
  std::int64_t Size = 0;
};

// Pattern: a directory (optional) and a name with "*" and "?" wildcards,
// matched without regard to case; "*.*" matches every name, "NAME.*" and
// "NAME." also NAME without an extension. Plain files are always found;
// hidden ones only with kHidden and directories (never "." and "..") only
// with kDirectory in `attr`, as DOS does; devices and the like never.
// Entries come in byte order of their names, so that listings do not depend
// on the host's directory order.
class TDirSearch {
 public:
  TDirSearch();
  ~TDirSearch();
  int FindFirst(std::string_view pattern, std::uint8_t attr, TSearchRec& rec);
  int FindNext(TSearchRec& rec);  // kNoMoreFiles at the end

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// ---- Open files ----

enum class OpenMode { kRead, kWrite, kReadWrite };

// One open file, binary and text access both (a line reader with its own
// buffer, which Seek and writes keep consistent). Closes on destruction.
class TFile {
 public:
  TFile();
  ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  int Open(std::string_view path, OpenMode mode = OpenMode::kReadWrite);  // Reset
  int Create(std::string_view path);  // Rewrite: creates or truncates, read/write
  // Opens for writing at the end; the file must exist. An end-of-file mark
  // (26) within the last 128 bytes is where the end is: the file is cut there.
  int Append(std::string_view path);
  int Close();
  bool IsOpen() const;

  // Block transfer. `done` receives the bytes moved; a read that meets the
  // end of the file early is no error (done < count); a write that stores
  // fewer bytes than given (full disk) returns kDiskWriteError.
  int Read(void* buf, std::size_t count, std::size_t& done);
  int Write(const void* buf, std::size_t count, std::size_t& done);

  int Seek(std::int64_t pos);  // any pos >= 0, also beyond the end
  int Size(std::int64_t& size);
  std::int64_t Position() const;
  int Truncate();  // cuts the file at the current position

  // Text lines. ReadLine reads up to CR LF, CR or LF (the end is consumed)
  // and keeps at most `max` characters (the rest of a longer line is lost);
  // a last line without a line end is read as well. An end-of-file
  // character (26) ends the text. Eof() is true when no line is left.
  int ReadLine(std::string& line, std::size_t max = 255);
  bool Eof();
  int WriteLine(std::string_view line);  // the line and CR LF
  int WriteText(std::string_view text);  // as it is

 private:
  friend class TReplacement;
  // Takes over an open host descriptor; `dos_path` names it to the faults.
  void Adopt(int fd, std::string dos_path);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A file written anew without ever destroying or cutting what was there: the
// new content goes to a temporary file beside it (under a name no other file
// has), which takes the file's place only when Commit finds it complete. The
// file behind a symbolic link is the one replaced, and it keeps its
// permission bits, owner and group. Faults set for the file's name hit its
// temporary file as well.
// Used by WriteWholeFile and the installer (installed files, edits, the log).
class TReplacement {
 public:
  TReplacement();
  ~TReplacement();  // abandons what was not committed
  TReplacement(const TReplacement&) = delete;
  TReplacement& operator=(const TReplacement&) = delete;

  // Creates the temporary file; kAccessDenied when a read-only file, a
  // directory or a device has the name.
  int Begin(std::string_view path);
  TFile& File();  // where the new content is written
  // Closes the temporary file and renames it over the file; on any error
  // the temporary file is removed and the file stays as it was.
  int Commit();
  void Abandon();  // removes the temporary file

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Removes the temporary files of every replacement under way. Safe to call
// from a signal handler (the installer's, when it is ended mid-copy).
void RemoveTemporaries();

// ---- Environment, date and time ----

// The environment strings in their order, "NAME=value", in DOS form: PATH's
// directories joined with ";" and each mapped through the drives; other
// values that are absolute host paths mapped likewise; the rest as they are.
std::vector<std::string> EnvStrings();

// The value of a variable (the name is upper-cased before the lookup, as DOS
// does), in the DOS form of EnvStrings; empty when absent.
std::string GetEnv(std::string_view name);

struct TDateTime {
  int Year = 0, Month = 0, Day = 0, DayOfWeek = 0;  // DayOfWeek 0 = Sunday
  int Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
};
TDateTime Now();

// Replaces the source of Now() (the headless machine runs on virtual time);
// an empty function restores the host clock.
void SetClockSource(std::function<TDateTime()> source);

// ---- Test support: fault injection without root ----
//
// Only targets with test hooks (the tests and the programs they start; see
// lexikulo_test_hooks) have these faults: the programs themselves do not
// define the functions below and ignore DOS_FAULTS.
//
// Faults can also be set for a whole process through the environment
// variable DOS_FAULTS, a ";"-separated list of
//   create:PATTERN=CODE   creating a matching file fails with CODE
//   open:PATTERN=CODE     opening a matching file fails with CODE
//   write:PATTERN=BYTES   writes to a matching file stop after BYTES bytes in
//                         all (then kDiskWriteError, as on a full disk)
//   free=BYTES            every drive reports BYTES free
// PATTERN is a file name with wildcards, matched without regard to case
// against the last component of the DOS path. WriteWholeFile's temporary
// file counts as the file it stands for, so a fault set for a file also hits
// its replacement.
namespace faults {
void Reset();  // clears every fault, those of DOS_FAULTS included
void FailCreate(std::string_view pattern, int code);
void FailOpen(std::string_view pattern, int code);
void LimitWrites(std::string_view pattern, std::uint64_t bytes);
void SetFreeSpace(std::optional<std::int64_t> bytes);
}  // namespace faults

// Re-reads DOS_DRIVES and the working directory (for tests that change them).
void ResetDrives();

// Maps a drive (0 = A:) onto a host directory, as DOS_DRIVES would; the
// current drive stays. The installer maps its own directory as A: when
// DOS_DRIVES is not set.
void MapDrive(int drive, std::string_view host_dir);

}  // namespace dos

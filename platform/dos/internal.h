// What the files of the DOS layer share among themselves and nobody else:
// the resolution of DOS paths to host paths, the mapping of errno to DOS
// result codes, the wildcard matcher and the hooks of the fault injection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dos::internal {

// ---- Names ----

// The letter as DOS compares names: ASCII and the CP437 accented letters
// folded to one case.
unsigned char FoldCase(unsigned char c);
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// DOS wildcards ("*", "?"), without regard to case; "*.*" matches every name
// and "NAME.*" also matches "NAME" without an extension, as "NAME." does.
bool MatchWildcard(std::string_view pattern, std::string_view name);

// The text after the last "\", "/" or ":" of a DOS path.
std::string_view LastComponent(std::string_view dos_path);

// ---- Paths ----

// A DOS path expanded and mapped onto the host. `code` is kOk, or
// kInvalidDrive when the drive does not exist, or kPathNotFound for a name
// no file system can hold (a NUL byte).
struct Resolved {
  int code = 0;
  int drive = 0;         // 0 = A:
  std::string dos;       // the FExpand form
  std::string host;      // absolute, UTF-8, no closing "/" except for "/"
  std::string relative;  // the resolved names below the drive root, CP437, "\"-separated
};
Resolved Resolve(std::string_view dos_path);

// The same mapping with every name as written, without a look at the file
// system: what Resolve gives whenever a file of exactly those names exists.
// An operation on an existing file tries it first and resolves the names
// only when it fails, so that the usual case costs no lookup.
Resolved AsWritten(std::string_view dos_path);

// The directory part of an absolute host path ("/" for a file in the root).
std::string HostParent(const std::string& host_path);

// The host directory of a drive's current directory; empty when the drive
// does not exist.
std::string CurrentHostDir(int drive);

// The DOS attributes of a host file: kDirectory or kArchive, kReadOnly
// without the owner's write permission, kHidden for a name with a leading ".".
std::uint8_t AttrOf(unsigned st_mode, std::string_view host_name);

// The entries of a host directory but "." and "..", in the host's order.
// Read straight from the host into one buffer kept for every listing (the
// layer serves one thread): a buffer of its own for each listing cost more
// than listing a small directory. A reader made while another one reads
// takes a buffer of its own.
class TDirReader {
 public:
  explicit TDirReader(const std::string& host_dir);
  ~TDirReader();
  TDirReader(const TDirReader&) = delete;
  TDirReader& operator=(const TDirReader&) = delete;

  // The host's errno when the directory could not be opened, else 0.
  int OpenError() const { return open_error_; }
  // The directory's descriptor, for calls relative to it.
  int Fd() const { return fd_; }
  // The next entry's name, or nullptr at the end (or on a read error);
  // valid until the next call.
  const char* Next();

 private:
  int fd_ = -1;
  int open_error_ = 0;
  char* buffer_ = nullptr;
  std::unique_ptr<char[]> own_;  // when the kept buffer is in use
  std::size_t at_ = 0, filled_ = 0;
};

// ---- Errors ----

// The DOS result for a failed host call; `fallback` for errors DOS has no
// better word for (kDiskReadError while reading, kDiskWriteError while
// writing, kAccessDenied elsewhere).
int FromErrno(int err, int fallback);

// ENOENT told apart as DOS does: the file is missing (kFileNotFound) or a
// directory on the way to it (kPathNotFound).
int NotFoundCode(const std::string& host_path);

// Writes `count` bytes at `pos` (or at the descriptor's position when pos
// is negative), retrying short writes, within the write budget of the
// injected faults for `dos_name`. `done` receives the bytes stored.
int WriteAll(int fd, std::int64_t pos, const void* buf, std::size_t count, std::size_t& done,
             std::string_view dos_name);

// Tells the change hook (SetFileChangeHook), if one is set, that the file
// or directory at `host_path` has changed.
void FileChanged(const std::string& host_path);
// FileChanged(host_path) when `code` is kOk; returns `code`.
int ChangedIfOk(int code, const std::string& host_path);

// ---- Fault injection hooks ----

std::optional<int> CreateFault(std::string_view dos_path);
std::optional<int> OpenFault(std::string_view dos_path);
// How many of `count` bytes may still be written to the file; and the
// booking of what was written.
std::uint64_t WriteAllowance(std::string_view dos_path, std::uint64_t count);
void BookWrite(std::string_view dos_path, std::uint64_t bytes);
std::optional<std::int64_t> FreeSpaceFault();

}  // namespace dos::internal

// Drives and directories: the drive table (C: is "/" unless DOS_DRIVES maps
// it elsewhere), each drive's current directory, FExpand, and the mapping of
// DOS paths onto host paths with names matched regardless of letter case.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {
namespace {

namespace fs = std::filesystem;

constexpr int kDriveCount = 26;
constexpr int kDriveC = 2;

struct Drive {
  std::string root;   // host directory, symbolic links resolved, no closing "/" except for "/"
  std::string alias;  // the root as the map wrote it, so host paths through a link find it too
  std::string dir;    // current directory below the root: CP437, "\"-separated, "" = root
};

// The last path that AsWritten mapped, and all that its mapping depends
// on: the current drive and the root and current directory of the drive it
// names. The files the programs use most (the user word list, SETUP.INF)
// are opened by the same name again and again; a hit needs all of these
// alike, so that a change of directory, drive or mapping is never missed.
struct LastMapping {
  std::string path;
  int current = 0;
  std::string root, dir;
  internal::Resolved result;
};

struct DriveTable {
  std::array<std::optional<Drive>, kDriveCount> drives;
  int current = kDriveC;
  std::optional<LastMapping> last_mapping;
};

std::string StripClosingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

Drive MakeDrive(std::string_view text) {
  std::error_code error;
  fs::path path(text);
  if (path.is_relative()) path = fs::current_path(error) / path;
  std::string alias = StripClosingSlash(path.lexically_normal().string());
  fs::path canonical = fs::weakly_canonical(path, error);
  return Drive{error ? alias : StripClosingSlash(canonical.string()), alias, ""};
}

// The host names below `root` that make up `host`, or nothing when `root`
// does not hold it (compared name by name: "/a/bc" is not in "/a/b").
std::optional<std::string> Below(const std::string& root, const std::string& host) {
  if (host == root) return std::string();
  if (root == "/")
    return host.size() > 1 && host[0] == '/' ? host.substr(1) : std::optional<std::string>();
  if (host.size() > root.size() && host.compare(0, root.size(), root) == 0 &&
      host[root.size()] == '/') {
    return host.substr(root.size() + 1);
  }
  return std::nullopt;
}

std::string ToDosNames(const std::string& host_names) {
  std::string names = cp437::FromUtf8(host_names);
  std::replace(names.begin(), names.end(), '/', '\\');
  return names;
}

// The form of a drive's root that holds `host`, if one does.
const std::string* RootHolding(const Drive& drive, const std::string& host) {
  if (Below(drive.root, host)) return &drive.root;
  if (Below(drive.alias, host)) return &drive.alias;
  return nullptr;
}

// The drive whose root is the longest prefix of `host`, or -1.
int DriveHolding(const DriveTable& table, const std::string& host) {
  int best = -1;
  std::size_t best_length = 0;
  for (int d = 0; d < kDriveCount; ++d) {
    const std::string* root = table.drives[d] ? RootHolding(*table.drives[d], host) : nullptr;
    if (root != nullptr && (best < 0 || root->size() > best_length)) {
      best = d;
      best_length = root->size();
    }
  }
  return best;
}

std::string DosNamesBelow(const Drive& drive, const std::string& host) {
  return ToDosNames(*Below(*RootHolding(drive, host), host));
}

void ParseDriveMap(DriveTable& table) {
  const char* text = std::getenv("DOS_DRIVES");
  std::string_view rest = text ? text : "";
  while (!rest.empty()) {
    std::size_t cut = rest.find(';');
    std::string_view entry = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (entry.size() < 3 || entry[1] != '=') continue;
    unsigned char letter = internal::FoldCase(static_cast<unsigned char>(entry[0]));
    if (letter < 'A' || letter > 'Z') continue;
    table.drives[letter - 'A'] = MakeDrive(entry.substr(2));
  }
}

DriveTable LoadDrives() {
  DriveTable table;
  table.drives[kDriveC] = Drive{"/", "/", ""};
  ParseDriveMap(table);
  std::error_code error;
  std::string cwd = StripClosingSlash(fs::current_path(error).string());
  int holder = error ? -1 : DriveHolding(table, cwd);
  if (holder >= 0) {
    table.current = holder;
    table.drives[holder]->dir = DosNamesBelow(*table.drives[holder], cwd);
  }
  return table;
}

DriveTable& Table() {
  static DriveTable table = LoadDrives();
  return table;
}

bool Mapped(int drive) {
  return drive >= 0 && drive < kDriveCount && Table().drives[drive].has_value();
}

char Letter(int drive) {
  return static_cast<char>('A' + drive);
}

std::string JoinHost(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

// The host name of one DOS name in directory `dir`: an exact match, else the
// first (in byte order) that differs only in case, else the name as written.
// `dir_exists` turns false once a name is missing: nothing below it can exist.
std::string LookupName(const std::string& dir, std::string_view dos_name, bool& dir_exists) {
  std::string written = cp437::ToUtf8(dos_name);
  if (!dir_exists) return written;
  struct stat st {};
  if (::lstat(JoinHost(dir, written).c_str(), &st) == 0) return written;
  internal::TDirReader listing(dir);
  if (listing.OpenError() != 0) {
    dir_exists = false;
    return written;
  }
  std::optional<std::string> found;
  while (const char* entry = listing.Next()) {
    std::string name = entry;
    if (internal::SameNameIgnoringCase(cp437::FromUtf8(name), dos_name) &&
        (!found || name < *found)) {
      found = name;
    }
  }
  if (!found) dir_exists = false;
  return found.value_or(written);
}

// Views into `path`, which must outlive them.
std::vector<std::string_view> SplitNames(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t cut = std::min(path.find('\\', at), path.size());
    if (cut > at) names.emplace_back(path.substr(at, cut - at));
    at = cut + 1;
  }
  return names;
}

// Makes the process's working directory follow the current drive's current
// directory; a directory that vanished falls back to the drive's root.
void FollowCurrentDir() {
  DriveTable& table = Table();
  Drive& drive = *table.drives[table.current];
  if (::chdir(internal::CurrentHostDir(table.current).c_str()) == 0) return;
  drive.dir.clear();
  (void)::chdir(drive.root.c_str());
}

std::int64_t FreeBytes(std::string host) {
  if (auto injected = internal::FreeSpaceFault()) return *injected;
  struct statvfs info {};
  while (::statvfs(host.c_str(), &info) != 0) {
    std::size_t cut = host.find_last_of('/');
    if (host == "/" || cut == std::string::npos) return -1;
    host = cut == 0 ? "/" : host.substr(0, cut);
  }
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

// Directory operations know no missing file, only a missing path.
int DirError(int err) {
  int code = internal::FromErrno(err, kAccessDenied);
  return code == kFileNotFound ? kPathNotFound : code;
}

// Drive numbers of GetDir and DiskFree: 0 = current, 1 = A:.
int DriveFromNumber(int number) {
  return number == 0 ? Table().current : number - 1;
}

}  // namespace

namespace internal {

namespace {
// The expanded path and its drive; `code` tells whether there is more to
// map. The host path is left to the caller, which knows how long it gets.
Resolved Expanded(std::string_view dos_path) {
  Resolved result;
  result.dos = FExpand(dos_path);
  result.drive = result.dos[0] - 'A';
  if (!Mapped(result.drive)) {
    result.code = kInvalidDrive;
  } else if (dos_path.find('\0') != std::string_view::npos) {
    result.code = kPathNotFound;
  }
  return result;
}

// FExpand leaves no empty names and no "." or "..", only a closing "\".
Resolved MapAsWritten(std::string_view dos_path) {
  Resolved result = Expanded(dos_path);
  if (result.code != kOk) return result;
  std::string_view names = std::string_view(result.dos).substr(3);
  if (!names.empty() && names.back() == '\\') names.remove_suffix(1);
  const std::string& root = Table().drives[result.drive]->root;
  result.host.reserve(root.size() + 1 + names.size());
  result.host = root;
  if (names.empty()) return result;
  result.relative = names;
  if (result.host != "/") result.host += '/';
  const std::size_t below = result.host.size();  // a root may hold a "\" of its own
  result.host += cp437::ToUtf8(names);
  std::replace(result.host.begin() + static_cast<std::ptrdiff_t>(below), result.host.end(), '\\',
               '/');
  return result;
}

bool StillMaps(const LastMapping& last, const DriveTable& table, std::string_view dos_path) {
  const std::optional<Drive>& drive = table.drives[last.result.drive];
  return last.path == dos_path && last.current == table.current && drive &&
         drive->root == last.root && drive->dir == last.dir;
}
}  // namespace

Resolved AsWritten(std::string_view dos_path) {
  DriveTable& table = Table();
  if (table.last_mapping && StillMaps(*table.last_mapping, table, dos_path)) {
    return table.last_mapping->result;
  }
  Resolved result = MapAsWritten(dos_path);
  if (result.code == kOk) {
    const Drive& drive = *table.drives[result.drive];
    table.last_mapping =
        LastMapping{std::string(dos_path), table.current, drive.root, drive.dir, result};
  }
  return result;
}

Resolved Resolve(std::string_view dos_path) {
  Resolved result = Expanded(dos_path);
  if (result.code != kOk) return result;
  result.host = Table().drives[result.drive]->root;
  bool dir_exists = true;
  for (std::string_view name : SplitNames(std::string_view(result.dos).substr(3))) {
    std::string host_name = LookupName(result.host, name, dir_exists);
    result.host = JoinHost(result.host, host_name);
    if (!result.relative.empty()) result.relative += '\\';
    result.relative += cp437::FromUtf8(host_name);
  }
  return result;
}

std::string CurrentHostDir(int drive) {
  if (!Mapped(drive)) return {};
  return Resolve(std::string(1, Letter(drive)) + ":\\" + Table().drives[drive]->dir).host;
}

}  // namespace internal

namespace {
bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Adds the names of `path` ("\" or "/" between them) to the expanded path
// `result` ("X:\..."): "." is dropped, ".." takes the last name back (never
// the root). Built in place: paths are expanded for every file operation.
void AddNames(std::string& result, std::string_view path) {
  std::size_t at = 0;
  while (at < path.size()) {
    // The next "\" or "/": a search for each, the second only up to the first.
    const std::size_t back = std::min(path.find('\\', at), path.size());
    const std::size_t cut = std::min(back, path.substr(0, back).find('/', at));
    const std::string_view name = path.substr(at, cut - at);
    at = cut + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      result.resize(std::max<std::size_t>(3, result.find_last_of('\\')));
      continue;
    }
    if (result.size() > 3) result += '\\';
    result += name;
  }
}
}  // namespace

std::string FExpand(std::string_view path) {
  char letter = Letter(Table().current);
  if (path.size() >= 2 && path[1] == ':') {
    const unsigned char first = IsSeparator(path[0]) ? '\\' : static_cast<unsigned char>(path[0]);
    letter = static_cast<char>(internal::FoldCase(first));
    path.remove_prefix(2);
  }
  std::string result{letter, ':', '\\'};
  const bool from_root = !path.empty() && IsSeparator(path[0]);
  if (!from_root && Mapped(letter - 'A')) AddNames(result, Table().drives[letter - 'A']->dir);
  AddNames(result, path);
  // A path that ends with "\" (or names only a directory) keeps one.
  if (result.size() > 3 && (path.empty() || IsSeparator(path.back()))) result += '\\';
  return result;
}

std::optional<std::string> ToHostPath(std::string_view dos_path) {
  internal::Resolved resolved = internal::Resolve(dos_path);
  if (resolved.code != kOk) return std::nullopt;
  return resolved.host;
}

std::optional<std::string> FromHostPath(std::string_view host_path) {
  fs::path path(host_path);
  if (!path.is_absolute()) return std::nullopt;
  std::string host = StripClosingSlash(path.lexically_normal().string());
  int drive = DriveHolding(Table(), host);
  if (drive < 0) {
    std::error_code error;
    host = StripClosingSlash(fs::weakly_canonical(path, error).string());
    if (error) return std::nullopt;
    drive = DriveHolding(Table(), host);
    if (drive < 0) return std::nullopt;
  }
  return std::string{Letter(drive), ':', '\\'} + DosNamesBelow(*Table().drives[drive], host);
}

std::string ProgramPath() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return FromHostPath(self.string()).value_or(std::string());
}

int GetCurrentDrive() {
  return Table().current;
}

void SetCurrentDrive(int drive) {
  if (!Mapped(drive)) return;
  Table().current = drive;
  FollowCurrentDir();
}

bool DriveExists(int drive) {
  return Mapped(drive);
}

int GetDir(int drive, std::string& dir) {
  int d = DriveFromNumber(drive);
  if (d < 0 || d >= kDriveCount) {
    dir.clear();
    return kInvalidDrive;
  }
  dir = std::string{Letter(d), ':', '\\'};
  if (!Mapped(d)) return kInvalidDrive;
  dir += Table().drives[d]->dir;
  return kOk;
}

int ChDir(std::string_view path) {
  if (path.empty()) return kPathNotFound;
  internal::Resolved target = internal::Resolve(path);
  if (target.code != kOk) return target.code;
  struct stat st {};
  if (::stat(target.host.c_str(), &st) != 0) return DirError(errno);
  if (!S_ISDIR(st.st_mode)) return kPathNotFound;
  if (target.drive == Table().current && ::chdir(target.host.c_str()) != 0) return DirError(errno);
  Table().drives[target.drive]->dir = target.relative;
  return kOk;
}

int MkDir(std::string_view path) {
  internal::Resolved target = internal::Resolve(path);
  if (target.code != kOk) return kPathNotFound;
  int code = ::mkdir(target.host.c_str(), 0777) == 0 ? kOk : DirError(errno);
  return internal::ChangedIfOk(code, target.host);
}

int RmDir(std::string_view path) {
  internal::Resolved target = internal::Resolve(path);
  if (target.code != kOk) return kPathNotFound;
  const Drive& drive = *Table().drives[target.drive];
  if (internal::SameNameIgnoringCase(target.relative, drive.dir)) return kCannotRemoveCurrentDir;
  int code = ::rmdir(target.host.c_str()) == 0 ? kOk : DirError(errno);
  return internal::ChangedIfOk(code, target.host);
}

std::int64_t DiskFree(int drive) {
  int d = DriveFromNumber(drive);
  if (!Mapped(d)) return -1;
  return FreeBytes(internal::CurrentHostDir(d));
}

std::int64_t DiskFreeForPath(std::string_view path) {
  internal::Resolved target = internal::Resolve(path);
  if (target.code != kOk) return -1;
  return FreeBytes(target.host);
}

void ResetDrives() {
  Table() = LoadDrives();
}

void MapDrive(int drive, std::string_view host_dir) {
  if (drive >= 0 && drive < kDriveCount) Table().drives[drive] = MakeDrive(host_dir);
}

}  // namespace dos

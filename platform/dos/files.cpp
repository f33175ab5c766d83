// Files by name: attributes, delete, rename, the permission copy of the
// installer and the search of a file along a list of directories.
//
// The read-only attribute is the owner's write permission, and the layer
// enforces it itself as DOS does: a read-only file cannot be opened for
// writing, replaced or deleted, even by a process that runs as root.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {

namespace internal {
std::string HostParent(const std::string& host_path) {
  std::size_t cut = host_path.find_last_of('/');
  return cut == 0 || cut == std::string::npos ? "/" : host_path.substr(0, cut);
}

namespace {
TFileChangeHook g_change_hook = nullptr;
}  // namespace

void FileChanged(const std::string& host_path) {
  if (g_change_hook != nullptr) g_change_hook(host_path);
}

int ChangedIfOk(int code, const std::string& host_path) {
  if (code == kOk) FileChanged(host_path);
  return code;
}

std::uint8_t AttrOf(unsigned st_mode, std::string_view host_name) {
  std::uint8_t attr = S_ISDIR(st_mode) ? kDirectory : kArchive;
  if ((st_mode & S_IWUSR) == 0) attr |= kReadOnly;
  if (!host_name.empty() && host_name[0] == '.') attr |= kHidden;
  return attr;
}
}  // namespace internal

void SetFileChangeHook(TFileChangeHook hook) {
  internal::g_change_hook = hook;
}

namespace {

using internal::HostParent;
using internal::Resolve;
using internal::Resolved;

constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

std::string_view HostName(std::string_view host_path) {
  std::size_t cut = host_path.find_last_of('/');
  return cut == std::string_view::npos ? host_path : host_path.substr(cut + 1);
}

int StatError(int err, const std::string& host) {
  return err == ENOENT ? internal::NotFoundCode(host) : internal::FromErrno(err, kAccessDenied);
}

}  // namespace

int GetFAttr(std::string_view path, std::uint8_t& attr) {
  Resolved target = Resolve(path);
  if (target.code != kOk) return kPathNotFound;
  struct stat st {};
  if (::stat(target.host.c_str(), &st) != 0) return StatError(errno, target.host);
  attr = internal::AttrOf(st.st_mode, HostName(target.host));
  return kOk;
}

// Directories keep their permissions: a directory without write permission
// would take new files, which DOS never refuses for it.
int SetFAttr(std::string_view path, std::uint8_t attr) {
  Resolved target = Resolve(path);
  if (target.code != kOk) return kPathNotFound;
  struct stat st {};
  if (::stat(target.host.c_str(), &st) != 0) return StatError(errno, target.host);
  if (S_ISDIR(st.st_mode)) return kOk;
  mode_t mode = st.st_mode & 07777;
  mode = (attr & kReadOnly) ? (mode & ~kAnyWrite) : (mode | S_IWUSR);
  if (::chmod(target.host.c_str(), mode) != 0) return internal::FromErrno(errno, kAccessDenied);
  internal::FileChanged(target.host);
  return kOk;
}

int Erase(std::string_view path) {
  Resolved target = Resolve(path);
  if (target.code != kOk) return kPathNotFound;
  struct stat st {};
  if (::lstat(target.host.c_str(), &st) != 0) return StatError(errno, target.host);
  if (S_ISDIR(st.st_mode)) return kAccessDenied;
  if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) return kAccessDenied;
  if (::unlink(target.host.c_str()) != 0) return internal::FromErrno(errno, kAccessDenied);
  internal::FileChanged(target.host);
  return kOk;
}

// As DOS: the target must not exist, and both names must be on one drive.
// A target that names the source itself in other letters renames it to the
// letters as written.
int Rename(std::string_view from, std::string_view to) {
  Resolved source = Resolve(from);
  Resolved target = Resolve(to);
  if (source.code != kOk || target.code != kOk) return kPathNotFound;
  if (source.drive != target.drive) return kNotSameDevice;
  struct stat st {};
  if (::lstat(source.host.c_str(), &st) != 0) return StatError(errno, source.host);
  std::string destination = target.host;
  if (destination == source.host) {
    destination =
        HostParent(source.host) + "/" + cp437::ToUtf8(internal::LastComponent(target.dos));
    if (destination == source.host) return kOk;
  }
  if (::lstat(destination.c_str(), &st) == 0) return kAccessDenied;
  if (::rename(source.host.c_str(), destination.c_str()) != 0) {
    return errno == ENOENT ? kPathNotFound : internal::FromErrno(errno, kAccessDenied);
  }
  internal::FileChanged(source.host);
  internal::FileChanged(destination);
  return kOk;
}

int CopyPermissions(std::string_view source, std::string_view target) {
  Resolved from = Resolve(source);
  Resolved to = Resolve(target);
  if (from.code != kOk || to.code != kOk) return kPathNotFound;
  struct stat st {};
  if (::stat(from.host.c_str(), &st) != 0) return StatError(errno, from.host);
  if (::chmod(to.host.c_str(), st.st_mode & 07777) != 0) return StatError(errno, to.host);
  internal::FileChanged(to.host);
  return kOk;
}

std::string FSearch(std::string_view name, std::string_view dir_list) {
  auto found = [](const std::string& path) {
    std::uint8_t attr = 0;
    return GetFAttr(path, attr) == kOk && (attr & (kDirectory | kVolumeId)) == 0;
  };
  if (name.empty()) return {};
  if (found(std::string(name))) return std::string(name);
  while (!dir_list.empty()) {
    std::size_t cut = dir_list.find(';');
    std::string dir(dir_list.substr(0, cut));
    dir_list = cut == std::string_view::npos ? std::string_view() : dir_list.substr(cut + 1);
    if (dir.empty()) continue;
    char last = dir.back();
    std::string path =
        dir + (last == ':' || last == '\\' || last == '/' ? "" : "\\") + std::string(name);
    if (found(path)) return path;
  }
  return {};
}

}  // namespace dos

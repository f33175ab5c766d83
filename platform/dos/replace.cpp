// Files written anew: the temporary file beside the one replaced, the rename
// that puts it in place, and the list of temporary files under way that a
// signal handler may remove.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {
namespace {

// The temporary files under way, in storage that a signal handler may read:
// a slot's path is complete before it is marked used.
struct TLiveTemporary {
  std::atomic<bool> used{false};
  char path[PATH_MAX] = {};
};
constexpr int kLiveSlots = 16;
TLiveTemporary g_live[kLiveSlots];
static_assert(std::atomic<bool>::is_always_lock_free);

// The slot of a temporary file, or -1 when there is none free (the file is
// then only not removed on a signal).
int Register(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kLiveSlots; ++i) {
    if (g_live[i].used.load()) continue;
    std::memcpy(g_live[i].path, path.c_str(), path.size() + 1);
    g_live[i].used.store(true);
    return i;
  }
  return -1;
}

void Unregister(int slot) {
  if (slot >= 0) g_live[slot].used.store(false);
}

// The file a host name stands for: symbolic links are followed, also to a
// file that does not exist yet, so that a link stays a link.
std::string FollowLinks(std::string host) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return host;
    char target[PATH_MAX];
    ssize_t n = ::readlink(host.c_str(), target, sizeof target);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof target)) return host;
    std::string link(target, static_cast<std::size_t>(n));
    if (link[0] != '/') {
      std::string parent = internal::HostParent(host);
      link = (parent == "/" ? "/" : parent + "/") + link;
    }
    host = link;
  }
  return host;
}

// The host file that a replacement of `path` writes, and whether it exists
// (then `st` holds its status). `written` is the path as written: when a
// file that is no link has that name, it is the file, and its status is
// all there is to learn; only otherwise are the names resolved and the
// links followed.
std::string FileReplaced(std::string_view path, const internal::Resolved& written, struct stat& st,
                         bool& existing) {
  existing = ::lstat(written.host.c_str(), &st) == 0 && !S_ISLNK(st.st_mode);
  if (existing) return written.host;
  std::string host = FollowLinks(internal::Resolve(path).host);
  existing = ::stat(host.c_str(), &st) == 0;
  return host;
}

// A fresh file beside `host`, named with a leading "." so that directory
// searches pass over it, and registered before it exists.
int CreateTemporary(const std::string& host, std::string& temp, int& slot) {
  static unsigned counter = 0;
  std::size_t cut = host.find_last_of('/');
  std::string stem = host.substr(0, cut + 1) + "." + host.substr(cut + 1, 200) + "." +
                     std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = stem + std::to_string(++counter) + ".tmp";
    slot = Register(temp);
    int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return fd;
    int error = errno;
    Unregister(slot);
    slot = -1;
    errno = error;
    if (error != EEXIST) return -1;
  }
  return -1;
}

// The owner first: changing it clears the set-user-ID bits that the mode
// then restores. A process that may not give the file away keeps its group.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  (void)::fchmod(fd, old.st_mode & 07777);
}

}  // namespace

struct TReplacement::Impl {
  TFile file;
  std::string host, temp;
  int slot = -1;
  bool active = false;

  void Forget() {
    Unregister(slot);
    host.clear();
    temp.clear();
    slot = -1;
    active = false;
  }
};

TReplacement::TReplacement() : impl_(std::make_unique<Impl>()) {}
TReplacement::~TReplacement() {
  Abandon();
}

int TReplacement::Begin(std::string_view path) {
  Abandon();
  internal::Resolved target = internal::AsWritten(path);
  if (target.code != kOk) return kPathNotFound;
  if (auto fault = internal::CreateFault(target.dos)) return *fault;
  struct stat st {};
  bool existing = false;
  std::string host = FileReplaced(path, target, st, existing);
  if (existing && (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0)) return kAccessDenied;
  int fd = CreateTemporary(host, impl_->temp, impl_->slot);
  if (fd < 0) return errno == ENOENT ? kPathNotFound : internal::FromErrno(errno, kAccessDenied);
  if (existing) KeepOwnerAndMode(fd, st);
  impl_->file.Adopt(fd, target.dos);
  impl_->host = host;
  impl_->active = true;
  return kOk;
}

TFile& TReplacement::File() {
  return impl_->file;
}

int TReplacement::Commit() {
  if (!impl_->active) return kFileNotOpen;
  int result = impl_->file.Close();
  if (result == kOk && ::rename(impl_->temp.c_str(), impl_->host.c_str()) != 0) {
    result = internal::FromErrno(errno, kAccessDenied);
  }
  if (result != kOk) {
    Abandon();
    return result;
  }
  internal::FileChanged(impl_->host);
  impl_->Forget();
  return kOk;
}

void TReplacement::Abandon() {
  if (!impl_->active) return;
  impl_->file.Close();
  ::unlink(impl_->temp.c_str());
  impl_->Forget();
}

void RemoveTemporaries() {
  for (TLiveTemporary& live : g_live) {
    if (live.used.load()) ::unlink(live.path);
  }
}

int WriteWholeFile(std::string_view path, const void* data, std::size_t size) {
  TReplacement replacement;
  if (int code = replacement.Begin(path); code != kOk) return code;
  std::size_t done = 0;
  if (int code = replacement.File().Write(data, size, done); code != kOk) return code;
  return replacement.Commit();
}

}  // namespace dos

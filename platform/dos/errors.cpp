// The host's errno told in DOS result codes, and the one write loop that
// every write of the layer goes through (so that the injected "full disk"
// hits block writes, text lines and whole-file replacements alike).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos::internal {

// Callers choose `fallback` for an errno without a case here, so the same unknown error can read
// as a read, write or access failure.
int FromErrno(int err, int fallback) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EEXIST:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case EROFS:
      return kWriteProtected;
    case EXDEV:
      return kNotSameDevice;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskWriteError;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDriveNotReady;
    default:
      return fallback;
  }
}

// ENOENT does not say which part is missing, so the parent decides: for "/a/b.txt" a directory
// "/a" gives kFileNotFound, otherwise kPathNotFound.
int NotFoundCode(const std::string& host_path) {
  std::size_t cut = host_path.find_last_of('/');
  std::string parent = cut == 0 || cut == std::string::npos ? "/" : host_path.substr(0, cut);
  struct stat st {};
  return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? kFileNotFound : kPathNotFound;
}

int WriteAll(int fd, std::int64_t pos, const void* buf, std::size_t count, std::size_t& done,
             std::string_view dos_name) {
  const char* bytes = static_cast<const char*>(buf);
  const std::size_t allowed = WriteAllowance(dos_name, count);
  int result = kOk;
  done = 0;
  while (done < allowed) {
    // A negative `pos` writes at the descriptor's own offset; otherwise that offset stays
    // untouched.
    ssize_t n = pos >= 0 ? ::pwrite(fd, bytes + done, allowed - done, pos + done)
                         : ::write(fd, bytes + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing sets no errno, and retrying it could loop forever.
      result = n == 0 ? kDiskWriteError : FromErrno(errno, kDiskWriteError);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // Booked after a failure too, since the bytes before it did reach the file.
  BookWrite(dos_name, done);
  // With `count` 100 and an allowance of 40, the loop ends cleanly at 40, and only this check
  // reports the full disk.
  if (result == kOk && done < count) result = kDiskWriteError;
  return result;
}

}  // namespace dos::internal

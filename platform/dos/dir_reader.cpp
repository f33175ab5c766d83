// TDirReader: a directory's entries read through the host's getdents64
// into one buffer kept for every listing.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/dos/internal.h"

namespace dos::internal {
namespace {

// Enough for a few hundred names at a time; larger directories take more
// reads.
constexpr std::size_t kBufferSize = 32 * 1024;
alignas(struct dirent64) char KeptBuffer[kBufferSize];
bool KeptBufferInUse = false;

}  // namespace

TDirReader::TDirReader(const std::string& host_dir)
    : fd_(::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) {
    open_error_ = errno;
  } else if (!KeptBufferInUse) {
    KeptBufferInUse = true;
    buffer_ = KeptBuffer;
  } else {
    own_.reset(new char[kBufferSize]);
    buffer_ = own_.get();
  }
}

TDirReader::~TDirReader() {
  if (fd_ < 0) return;
  ::close(fd_);
  if (buffer_ == KeptBuffer) KeptBufferInUse = false;
}

const char* TDirReader::Next() {
  constexpr std::size_t kNameAt = offsetof(struct dirent64, d_name);
  while (fd_ >= 0) {
    if (at_ >= filled_) {
      const auto n = ::getdents64(fd_, reinterpret_cast<struct dirent64*>(buffer_), kBufferSize);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return nullptr;
      at_ = 0;
      filled_ = static_cast<std::size_t>(n);
    }
    // The host never hands out a record that overruns what it filled, nor
    // a name without its end; one that did would end the listing.
    if (filled_ - at_ <= kNameAt) return nullptr;
    auto* entry = reinterpret_cast<struct dirent64*>(buffer_ + at_);
    const std::size_t length = entry->d_reclen;
    if (length <= kNameAt || length > filled_ - at_ ||
        std::memchr(entry->d_name, '\0', length - kNameAt) == nullptr) {
      return nullptr;
    }
    at_ += length;
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) return name;
  }
  return nullptr;
}

}  // namespace dos::internal

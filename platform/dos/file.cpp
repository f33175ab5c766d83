// TFile: one open file with block and text access. Reads go through one
// buffer (the text reader is used on large files line by line); writes go
// straight to the file at the current position, so that nothing is held
// back that a failure could lose, and they drop the buffer they overlap.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::int64_t kMinBuffer = 512;
constexpr char kEndOfFile = 26;
constexpr std::int64_t kAppendScan = 128;  // where an end-of-file mark is looked for

// The read buffer of the file closed last, lent to the next file read: most
// files are opened, read through and closed again, and a fresh buffer for
// each cost more than the reading (the user word list is opened for each
// word looked up). Never destroyed, so that files closed by the exit
// handlers (a dictionary held open) still find it; the layer, like its
// drive table, serves one thread.
struct TSpareBuffer {
  std::unique_ptr<char[]> data;
  std::size_t capacity = 0;
};
TSpareBuffer& SpareBuffer() {
  static auto* const spare = new TSpareBuffer;
  return *spare;
}
}  // namespace

struct TFile::Impl {
  int fd = -1;
  bool can_read = false;
  bool can_write = false;
  std::string dos_path;   // names the file to the injected faults
  std::string host_path;  // names it to the change hook; empty for an adopted temporary
  std::int64_t pos = 0;
  std::int64_t size_hint = 0;  // the size when opened, or the end of our writes
  // Left uninitialised: only the bytes a read put there are ever used.
  std::unique_ptr<char[]> buffer;
  std::size_t capacity = 0;
  std::int64_t buffer_start = 0;
  std::size_t buffer_length = 0;
  // Where a read found the end of the file, or -1: the text readers ask at
  // the end of every file whether there is more, and a read there would
  // cost a system call for each. Writes, truncation and seeks forget it.
  std::int64_t known_end = -1;

  // One compare, as unsigned: a position before the buffer is far beyond it.
  std::size_t Buffered() const {
    const auto into = static_cast<std::uint64_t>(pos - buffer_start);
    return into < buffer_length ? buffer_length - static_cast<std::size_t>(into) : 0;
  }
  const char* At() const { return buffer.get() + (pos - buffer_start); }

  // A temporary's changes are its replacement's, told when it is committed.
  void Changed() const {
    if (!host_path.empty()) internal::FileChanged(host_path);
  }

  // Sized to what the file held from here on as far as we know, within
  // kMinBuffer and kBufferSize: most files read are small, and a whole
  // buffer for each would cost more than their reads. A file that grew
  // since is read all the same, only in more steps. The spare buffer is
  // taken when it is large enough.
  void Allocate() {
    const std::int64_t left = size_hint - pos;
    capacity = static_cast<std::size_t>(
        std::clamp<std::int64_t>(left, kMinBuffer, static_cast<std::int64_t>(kBufferSize)));
    TSpareBuffer& spare = SpareBuffer();
    if (spare.data && spare.capacity >= capacity) {
      capacity = spare.capacity;
      buffer = std::move(spare.data);
    } else {
      buffer.reset(new char[capacity]);
    }
  }

  // Gives the buffer back for the next file, unless a larger one waits.
  void Release() {
    TSpareBuffer& spare = SpareBuffer();
    if (buffer && (!spare.data || capacity > spare.capacity)) {
      spare.data = std::move(buffer);
      spare.capacity = capacity;
    }
    buffer.reset();
  }

  // Reads the stretch from the current position; an empty buffer after a
  // successful fill is the end of the file.
  int Fill() {
    if (!buffer) Allocate();
    buffer_start = pos;
    buffer_length = 0;
    for (;;) {
      ssize_t n = ::pread(fd, buffer.get(), capacity, pos);
      if (n >= 0) {
        buffer_length = static_cast<std::size_t>(n);
        // A regular file (no other passes the open) reads short only at its end.
        if (buffer_length < capacity) known_end = pos + n;
        return kOk;
      }
      if (errno != EINTR) return internal::FromErrno(errno, kDiskReadError);
    }
  }

  // The bytes buffered from the current position on (`ready`), read in
  // when there are none; none after a successful fill is the end of the file.
  int Ready(std::size_t& ready) {
    ready = Buffered();
    if (ready > 0 || pos == known_end) return kOk;
    const int code = Fill();
    ready = buffer_length;
    return code;
  }

  // The next byte without taking it, or -1 at the end of the file.
  int Peek(int& byte) {
    std::size_t ready = 0;
    const int code = Ready(ready);
    byte = code == kOk && ready > 0 ? static_cast<unsigned char>(*At()) : -1;
    return code;
  }
};

namespace {

// Opens the host file behind a DOS path, refusing what DOS would refuse:
// directories and devices, and writing to a read-only file; `size` is what
// the file holds. O_NONBLOCK keeps a FIFO from stalling the open; it stays
// set, as it has no effect on the regular files that alone pass (open(2)).
int OpenHost(const internal::Resolved& target, int flags, int& fd, std::int64_t& size) {
  fd = ::open(target.host.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) {
    return errno == ENOENT ? internal::NotFoundCode(target.host)
                           : internal::FromErrno(errno, kAccessDenied);
  }
  struct stat st {};
  bool writing = (flags & O_ACCMODE) != O_RDONLY;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (writing && (st.st_mode & S_IWUSR) == 0)) {
    ::close(fd);
    fd = -1;
    return kAccessDenied;
  }
  size = st.st_size;
  return kOk;
}

// An existing file opened by its names as written (`target`, from
// AsWritten); when that fails, by the names as Resolve finds them, whose
// outcome counts, so that the result is always Resolve's. `target` ends as
// the path opened.
int OpenExisting(std::string_view path, internal::Resolved& target, int flags, int& fd,
                 std::int64_t& size) {
  if (OpenHost(target, flags, fd, size) == kOk) return kOk;
  target = internal::Resolve(path);
  return OpenHost(target, flags, fd, size);
}

// Where an append starts: at the first end-of-file mark within the last 128
// bytes, else at the end.
std::int64_t AppendPosition(int fd, std::int64_t size) {
  std::int64_t from = std::max<std::int64_t>(0, size - kAppendScan);
  char tail[kAppendScan];
  ssize_t n = ::pread(fd, tail, static_cast<std::size_t>(size - from), from);
  if (n <= 0) return size;
  const char* mark =
      static_cast<const char*>(std::memchr(tail, kEndOfFile, static_cast<std::size_t>(n)));
  return mark ? from + (mark - tail) : size;
}

// Where the line in `text` stops: at its first CR, LF or end-of-file mark,
// or at `size` when it holds none. One search for each, each only up to
// what the one before found, rather than three compares a character; taken
// a stretch at a time, so that a text without LF is not searched to its end
// for each of its lines.
std::size_t LineStop(const char* text, std::size_t size) {
  constexpr std::size_t kStretch = 256;
  for (std::size_t from = 0; from < size; from += kStretch) {
    const std::size_t end = std::min(size, from + kStretch);
    std::size_t stop = end;
    for (const char mark : {'\n', '\r', kEndOfFile}) {
      if (const void* at = std::memchr(text + from, mark, stop - from)) {
        stop = static_cast<std::size_t>(static_cast<const char*>(at) - text);
      }
    }
    if (stop < end) return stop;
  }
  return size;
}

}  // namespace

TFile::TFile() : impl_(std::make_unique<Impl>()) {}
TFile::~TFile() {
  Close();
}

bool TFile::IsOpen() const {
  return impl_->fd >= 0;
}

int TFile::Open(std::string_view path, OpenMode mode) {
  Close();
  internal::Resolved target = internal::AsWritten(path);
  if (target.code != kOk) return kPathNotFound;
  if (auto fault = internal::OpenFault(target.dos)) return *fault;
  int flags = mode == OpenMode::kRead ? O_RDONLY : mode == OpenMode::kWrite ? O_WRONLY : O_RDWR;
  int fd = -1;
  std::int64_t size = 0;
  if (int code = OpenExisting(path, target, flags, fd, size); code != kOk) return code;
  *impl_ = Impl{};
  impl_->fd = fd;
  impl_->size_hint = size;
  impl_->can_read = mode != OpenMode::kWrite;
  impl_->can_write = mode != OpenMode::kRead;
  impl_->dos_path = std::move(target.dos);
  impl_->host_path = std::move(target.host);
  return kOk;
}

// The existing file is cut only after the checks of OpenHost passed, so that
// a refused create leaves a read-only file whole.
int TFile::Create(std::string_view path) {
  Close();
  internal::Resolved target = internal::Resolve(path);
  if (target.code != kOk) return kPathNotFound;
  if (auto fault = internal::CreateFault(target.dos)) return *fault;
  int fd = -1;
  std::int64_t size = 0;
  if (int code = OpenHost(target, O_RDWR | O_CREAT, fd, size); code != kOk) {
    return code == kFileNotFound ? kPathNotFound : code;
  }
  if (::ftruncate(fd, 0) != 0) {
    int code = internal::FromErrno(errno, kAccessDenied);
    ::close(fd);
    return code;
  }
  *impl_ = Impl{};
  impl_->fd = fd;
  impl_->can_read = impl_->can_write = true;
  impl_->dos_path = std::move(target.dos);
  impl_->host_path = std::move(target.host);
  internal::FileChanged(impl_->host_path);
  return kOk;
}

// Opened for reading too, to find an end-of-file mark; what lies from the
// mark on is no text and is cut off, so the new lines follow the old ones.
int TFile::Append(std::string_view path) {
  Close();
  internal::Resolved target = internal::AsWritten(path);
  if (target.code != kOk) return kPathNotFound;
  if (auto fault = internal::OpenFault(target.dos)) return *fault;
  int fd = -1;
  std::int64_t size = 0;
  int code = OpenExisting(path, target, O_RDWR, fd, size);
  if (code == kAccessDenied && ::access(target.host.c_str(), R_OK) != 0) {
    code = OpenHost(target, O_WRONLY, fd, size);  // a file we may write but not read
  }
  if (code != kOk) return code;
  std::int64_t start = AppendPosition(fd, size);
  if (start < size && ::ftruncate(fd, start) != 0) start = size;
  *impl_ = Impl{};
  impl_->fd = fd;
  impl_->can_write = true;
  impl_->dos_path = std::move(target.dos);
  impl_->host_path = std::move(target.host);
  impl_->pos = start;
  impl_->size_hint = start;
  if (start < size) internal::FileChanged(impl_->host_path);
  return kOk;
}

void TFile::Adopt(int fd, std::string dos_path) {
  Close();
  *impl_ = Impl{};
  impl_->fd = fd;
  impl_->can_read = impl_->can_write = true;
  impl_->dos_path = std::move(dos_path);
}

int TFile::Close() {
  if (impl_->fd < 0) return kFileNotOpen;
  int result = ::close(impl_->fd) == 0 ? kOk : internal::FromErrno(errno, kDiskWriteError);
  impl_->Release();
  *impl_ = Impl{};
  return result;
}

int TFile::Read(void* buf, std::size_t count, std::size_t& done) {
  done = 0;
  if (impl_->fd < 0) return kFileNotOpen;
  if (!impl_->can_read) return kFileNotOpenForInput;
  char* out = static_cast<char*>(buf);
  while (done < count) {
    std::size_t ready = impl_->Buffered();
    // Straight into the caller's memory what a whole buffer would hold, or
    // the rest of the file as far as we know: a record read whole needs no
    // buffer.
    const std::int64_t rest = impl_->size_hint - impl_->pos;
    if (ready == 0 && (count - done >= kBufferSize ||
                       (rest > 0 && count - done >= static_cast<std::uint64_t>(rest)))) {
      ssize_t n = ::pread(impl_->fd, out + done, count - done, impl_->pos);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return internal::FromErrno(errno, kDiskReadError);
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
      impl_->pos += n;
      continue;
    }
    if (int code = impl_->Ready(ready); code != kOk) return code;
    if (ready == 0) break;
    std::size_t take = std::min(ready, count - done);
    std::memcpy(out + done, impl_->At(), take);
    done += take;
    impl_->pos += static_cast<std::int64_t>(take);
  }
  return kOk;
}

int TFile::Write(const void* buf, std::size_t count, std::size_t& done) {
  done = 0;
  if (impl_->fd < 0) return kFileNotOpen;
  if (!impl_->can_write) return kFileNotOpenForOutput;
  int code = internal::WriteAll(impl_->fd, impl_->pos, buf, count, done, impl_->dos_path);
  impl_->pos += static_cast<std::int64_t>(done);
  impl_->size_hint = std::max(impl_->size_hint, impl_->pos);
  impl_->buffer_length = 0;
  impl_->known_end = -1;
  if (done > 0) impl_->Changed();
  return code;
}

int TFile::Seek(std::int64_t pos) {
  if (impl_->fd < 0) return kFileNotOpen;
  if (pos < 0) return kDiskReadError;
  impl_->pos = pos;
  impl_->known_end = -1;
  return kOk;
}

int TFile::Size(std::int64_t& size) {
  size = 0;
  if (impl_->fd < 0) return kFileNotOpen;
  struct stat st {};
  if (::fstat(impl_->fd, &st) != 0) return internal::FromErrno(errno, kDiskReadError);
  size = st.st_size;
  return kOk;
}

std::int64_t TFile::Position() const {
  return impl_->pos;
}

int TFile::Truncate() {
  if (impl_->fd < 0) return kFileNotOpen;
  if (!impl_->can_write) return kFileNotOpenForOutput;
  if (::ftruncate(impl_->fd, impl_->pos) != 0) return internal::FromErrno(errno, kDiskWriteError);
  impl_->size_hint = impl_->pos;
  impl_->buffer_length = 0;
  impl_->known_end = -1;
  impl_->Changed();
  return kOk;
}

int TFile::ReadLine(std::string& line, std::size_t max) {
  line.clear();
  if (impl_->fd < 0) return kFileNotOpen;
  if (!impl_->can_read) return kFileNotOpenForInput;
  for (;;) {
    std::size_t ready = 0;
    if (int code = impl_->Ready(ready); code != kOk || ready == 0) return code;
    const char* start = impl_->At();
    const std::size_t length = LineStop(start, ready);
    line.append(start, std::min(length, max - std::min(max, line.size())));
    impl_->pos += static_cast<std::int64_t>(length);
    if (length == ready) continue;
    char end = start[length];
    if (end == kEndOfFile) return kOk;
    ++impl_->pos;
    if (end == '\r') {
      int next = -1;
      if (int code = impl_->Peek(next); code != kOk) return code;
      if (next == '\n') ++impl_->pos;
    }
    return kOk;
  }
}

bool TFile::Eof() {
  if (impl_->fd < 0 || !impl_->can_read) return true;
  int next = -1;
  return impl_->Peek(next) != kOk || next < 0 || next == kEndOfFile;
}

int TFile::WriteLine(std::string_view line) {
  std::string text(line);
  text += "\r\n";
  return WriteText(text);
}

int TFile::WriteText(std::string_view text) {
  std::size_t done = 0;
  return Write(text.data(), text.size(), done);
}

}  // namespace dos

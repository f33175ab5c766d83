#include "tests/fuzz/sandbox.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos/dos.h"

namespace fuzzsupport {
namespace fs = std::filesystem;

namespace {
// Where LEXIKULO_FUZZ_SCRATCH names (scripts/fuzz gives each run its own,
// to remove when the run ends however it ends), else a file system in
// memory where there is one: replacing a file on a disk file system makes
// it write the data out, which would cost more than the rest of an input's
// run.
fs::path ScratchRoot() {
  if (const char* scratch = ::getenv("LEXIKULO_FUZZ_SCRATCH"); scratch && *scratch) return scratch;
  const fs::path shm = "/dev/shm";
  return ::access(shm.c_str(), W_OK | X_OK) == 0 ? shm : fs::temp_directory_path();
}
}  // namespace

const fs::path& Sandbox() {
  // Held on the heap so that it outlives the exit handler that removes it.
  static const fs::path* dir = [] {
    std::string pattern = (ScratchRoot() / "lexikulo-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    fs::create_directory(fs::path(pattern) / "d");
    ::setenv("DOS_DRIVES", ("C=" + pattern + ";D=" + pattern + "/d").c_str(), 1);
    // The search path of the programs' lookups (D:\), so that they find
    // nothing outside the sandbox, and do not look up the links of every
    // directory of the host's PATH for each lookup.
    ::setenv("PATH", (pattern + "/d").c_str(), 1);
    fs::current_path(pattern);
    dos::ResetDrives();
    dos::faults::Reset();
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(*dir, ignored);
    });
    return new fs::path(pattern);
  }();
  return *dir;
}

void ClearSandbox() {
  std::vector<fs::path> held;
  for (const fs::path& dir : {Sandbox(), Sandbox() / "d"}) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path() != Sandbox() / "d") held.push_back(entry.path());
    }
  }
  for (const fs::path& path : held) {
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
  }
}

namespace {
// Joined as strings: a path's operator/ parses every name again, for each
// file of each input.
std::string HostName(std::string_view name) {
  static const std::string root = Sandbox().string() + "/";
  std::string host = root;
  host += name;
  return host;
}
}  // namespace

// Through the host's calls, not streams: a stream costs the sanitizers'
// type checks several system calls each time it is made. The old content
// is written over, not truncated first, and cut only where it was longer:
// most inputs write a file of the last one's size, whose pages then stay in
// place, and a cut costs more than asking the size.
void WriteHostFile(std::string_view name, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(HostName(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  struct stat st {};
  Require(fd >= 0 && ::fstat(fd, &st) == 0, "the sandbox cannot be written");
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    Require(n > 0 || (n < 0 && errno == EINTR), "the sandbox cannot be written");
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  const bool longer = st.st_size > static_cast<off_t>(size);
  Require((!longer || ::ftruncate(fd, static_cast<off_t>(size)) == 0) && ::close(fd) == 0,
          "the sandbox cannot be written");
}

void WriteHostFile(std::string_view name, std::string_view text) {
  WriteHostFile(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TBytes ReadHostFile(std::string_view name) {
  const int fd = ::open(HostName(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  TBytes bytes;
  std::uint8_t chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return n == 0 ? bytes : TBytes{};
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
}

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

}  // namespace fuzzsupport

// Arbitrary bytes as DOS paths, search patterns and file contents. Every
// drive is mapped into a private directory, so that even the operations that
// create, rename and delete can touch nothing outside it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"

namespace {

namespace fs = std::filesystem;

// Held on the heap so that it outlives the exit handler that removes it.
const fs::path& Sandbox() {
  // Runs once, on the first call. It also sets DOS_DRIVES, so a call must come before
  // dos::ResetDrives.
  static const fs::path* dir = [] {
    std::string pattern = (fs::temp_directory_path() / "dos-fuzz-XXXXXX").string();
    // mkdtemp fills in the Xs in place, so from here on pattern is the real directory name.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    ::setenv("DOS_DRIVES", ("C=" + pattern + ";D=" + pattern + "/d").c_str(), 1);
    return new fs::path(pattern);
  }();
  static const bool cleanup = std::atexit([] {
                                std::error_code ignored;
                                fs::remove_all(*dir, ignored);
                              }) == 0;
  (void)cleanup;
  return *dir;
}

void ReadBack(std::string_view dos_path, std::size_t max) {
  dos::TFile file;
  if (file.Open(dos_path, dos::OpenMode::kRead) != dos::kOk) return;
  std::string line;
  for (int lines = 0; !file.Eof() && lines < 100000; ++lines) {
    // An abort is how the fuzzer learns of a broken promise: a line must read without error and
    // never exceed max.
    if (file.ReadLine(line, max) != dos::kOk || line.size() > max) std::abort();
  }
  char block[300];
  std::size_t done = 0;
  // max may lie behind the end of a short file; the read must still succeed, with fewer bytes or
  // none.
  file.Seek(max);
  if (file.Read(block, sizeof block, done) != dos::kOk || done > sizeof block) std::abort();
}

void UseAsPath(std::string_view text, std::uint8_t selector) {
  dos::FExpand(text);
  dos::FSplit(text);
  dos::ToHostPath(text);
  dos::FromHostPath("/" + std::string(text));
  std::uint8_t attr = 0;
  dos::GetFAttr(text, attr);
  dos::TDirSearch search;
  dos::TSearchRec rec;
  for (int code = search.FindFirst(text, selector, rec); code == dos::kOk;)
    code = search.FindNext(rec);
  dos::FSearch(text, "D:\\;C:");
  // One changing operation per input, picked by the remainder: selector 8 gives 2 and erases.
  switch (selector % 6) {
    case 0: {
      dos::TFile file;
      if (file.Create(text) == dos::kOk) file.WriteLine(text);
      break;
    }
    case 1:
      dos::MkDir(text);
      break;
    case 2:
      dos::Erase(text);
      break;
    case 3:
      dos::RmDir(text);
      break;
    case 4:
      dos::Rename(text, "D:\\renamed");
      break;
    default:
      dos::ChDir(text);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ignored;
  // Each input starts from an empty sandbox, so a crash can be repeated from its input alone.
  for (const auto& entry : fs::directory_iterator(Sandbox(), ignored))
    fs::remove_all(entry, ignored);
  fs::create_directories(Sandbox() / "d", ignored);
  // The input before may have changed the directory through ChDir.
  fs::current_path(Sandbox(), ignored);
  dos::ResetDrives();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::uint8_t selector = size > 0 ? data[0] : 0;
  // The first byte is the selector and the rest the path. Empty input has no byte to skip, and
  // substr(1) would throw on it.
  UseAsPath(text.substr(size > 0 ? 1 : 0), selector);
  // The content is the whole input, selector included; the selector also serves as the longest
  // line, 0 to 255.
  if (dos::WriteWholeFile("D:\\fuzz.txt", data, size) == dos::kOk)
    ReadBack("D:\\fuzz.txt", selector);
  return 0;
}

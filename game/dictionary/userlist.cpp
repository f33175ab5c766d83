// The user word list: lookup, the line scan and the append.
#include "game/dictionary/userlist.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/core/state.h"
#include "platform/dos/dos.h"

namespace lexikulo {

namespace {

constexpr std::size_t kMaxLine = 255;  // a string's room; the rest of a line is ignored
constexpr char kEndOfText = 26;        // ^Z: the reader stops at the first one

// The whole list, read through `file` up to its end; false on a read
// error. The file's buffer is sized to it, so that a list of up to 64 KB
// takes one read and no look at its size.
bool ReadAll(dos::TFile& file, std::string& text) {
  char chunk[4096];
  for (;;) {
    std::size_t done = 0;
    if (file.Read(chunk, sizeof chunk, done) != dos::kOk) return false;
    text.append(chunk, done);
    if (done < sizeof chunk) return true;
  }
}

// A list edited by hand may lack the last CR LF; a word appended to it
// would otherwise run into its last word.
bool EndsWithLineEnd(std::string_view text) {
  return text.empty() || text.back() == '\n' || text.back() == '\r';
}

// A new list, replacing any file of that name once it is written whole.
// A write that stops short (a full disk) is no failure to create it.
TUserListAppend CreateList(std::string_view line) {
  const int code = dos::WriteWholeFile(kUserListName, line.data(), line.size());
  if (code == dos::kDiskWriteError) return TUserListAppend::kWriteFailed;
  if (code != dos::kOk) return TUserListAppend::kCreateFailed;
  Work.UserListExists = true;
  return TUserListAppend::kStored;
}

// `line` after the list's last byte; a write that stops short is cut off
// again, so that the list never ends in part of a line.
TUserListAppend AppendAtEnd(dos::TFile& file, std::int64_t end, std::string_view line) {
  if (file.Seek(end) == dos::kOk && file.WriteText(line) == dos::kOk) {
    return file.Close() == dos::kOk ? TUserListAppend::kStored : TUserListAppend::kWriteFailed;
  }
  if (file.Seek(end) == dos::kOk) file.Truncate();
  return TUserListAppend::kWriteFailed;
}

}  // namespace

bool ScanUserList(const std::function<bool(std::string_view line)>& visit) {
  if (!Work.UserListExists) return false;
  dos::TFile file;
  if (file.Open(kUserListName, dos::OpenMode::kRead) != dos::kOk) return false;
  std::string line;
  while (!file.Eof()) {
    dos::Check(file.ReadLine(line, kMaxLine));
    if (!visit(line)) break;
  }
  return true;
}

bool IsUserWord(std::string_view Word) {
  bool found = false;
  ScanUserList([&](std::string_view line) {
    found = line == Word;
    return !found;
  });
  return found;
}

// The word goes where the text ends, at the first ^Z if there is one, as
// the reader sees it. Bytes behind a ^Z are kept behind the new line; the
// list is then written whole to replace the old one.
TUserListAppend AppendUserWord(std::string_view Word) {
  std::string line(Word);
  line += "\r\n";
  if (!Work.UserListExists) return CreateList(line);
  if (dos::DiskFree(0) < static_cast<std::int64_t>(line.size())) {
    return TUserListAppend::kTooLittleSpace;
  }
  dos::TFile file;
  if (file.Open(kUserListName, dos::OpenMode::kReadWrite) != dos::kOk) {
    return TUserListAppend::kAppendFailed;
  }
  std::string text;
  if (!ReadAll(file, text)) return TUserListAppend::kWriteFailed;
  const std::size_t end = std::min(text.find(kEndOfText), text.size());
  if (!EndsWithLineEnd(std::string_view(text).substr(0, end))) line.insert(0, "\r\n");
  if (end == text.size()) return AppendAtEnd(file, static_cast<std::int64_t>(end), line);
  file.Close();
  text.insert(end, line);
  return dos::WriteWholeFile(kUserListName, text.data(), text.size()) == dos::kOk
             ? TUserListAppend::kStored
             : TUserListAppend::kWriteFailed;
}

}  // namespace lexikulo

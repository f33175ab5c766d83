// The user word list: lookup, the line scan and the append.
#include "game/dictionary/userlist.h"

#include <cstdint>
#include <string>

#include "game/core/state.h"
#include "platform/dos/dos.h"

namespace lexikulo {

namespace {

constexpr std::size_t kMaxLine = 255;  // a string's room; the rest of a line is ignored

// Whether the text that an append continues ends with a line end (or is
// empty). A list edited by hand may lack the last CR LF; a word appended
// to it would otherwise run into its last word.
bool EndsWithLineEnd(std::int64_t end) {
  if (end <= 0) return true;
  dos::TFile file;
  if (file.Open(kUserListName, dos::OpenMode::kRead) != dos::kOk) return true;
  char last = '\n';
  std::size_t done = 0;
  if (file.Seek(end - 1) != dos::kOk || file.Read(&last, 1, done) != dos::kOk) return true;
  return done == 0 || last == '\n' || last == '\r';
}

// Writes `text` at the file's position. On a write error the file is cut
// back to where the text began before the program ends with the error.
void WriteOrUndo(dos::TFile& file, std::string_view text) {
  const std::int64_t start = file.Position();
  int code = file.WriteText(text);
  if (code != dos::kOk && file.Seek(start) == dos::kOk) file.Truncate();
  dos::Check(code);
  dos::Check(file.Close());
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

TUserListAppend AppendUserWord(std::string_view Word) {
  std::string line(Word);
  line += "\r\n";
  dos::TFile file;
  if (!Work.UserListExists) {
    if (file.Create(kUserListName) != dos::kOk) return TUserListAppend::kCreateFailed;
    Work.UserListExists = true;
    WriteOrUndo(file, line);
    return TUserListAppend::kStored;
  }
  if (dos::DiskFree(0) < static_cast<std::int64_t>(line.size())) {
    return TUserListAppend::kTooLittleSpace;
  }
  if (file.Append(kUserListName) != dos::kOk) return TUserListAppend::kAppendFailed;
  if (!EndsWithLineEnd(file.Position())) line.insert(0, "\r\n");
  WriteOrUndo(file, line);
  return TUserListAppend::kStored;
}

}  // namespace lexikulo

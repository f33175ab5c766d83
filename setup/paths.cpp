// Paths, drives and the log of the installer.
#include "setup/paths.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/dos.h"
#include "setup/strings.h"

namespace setup {
namespace {
bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}
bool EndsWithSeparator(std::string_view s) {
  return !s.empty() && IsSeparator(s.back());
}

constexpr char kEndOfFile = 26;

// Copies `in` to `out` with the line put where the text ends.
int CopyInsertingLine(dos::TFile& in, dos::TFile& out, std::string_view line) {
  // The size is taken first because the loop needs it to tell a mark on the last byte from one
  // with bytes after it.
  std::int64_t size = 0;
  if (int result = in.Size(size); result != dos::kOk) return result;
  char buffer[32768];
  char last = '\n';  // the text's last character: an empty text ends no line
  bool inserted = false;
  auto write = [&out](const char* bytes, std::size_t count) {
    std::size_t done = 0;
    return out.Write(bytes, count, done);
  };
  auto insert = [&] {
    inserted = true;
    const bool in_line = last != '\n' && last != '\r';
    return out.WriteText((in_line ? "\r\n" : "") + std::string(line) + "\r\n");
  };
  for (std::int64_t at = 0; at < size;) {
    std::size_t got = 0;
    if (int result = in.Read(buffer, sizeof buffer, got); result != dos::kOk) return result;
    if (got == 0) break;
    const char* mark =
        inserted ? nullptr : static_cast<const char*>(std::memchr(buffer, kEndOfFile, got));
    const std::size_t before = mark != nullptr ? static_cast<std::size_t>(mark - buffer) : got;
    if (int result = write(buffer, before); result != dos::kOk) return result;
    // A mark at the start of a block leaves `before` at 0, and `last` keeps the byte that ended
    // the previous block.
    if (before > 0) last = buffer[before - 1];
    if (mark != nullptr) {
      if (int result = insert(); result != dos::kOk) return result;
      // `at` counts the bytes of the earlier blocks, so at + before is the mark's offset in the
      // file. In a 5-byte file of "AB", CR, LF and the mark it is 4, and 4 + 1 == 5 drops the
      // mark.
      const bool only_the_mark = at + static_cast<std::int64_t>(before) + 1 == size;
      if (int result = only_the_mark ? dos::kOk : write(mark, got - before); result != dos::kOk) {
        return result;
      }
    }
    at += static_cast<std::int64_t>(got);
  }
  return inserted ? dos::kOk : insert();
}
}  // namespace

std::string MakeDirPath(std::string_view base, std::string_view sub) {
  base = base.substr(0, std::min(base.size(), kMaxPath));
  sub = sub.substr(0, std::min(sub.size(), kMaxPath));
  std::string path;
  if (sub.size() >= 2 && sub[1] == ':') {
    path = dos::FExpand(sub);
  } else if (!sub.empty() && IsSeparator(sub[0])) {
    path = Cut(dos::FExpand(base), 2) + std::string(sub);
  } else {
    path = dos::FExpand(base);
    if (!EndsWithSeparator(path)) path += '\\';
    path += sub;
  }
  if (!EndsWithSeparator(path)) path += '\\';
  return Cut(path, kMaxPath);
}

void EnsureDir(std::string_view path) {
  if (!path.empty() && DriveValid(path[0]) && !DirExists(path)) MakeDirs(path);
}

void MakeDirs(std::string_view path) {
  std::string dir = dos::FExpand(Cut(path, kMaxPath));
  // Without its closing backslash C:\A\B has the parent C:\A\; with it the path would be its own
  // parent, and no missing parent would be made. Three characters are a drive root, which keeps
  // its backslash.
  if (dir.size() > 3 && EndsWithSeparator(dir)) dir.pop_back();
  std::string parent = ParentDir(dir);
  // The parent of a full path is shorter; a drive root is its own parent.
  if (parent.size() < dir.size() && !DirExists(parent)) MakeDirs(parent);
  dos::MkDir(dir);
}

bool DirExists(std::string_view path) {
  std::string full = dos::FExpand(Cut(path, kMaxPath));
  if (full.size() <= 3) return !full.empty() && DriveValid(full[0]);
  if (EndsWithSeparator(full)) full.pop_back();
  // A wildcard would let the search find some other directory.
  if (full.find_first_of("*?") != std::string::npos) return false;
  dos::TDirSearch search;
  dos::TSearchRec found;
  // The search attribute admits directories besides ordinary files, as in DOS, so a file of this
  // name must be ruled out by its own attribute.
  return search.FindFirst(full, dos::kDirectory, found) == dos::kOk &&
         (found.Attr & dos::kDirectory) != 0;
}

bool DriveValid(char letter) {
  char upper = UpperCase(std::string(1, letter))[0];
  return upper >= 'A' && upper <= 'Z' && dos::DriveExists(upper - 'A');
}

std::string ParentDir(std::string_view path) {
  return dos::FSplit(dos::FExpand(path)).Dir;
}

std::string CompressedName(std::string_view path) {
  dos::TPathParts parts = dos::FSplit(Cut(path, kMaxPath));
  // Ext includes its dot, so 4 characters are a full extension: GAME.EXE becomes GAME.EX$, while
  // A.C becomes A.C$.
  if (parts.Ext.size() == 4) {
    parts.Ext[3] = '$';
  } else {
    parts.Ext += '$';
  }
  return Cut(parts.Dir + parts.Name + parts.Ext, kMaxPath);
}

std::string LastName(std::string_view path) {
  std::size_t slash = path.find_last_of("\\/");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string path(dir);
  // After a bare drive such as C: no backslash is added, as C:NAME means the drive's current
  // directory and C:\NAME its root.
  if (!path.empty() && !EndsWithSeparator(path) && path.back() != ':') path += '\\';
  return path + std::string(name);
}

int AppendTextLine(std::string_view path, std::string_view line) {
  dos::TFile in;
  int opened = in.Open(path, dos::OpenMode::kRead);
  // Only a missing file is created: any other failure would lose it.
  if (opened != dos::kOk && opened != dos::kFileNotFound) return opened;
  dos::TReplacement out;
  if (int result = out.Begin(path); result != dos::kOk) return result;
  int result =
      opened == dos::kOk ? CopyInsertingLine(in, out.File(), line) : out.File().WriteLine(line);
  // The old file is closed before Commit puts the new one in its place. When the copy failed,
  // Commit is not reached and the old text stays.
  in.Close();
  return result == dos::kOk ? out.Commit() : result;
}

void AppendLog(std::string_view target_dir, std::string_view line) {
  AppendTextLine(JoinPath(target_dir, "SETUP.LOG"), line);
}

}  // namespace setup

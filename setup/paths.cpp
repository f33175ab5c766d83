// Paths, drives and the log of the installer.
#include "setup/paths.h"

#include <algorithm>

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
  if (!path.empty() && !EndsWithSeparator(path) && path.back() != ':') path += '\\';
  return path + std::string(name);
}

void AppendLog(std::string_view target_dir, std::string_view line) {
  std::string log = JoinPath(target_dir, "SETUP.LOG");
  dos::TFile file;
  int result = file.Append(log);
  // Only a log that is not there yet is created: any other failure would
  // lose the lines of earlier runs.
  if (result == dos::kFileNotFound) result = file.Create(log);
  if (result != dos::kOk) return;
  file.WriteLine(line);
  file.Close();
}

int ReplaceFile(std::string_view temporary, std::string_view path) {
  int result = dos::Erase(path);
  if (result != dos::kOk && result != dos::kFileNotFound) {
    dos::Erase(temporary);
    return result;
  }
  return dos::Rename(temporary, path);
}

}  // namespace setup

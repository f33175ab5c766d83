// INI and text file edits.
#include "setup/edit_files.h"

#include <algorithm>
#include <initializer_list>

#include "platform/dos/dos.h"
#include "setup/paths.h"
#include "setup/strings.h"

namespace setup {
namespace {

constexpr std::size_t kMaxName = 32;  // a section or a key

// A search list of the directories given, empty ones left out.
std::string SearchList(std::initializer_list<std::string_view> dirs) {
  std::string list;
  for (std::string_view dir : dirs) {
    if (dir.empty()) continue;
    if (!list.empty()) list += ';';
    list += dir;
  }
  return list;
}

// Appending starts at an end-of-file mark in the last 128 bytes, which is
// overwritten (the DOS layer's Append finds it).
void AppendTextLine(const std::string& path, std::string_view text) {
  dos::TFile file;
  int result = file.Append(path);
  // Only a missing file is created: any other failure would lose it.
  if (result == dos::kFileNotFound) result = file.Create(path);
  if (result != dos::kOk) return;
  file.WriteLine(text);
  file.Close();
}

// Copies `in` into `out` with the key set; false on any error.
bool CopySettingKey(dos::TFile& in, dos::TFile& out, std::string_view section, std::string_view key,
                    std::string_view value) {
  const std::string key_line = std::string(key) + " = " + std::string(value);
  std::string line;
  // Lines are read whole: a long line must not be cut in the copy.
  auto read = [&] { return in.ReadLine(line, std::string::npos) == dos::kOk; };
  auto write = [&](std::string_view text) { return out.WriteLine(text) == dos::kOk; };
  bool key_written = false;
  while (!in.Eof()) {
    if (!read() || !write(line)) return false;
    if (key_written || !IsSectionLine(line, section)) continue;
    while (!key_written) {
      // After a header on the last line an empty line comes before the key.
      if (in.Eof()) {
        line.clear();
      } else if (!read()) {
        return false;
      }
      if (IsKeyLine(line, key)) {
        if (!write(key_line)) return false;
        key_written = true;
      } else if (IsOtherSection(line, section)) {
        if (!write(key_line) || !write(line)) return false;
        key_written = true;
      } else if (in.Eof()) {
        if (!write(line) || !write(key_line)) return false;
        key_written = true;
      } else if (!write(line)) {
        return false;
      }
    }
  }
  return true;
}

// Where an INI-form file is: found along the current directory, its own
// directory, that directory's root and PATH; else where it was named.
std::string FindIniFile(std::string_view file_name) {
  dos::TPathParts parts;
  if (file_name.empty()) {
    parts = dos::FSplit(dos::ProgramPath());
    parts.Ext = ".INI";
  } else {
    parts = dos::FSplit(file_name);
  }
  std::string name = parts.Name + parts.Ext;
  std::string found =
      dos::FSearch(name, SearchList({parts.Dir, Cut(parts.Dir, 3), dos::GetEnv("PATH")}));
  return dos::FExpand(found.empty() ? parts.Dir + name : found);
}

}  // namespace

void EditFiles(const TInfFile& inf, std::string_view target_dir) {
  inf.ForEachInSection("INI",
                       [target_dir](const std::string& line) { EditLine(line, target_dir); });
}

void EditLine(std::string line, std::string_view target_dir) {
  std::string file = Cut(NextField(line, ','), kMaxPath);
  std::string section = Cut(NextField(line, ','), kMaxName);
  std::string key = Cut(NextField(line, ','), kMaxName);
  std::string value = Cut(NextField(line, ','), kMaxString);
  ReplaceAll("{DIR}", target_dir, value);
  if (!section.empty() || !key.empty()) {
    SetIniValue(section, key, value, file);
    return;
  }
  std::string root = Cut(target_dir, 1) + ":\\";
  std::string path = dos::FSearch(file, SearchList({target_dir, root, dos::GetEnv("PATH")}));
  if (path.empty()) path = JoinPath(target_dir, file);
  if (UpperCase(value) == "{REWRITE}") {
    dos::TFile emptied;
    if (emptied.Create(path) == dos::kOk) emptied.Close();
    return;
  }
  AppendTextLine(path, value);
}

void SetIniValue(std::string_view section, std::string_view key, std::string_view value,
                 std::string_view file_name) {
  const std::string path = FindIniFile(file_name);
  dos::TFile in;
  int opened = in.Open(path, dos::OpenMode::kRead);
  if (opened == dos::kFileNotFound) {
    dos::TFile created;
    if (created.Create(path) != dos::kOk) return;
    created.WriteLine("[" + std::string(section) + "]");
    created.WriteLine(std::string(key) + " = " + std::string(value));
    created.Close();
    return;
  }
  if (opened != dos::kOk) return;
  dos::TPathParts parts = dos::FSplit(path);
  const std::string temporary = parts.Dir + parts.Name + ".$$$";
  dos::TFile out;
  if (out.Create(temporary) != dos::kOk) return;
  bool complete = CopySettingKey(in, out, section, key, value);
  in.Close();
  complete = out.Close() == dos::kOk && complete;
  if (complete) {
    ReplaceFile(temporary, path);
  } else {
    dos::Erase(temporary);
  }
}

bool IsSectionLine(std::string_view line, std::string_view section) {
  if (section.empty()) return true;
  return SameText(Trim(line), "[" + Trim(section) + "]");
}

bool IsOtherSection(std::string_view line, std::string_view section) {
  if (section.empty() || IsSectionLine(line, section)) return false;
  std::string trimmed = Trim(line);
  return !trimmed.empty() && trimmed[0] == '[';
}

bool IsKeyLine(std::string_view line, std::string_view key) {
  std::size_t equals = line.find('=');
  return equals != std::string_view::npos && SameText(Trim(line.substr(0, equals)), Trim(key));
}

}  // namespace setup

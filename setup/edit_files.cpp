// INI and text file edits.
#include "setup/edit_files.h"

#include <algorithm>
#include <initializer_list>
#include <set>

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

// The bytes from the end of the text on (an end-of-file mark and what
// follows it), as they are; false on any error.
bool CopyRest(dos::TFile& in, dos::TFile& out) {
  char buffer[32768];
  for (;;) {
    std::size_t got = 0, done = 0;
    if (in.Read(buffer, sizeof buffer, got) != dos::kOk) return false;
    if (got == 0) return true;
    if (out.Write(buffer, got, done) != dos::kOk) return false;
  }
}

// A file that holds just `text`, all or nothing.
bool WriteNewFile(const std::string& path, std::string_view text) {
  dos::TReplacement out;
  return out.Begin(path) == dos::kOk && out.File().WriteText(text) == dos::kOk &&
         out.Commit() == dos::kOk;
}

// The lines of a text file as they are now; none when it is missing.
std::set<std::string> LinesOf(const std::string& path) {
  std::set<std::string> lines;
  dos::TFile file;
  if (file.Open(path, dos::OpenMode::kRead) != dos::kOk) return lines;
  std::string line;
  while (!file.Eof() && file.ReadLine(line, std::string::npos) == dos::kOk) lines.insert(line);
  return lines;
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

std::optional<std::string> EditFiles(const TInfFile& inf, std::string_view target_dir) {
  TEditRun run(target_dir);
  std::optional<std::string> failed;
  inf.ForEachInSection("INI", [&](const std::string& line) {
    if (!failed) failed = run.EditLine(line);
  });
  return failed;
}

std::optional<std::string> TEditRun::EditLine(std::string line) {
  std::string file = Cut(NextField(line, ','), kMaxPath);
  std::string section = Cut(NextField(line, ','), kMaxName);
  std::string key = Cut(NextField(line, ','), kMaxName);
  std::string value = Cut(NextField(line, ','), kMaxString);
  ReplaceAll("{DIR}", target_dir_, value);
  if (section.empty() && key.empty()) return EditText(file, value);
  if (SetIniValue(section, key, value, file)) return std::nullopt;
  return LastName(FindIniFile(file));
}

std::optional<std::string> TEditRun::EditText(const std::string& file, const std::string& value) {
  std::string root = Cut(target_dir_, 1) + ":\\";
  std::string path = dos::FSearch(file, SearchList({target_dir_, root, dos::GetEnv("PATH")}));
  if (path.empty()) path = JoinPath(target_dir_, file);
  const std::string id = UpperCase(dos::FExpand(path));
  auto held = held_.find(id);
  if (held == held_.end()) held = held_.emplace(id, LinesOf(path)).first;
  if (UpperCase(value) == "{REWRITE}") {
    if (!WriteNewFile(path, "")) return LastName(path);
    held->second.clear();
    return std::nullopt;
  }
  if (held->second.count(value) != 0) return std::nullopt;
  if (AppendTextLine(path, value) != dos::kOk) return LastName(path);
  return std::nullopt;
}

bool SetIniValue(std::string_view section, std::string_view key, std::string_view value,
                 std::string_view file_name) {
  const std::string path = FindIniFile(file_name);
  const std::string key_line = std::string(key) + " = " + std::string(value);
  dos::TFile in;
  int opened = in.Open(path, dos::OpenMode::kRead);
  if (opened == dos::kFileNotFound || opened == dos::kPathNotFound) {
    return WriteNewFile(path, "[" + std::string(section) + "]\r\n" + key_line + "\r\n");
  }
  if (opened != dos::kOk) return false;
  dos::TReplacement out;
  if (out.Begin(path) != dos::kOk) return false;
  bool complete = CopySettingKey(in, out.File(), section, key, value) && CopyRest(in, out.File());
  in.Close();
  return complete && out.Commit() == dos::kOk;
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

// INI and text file edits.
#include "setup/edit_files.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <vector>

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

// One line of a text as the file holds it: its characters and its own line
// end (CR LF, CR, LF, or none on a last line without one).
struct TTextLine {
  std::string_view Text, End;
};

std::vector<TTextLine> LinesOf(std::string_view text) {
  std::vector<TTextLine> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::size_t next = end + (text.substr(end, 2) == "\r\n" ? 2 : end < text.size());
    lines.push_back({text.substr(0, end), text.substr(end, next - end)});
    text.remove_prefix(next);
  }
  return lines;
}

// `text` (before any end-of-file mark) with the key set. Each line that is
// kept keeps its own line end and the replaced key line keeps that of the
// old one, so that every other byte stays as it was; a new line ends with
// CR LF and first ends a last line that had no end.
std::string WithKeySet(std::string_view text, std::string_view section, std::string_view key,
                       std::string_view key_line) {
  const std::vector<TTextLine> lines = LinesOf(text);
  std::string out;
  auto keep = [&out](const TTextLine& line) { (out += line.Text) += line.End; };
  auto add = [&out](std::string_view line) {
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += "\r\n";
    (out += line) += "\r\n";
  };
  std::size_t at = 0;
  while (at < lines.size() && !IsSectionLine(lines[at].Text, section)) keep(lines[at++]);
  if (at == lines.size()) return out;
  keep(lines[at++]);
  // After a header on the last line an empty line comes before the key.
  if (at == lines.size()) add("");
  for (bool key_written = false; !key_written; ++at) {
    if (at == lines.size()) {
      add(key_line);
      break;
    }
    key_written = true;
    if (IsKeyLine(lines[at].Text, key)) {
      (out += key_line) += lines[at].End;
    } else if (IsOtherSection(lines[at].Text, section)) {
      add(key_line);
      keep(lines[at]);
    } else {
      keep(lines[at]);
      key_written = false;
    }
  }
  for (; at < lines.size(); ++at) keep(lines[at]);
  return out;
}

// The whole of an open file; false on a read error.
bool ReadWhole(dos::TFile& in, std::string& bytes) {
  char buffer[32768];
  for (;;) {
    std::size_t got = 0;
    if (in.Read(buffer, sizeof buffer, got) != dos::kOk) return false;
    if (got == 0) return true;
    bytes.append(buffer, got);
  }
}

// A file that holds just `text`, all or nothing.
bool WriteNewFile(const std::string& path, std::string_view text) {
  dos::TReplacement out;
  return out.Begin(path) == dos::kOk && out.File().WriteText(text) == dos::kOk &&
         out.Commit() == dos::kOk;
}

// The lines of a text file as they are now; none when it is missing.
std::set<std::string> HeldLines(const std::string& path) {
  std::set<std::string> lines;
  dos::TFile file;
  if (file.Open(path, dos::OpenMode::kRead) != dos::kOk) return lines;
  std::string line;
  while (!file.Eof() && file.ReadLine(line, std::string::npos) == dos::kOk) lines.insert(line);
  return lines;
}

// `name` as given, else along `dirs`, else along PATH: the environment is
// read only when the nearer places do not hold the file, as they mostly do.
std::string SearchFile(std::string_view name, std::initializer_list<std::string_view> dirs) {
  std::string found = dos::FSearch(name, SearchList(dirs));
  return found.empty() ? dos::FSearch(name, dos::GetEnv("PATH")) : found;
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
  std::string found = SearchFile(name, {parts.Dir, Cut(parts.Dir, 3)});
  return dos::FExpand(found.empty() ? parts.Dir + name : found);
}

// SetIniValue on the file that FindIniFile gave.
bool SetIniValueAt(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value) {
  const std::string key_line = std::string(key) + " = " + std::string(value);
  dos::TFile in;
  int opened = in.Open(path, dos::OpenMode::kRead);
  if (opened == dos::kFileNotFound || opened == dos::kPathNotFound) {
    return WriteNewFile(path, "[" + std::string(section) + "]\r\n" + key_line + "\r\n");
  }
  if (opened != dos::kOk) return false;
  std::string bytes;
  const bool read = ReadWhole(in, bytes);
  in.Close();
  if (!read) return false;
  // The bytes from an end-of-file mark on stay behind the text as they are.
  const std::size_t end = std::min(bytes.find('\x1a'), bytes.size());
  const std::string changed =
      WithKeySet(std::string_view(bytes).substr(0, end), section, key, key_line) +
      bytes.substr(end);
  return changed == bytes || WriteNewFile(path, changed);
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

std::optional<std::string> TEditRun::EditLine(std::string_view line) {
  std::string file = Cut(NextFieldView(line, ','), kMaxPath);
  std::string section = Cut(NextFieldView(line, ','), kMaxName);
  std::string key = Cut(NextFieldView(line, ','), kMaxName);
  std::string value = Cut(NextFieldView(line, ','), kMaxString);
  ReplaceAll("{DIR}", target_dir_, value);
  if (section.empty() && key.empty()) return EditText(file, value);
  const std::string path = FindIniFile(file);
  if (SetIniValueAt(path, section, key, value)) return std::nullopt;
  return LastName(path);
}

std::optional<std::string> TEditRun::EditText(const std::string& file, const std::string& value) {
  std::string root = Cut(target_dir_, 1) + ":\\";
  std::string path = SearchFile(file, {target_dir_, root});
  if (path.empty()) path = JoinPath(target_dir_, file);
  const std::string id = UpperCase(dos::FExpand(path));
  auto held = held_.find(id);
  if (held == held_.end()) held = held_.emplace(id, HeldLines(path)).first;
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
  return SetIniValueAt(FindIniFile(file_name), section, key, value);
}

// Without copies: WithKeySet asks these of every line of the file.
bool IsSectionLine(std::string_view line, std::string_view section) {
  if (section.empty()) return true;
  const std::string_view header = TrimmedView(line), name = TrimmedView(section);
  return header.size() == name.size() + 2 && header.front() == '[' && header.back() == ']' &&
         SameText(header.substr(1, name.size()), name);
}

bool IsOtherSection(std::string_view line, std::string_view section) {
  if (section.empty() || IsSectionLine(line, section)) return false;
  const std::string_view trimmed = TrimmedView(line);
  return !trimmed.empty() && trimmed[0] == '[';
}

bool IsKeyLine(std::string_view line, std::string_view key) {
  std::size_t equals = line.find('=');
  return equals != std::string_view::npos &&
         SameText(TrimmedView(line.substr(0, equals)), TrimmedView(key));
}

}  // namespace setup

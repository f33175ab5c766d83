// Any bytes as an INI-form or a plain text file that the installer edits,
// and one [INI] line of SETUP.INF that edits it, carried out end to end on
// a drive of the driver's own. Setting a key changes at most that key's
// line (or adds it, with the line ends and the empty line it needs), so
// every other byte stays as it was, those after a ^Z too; a section the
// file lacks leaves it as it was; afterwards the section's first key line
// is the key with its value, and the same edit again changes nothing.
// Appending to a text file adds the line where its text ends (over an
// end-of-file mark that ends the file), unless the text held it before;
// "{REWRITE}" empties the file.
//
// Input: byte 0 chooses the edit (bits 0-1: a key, a key in the empty
// section, a line of text, an emptied text); then the lengths and the
// characters of the section, the key and the value; the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "setup/edit_files.h"
#include "setup/inf_file.h"
#include "setup/strings.h"
#include "tests/fuzz/input.h"
#include "tests/fuzz/sandbox.h"
#include "tests/fuzz/text_lines.h"

namespace {

using fuzzsupport::Require;
using fuzzsupport::TInput;

// A field of an [INI] line, of characters from `chars`, without blanks at
// its ends (the line's reader would trim them). No field holds a field
// separator, a quote, "{DIR}" or a line end, which the line would not carry
// as they are.
std::string Field(TInput& in, std::size_t room, std::string_view chars) {
  std::string field;
  for (std::size_t n = in.Byte() % (room + 1); n > 0; --n) field += chars[in.Byte() % chars.size()];
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

// Keys are names: a key with "=" could never be found again, one that
// starts with "[" would read as a section.
constexpr std::string_view kNameChars = "ABGKMSXYZabdefhiklmnorstuvx019 ._-\x8e\x99\x9a";
constexpr std::string_view kTextChars = "ABGKMSXYZabdefhiklmnorstuvx019 ._-\x8e\x99\x9a=[];:\\/\t";

std::string HostText(std::string_view name) {
  const fuzzsupport::TBytes bytes = fuzzsupport::ReadHostFile(name);
  return {bytes.begin(), bytes.end()};
}

std::string RunEdit(const std::string& file, const std::string& line) {
  setup::TInfFile inf;
  inf.AddLine("[INI]");
  inf.AddLine(line);
  Require(inf.Lines().size() == 2 && inf.Lines()[1] == line, "the [INI] line is not kept");
  Require(!setup::EditFiles(inf, "C:\\GAME"), "the edit failed");
  return HostText(file);
}

// `after` is `before` with `line` put in at one place: every byte of
// `before` in order, at most `line` and line ends more in between, and no
// byte of `line` where `before` had one.
bool OneLineAdded(std::string_view before, std::string_view after, std::string_view line) {
  std::size_t same = 0;
  while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
  std::size_t tail = 0;
  while (tail < before.size() - same && tail < after.size() - same &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  if (same + tail < before.size()) return false;
  const std::string_view added = after.substr(same, after.size() - same - tail);
  const std::size_t at = added.find(line);
  if (at == std::string_view::npos) return false;
  const std::string rest =
      std::string(added.substr(0, at)) + std::string(added.substr(at + line.size()));
  return rest.size() <= 6 && rest.find_first_not_of("\r\n") == std::string::npos;
}

// `after` is `before` with one line's text replaced by `line`.
bool OneLineReplaced(std::string_view before, std::string_view after, std::string_view line) {
  std::size_t same = 0;
  while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
  const std::size_t start =
      before.find_last_of("\r\n", same == 0 ? std::string_view::npos : same - 1);
  const std::size_t from = start == std::string_view::npos || same == 0 ? 0 : start + 1;
  if (after.substr(from, line.size()) != line) return false;
  const std::size_t end = std::min(before.find_first_of("\r\n\x1a", from), before.size());
  return after.substr(from + line.size()) == before.substr(end) &&
         after.substr(0, from) == before.substr(0, from);
}

// The value of the first line of `key` in the first section of the text
// that IsSectionLine takes, as the installer's reader would find it.
bool KeyIsSet(std::string_view file, const std::string& section, const std::string& key,
              const std::string& key_line) {
  const std::vector<std::string> lines = fuzzsupport::TextLines(file, std::string::npos);
  std::size_t at = 0;
  while (at < lines.size() && !setup::IsSectionLine(lines[at], section)) ++at;
  for (++at; at < lines.size() && !setup::IsOtherSection(lines[at], section); ++at) {
    if (setup::IsKeyLine(lines[at], key)) return lines[at] == key_line;
  }
  return false;
}

void SetKey(const std::string& before, const std::string& section, const std::string& key,
            const std::string& value) {
  const std::string line = "TEST.INI," + section + "," + key + "," + value;
  const std::string after = RunEdit("TEST.INI", line);
  const std::string key_line = key + " = " + value;
  const std::string_view text = fuzzsupport::TextPart(before);
  Require(after.substr(after.size() - (before.size() - text.size())) == before.substr(text.size()),
          "a byte after the text's end changed");
  const std::vector<std::string> lines = fuzzsupport::TextLines(before, std::string::npos);
  bool has_section = false;
  for (const std::string& l : lines) has_section = has_section || setup::IsSectionLine(l, section);
  if (!has_section) {
    Require(after == before, "a file without the section changed");
    return;
  }
  Require(after == before || OneLineReplaced(before, after, key_line) ||
              OneLineAdded(before, after, key_line),
          "more than the key's line changed");
  Require(KeyIsSet(after, section, key, key_line), "the key is not set in its section");
  Require(RunEdit("TEST.INI", line) == after, "the same edit again changed the file");
}

void AddText(const std::string& before, const std::string& value) {
  const std::string after = RunEdit("AUTOEXEC.BAT", "AUTOEXEC.BAT,,," + value);
  const std::vector<std::string> lines = fuzzsupport::TextLines(before, std::string::npos);
  if (std::find(lines.begin(), lines.end(), value) != lines.end()) {
    Require(after == before, "a line the text held was appended again");
    return;
  }
  std::vector<std::string> grown = lines;
  grown.push_back(value);
  Require(fuzzsupport::TextLines(after, std::string::npos) == grown,
          "the text's lines are not the old ones and the new one");
  // An end-of-file mark that ends the file is where the line goes; bytes
  // after an earlier one stay behind the line.
  const std::size_t end = fuzzsupport::TextPart(before).size();
  const std::string rest = before.substr(end) == "\x1a" ? "" : before.substr(end);
  Require(after.substr(0, end) == before.substr(0, end) &&
              after.substr(after.size() - rest.size()) == rest,
          "a byte of the text file was lost");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // No clearing between inputs: each writes the one file it edits anew,
  // found where it lies before any other place is looked at, and an edit
  // leaves nothing else behind.
  fuzzsupport::Sandbox();
  TInput in(data, size);
  const int edit = in.Byte() & 3;
  std::string section = Field(in, 32, kTextChars), key = Field(in, 32, kNameChars);
  const std::string value = Field(in, 180, kTextChars);
  const std::string before = in.Rest();
  switch (edit) {
    case 0:
    case 1:
      if (key.empty()) key = "K";
      if (edit == 1) section.clear();
      fuzzsupport::WriteHostFile("TEST.INI", before);
      SetKey(before, section, key, value);
      break;
    case 2:
      fuzzsupport::WriteHostFile("AUTOEXEC.BAT", before);
      AddText(before, value);
      break;
    default:
      fuzzsupport::WriteHostFile("AUTOEXEC.BAT", before);
      Require(RunEdit("AUTOEXEC.BAT", "AUTOEXEC.BAT,,,{rewrite}").empty(),
              "{REWRITE} left something in the file");
      break;
  }
  return 0;
}

// Any bytes as SETUP.INF, read from a file by the installer's reader. It
// keeps the file's text lines (up to the first ^Z, each ended by CR LF, CR
// or LF, the last one also without an end, cut to 255 characters) as its
// line rule takes them; what its lookups answer holds for any lines: values
// trimmed and within a line's room, a number only where its value is one,
// and no list line that starts a section. The field splitting of the list
// lines and checksums, the check for faults and the layout of the texts on
// screen take every line the file gives them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/tv/app.h"
#include "setup/edit_files.h"
#include "setup/inf_file.h"
#include "setup/strings.h"
#include "tests/fuzz/sandbox.h"
#include "tests/fuzz/text_lines.h"

namespace {

using fuzzsupport::Require;

// The copies that the operations taking a line in place work on are kept
// for the run: under the sanitizers' allocator every new buffer is fresh
// memory, filled before use.
void TakeApart(const std::string& line) {
  static std::string rest, value;
  rest = line;
  setup::NextField(rest, ':');
  while (!rest.empty()) setup::NextField(rest, ',');
  value = line;
  setup::ReplaceAll("{DIR}", "C:\\{DIR}", value);
  setup::IsSectionLine(line, "A");
  setup::IsOtherSection(line, "A");
  setup::IsKeyLine(line, "A");
  tv::LayOutText(line, 44, 2);
  tv::FormatStr(line, {"x", std::int32_t{1}});
  setup::NamesAFile(setup::SplitFileLine(line));
  setup::ParseChecksum(line);
}

// The sections and keys that the installer asks for, and some that the
// file names.
struct TNames {
  std::vector<std::string> sections = {"SETUP", "FILES", "INI", "DISKS", "CHECKSUMS"};
  std::vector<std::string> keys = {"TITLE", "NEEDSPACE", "DEFDIR", "1"};
};

// A name once: the lookups do not tell the case of "a"-"z", and a section
// asked for twice would be taken apart twice alike.
void AddName(std::vector<std::string>& names, std::string name, std::size_t most) {
  const auto same = [&name](const std::string& known) { return setup::SameText(known, name); };
  if (names.size() < most && std::none_of(names.begin(), names.end(), same)) {
    names.push_back(std::move(name));
  }
}

TNames NamesIn(const std::vector<std::string>& lines) {
  TNames names;
  for (const std::string& line : lines) {
    const std::size_t close = line.find(']'), equals = line.find('=');
    if (line[0] == '[' && close != std::string::npos) {
      AddName(names.sections, line.substr(1, close - 1), 11);
    } else if (equals != std::string::npos) {
      AddName(names.keys, line.substr(0, equals), 12);
    }
  }
  return names;
}

bool Trimmed(const std::string& value) {
  return value.empty() || (value.front() != ' ' && value.back() != ' ');
}

// A whole number as a value gives one: an optional sign and decimal digits
// within 32 bits, or "$" and up to 32 bits of hexadecimal digits; blanks and
// double quotes around it do not count.
std::optional<std::int32_t> NumberOf(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \""), last = text.find_last_not_of(" \"");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, last - first + 1);
  const bool hex = text[0] == '$', negative = text[0] == '-';
  if (hex || negative || text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    const char* digits = hex ? "0123456789abcdef0123456789ABCDEF" : "0123456789";
    const char* at = std::strchr(digits, c);
    if (c == '\0' || at == nullptr) return std::nullopt;
    value = value * (hex ? 16 : 10) + (at - digits) % 16;
    if (value > (std::int64_t{1} << 32)) return std::nullopt;
  }
  if (hex)
    return value <= 0xFFFFFFFF ? std::optional(static_cast<std::int32_t>(value)) : std::nullopt;
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

void Ask(const setup::TInfFile& inf, const std::string& section, const std::string& key) {
  const std::string value = inf.GetInfString(section, key, "-");
  Require(value.size() <= setup::kMaxString && Trimmed(value), "a value is not trimmed");
  if (value == "-") return;
  Require(inf.GetInfInt(section, key, 7) == NumberOf(value).value_or(7),
          "a number is not the value's");
  TakeApart(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Sandbox();
  fuzzsupport::WriteHostFile("SETUP.INF", data, size);
  setup::TInfFile inf;
  Require(inf.Load("SETUP.INF") == 0, "SETUP.INF cannot be read");

  const std::string_view file(reinterpret_cast<const char*>(data), size);
  setup::TInfFile by_lines;
  fuzzsupport::ForEachTextLine(file, setup::kMaxString,
                               [&by_lines](std::string_view line) { by_lines.AddLine(line); });
  Require(inf.Lines() == by_lines.Lines(), "the reader's lines are not the file's text lines");

  const TNames names = NamesIn(inf.Lines());
  for (const std::string& section : names.sections) {
    inf.ForEachInSection(section, [](const std::string& line) {
      Require(line[0] != '[', "a list line starts a section");
      TakeApart(line);
    });
    for (const std::string& key : names.keys) Ask(inf, section, key);
  }
  // A FILES line's checksum, and the fault a loaded SETUP.INF would be
  // refused for.
  inf.ForEachInSection(
      "FILES", [&inf](const std::string& line) { inf.ChecksumOf(setup::SplitFileLine(line)); });
  inf.FindFault();
  return 0;
}

// The SETUP.INF reader.
#include "setup/inf_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "platform/dos/dos.h"
#include "setup/strings.h"

namespace setup {
namespace {

// A header starts with "[" and contains "]"; its name lies between them.
std::optional<std::string_view> HeaderName(std::string_view line) {
  // The first "]" ends the name and what follows it is ignored: "[FILES] x" gives "FILES". "[]"
  // gives an empty name, which is not the same as none.
  if (line.empty() || line[0] != '[') return std::nullopt;
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return line.substr(1, close - 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hexadecimal numbers take 32 bits as they are ("$FFFFFFFF" is -1);
// decimal ones must fit.
std::optional<std::int32_t> ParseNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const bool hex = text[0] == '$';
  const bool negative = !hex && text[0] == '-';
  if (hex || text[0] == '-' || text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    // A sign behind "$" counts as a bad digit, as signs are taken off in one place only, before
    // this loop.
    int digit = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + digit;
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is. The
    // decimal limit is one above INT32_MAX to let "-2147483648" through; the same number without
    // its minus is turned down after the loop.
    if (value > (hex ? 0xFFFFFFFFLL : 0x80000000LL)) return std::nullopt;
  }
  if (hex) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  if (negative) value = -value;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// Characters that no DOS name holds.
bool ForbiddenInName(char c) {
  return static_cast<unsigned char>(c) < 0x20 ||
         std::string_view("\"*?,:;=<>|").find(c) != std::string_view::npos;
}

// Whether `source` names a file below the source directory (see
// SourceNames); its names go into `names` when that is given.
bool TakeNames(std::string_view source, std::vector<std::string>* names) {
  // With ":" among the forbidden characters, no drive letter gets through.
  if (std::any_of(source.begin(), source.end(), ForbiddenInName)) return false;
  for (;;) {
    const std::size_t end = source.find_first_of("\\/");
    const std::string_view name = source.substr(0, end);
    // An empty name comes from a separator at the start, at the end or doubled, so "\A", "A\" and
    // "A\\B" all fail. "DATA\A.TXT" gives "DATA" and "A.TXT". On failure `names` may already hold
    // the earlier parts.
    if (name.empty() || name == "." || name == "..") return false;
    if (names != nullptr) names->emplace_back(name);
    if (end == std::string_view::npos) return true;
    source.remove_prefix(end + 1);
  }
}

// The disk and the source of a FILES line, taken off its front: views
// into the line, for the check of every line that the installer loads.
struct TFileSource {
  char Disk = '\0';
  std::string_view Source;
};
// Moves `line` past both fields: "1:DATA\A.TXT,Label,SUB" gives disk '1' and source "DATA\A.TXT",
// and leaves "Label,SUB" for SplitFileLine. Only the first character of the disk field counts; an
// empty field leaves '\0', which NamesAFile turns down.
TFileSource TakeFileSource(std::string_view& line) {
  TFileSource source;
  const std::string_view disk = NextFieldView(line, ':');
  if (!disk.empty()) source.Disk = disk[0];
  source.Source = NextFieldView(line, ',').substr(0, kMaxPath);
  return source;
}

bool NamesAFile(const TFileSource& source) {
  return source.Disk != '\0' && TakeNames(source.Source, nullptr);
}

}  // namespace

TFileLine SplitFileLine(std::string_view line) {
  TFileLine entry;
  const TFileSource source = TakeFileSource(line);
  entry.Disk = source.Disk;
  entry.Source = source.Source;
  entry.Label = Cut(NextFieldView(line, ','), 64);
  entry.SubDir = Cut(NextFieldView(line, ','), kMaxPath);
  return entry;
}

std::vector<std::string> SourceNames(std::string_view source) {
  std::vector<std::string> names;
  // Names gathered before a bad part are dropped, so the caller gets the whole path or an empty
  // list.
  return TakeNames(source, &names) ? names : std::vector<std::string>{};
}

bool NamesAFile(const TFileLine& entry) {
  return NamesAFile(TFileSource{entry.Disk, entry.Source});
}

// Gives the form in which a checksum line names its file, such as "1:DATA\A.TXT". A source that
// passes NamesAFile holds no "=", so AddLine's cut at the first "=" cannot split such a key.
std::string ChecksumKey(const TFileLine& entry) {
  return std::string(1, entry.Disk) + ":" + entry.Source;
}

std::string FormatChecksum(const TChecksum& checksum) {
  // Eight digits and the closing zero. Size 1234 with CRC 0xAB gives "1234,000000AB"; the leading
  // zeros matter because ParseChecksum insists on eight digits.
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(checksum.Crc));
  return std::to_string(checksum.Size) + "," + crc;
}

std::optional<TChecksum> ParseChecksum(std::string_view value) {
  std::string_view rest = value;
  const std::string_view size = NextFieldView(rest, ','), crc = NextFieldView(rest, ',');
  TChecksum checksum;
  auto whole = [](std::string_view text, int base, auto& number) {
    // from_chars stops quietly at the first character it cannot use, so the end is compared too:
    // "12x" is no number. A number too large for its field comes back as an error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
  };
  if (!rest.empty() || crc.size() != 8 || !whole(size, 10, checksum.Size) ||
      !whole(crc, 16, checksum.Crc)) {
    return std::nullopt;
  }
  return checksum;
}

int TInfFile::Load(std::string_view dos_path) {
  dos::TFile file;
  int result = file.Open(dos_path, dos::OpenMode::kRead);
  if (result != dos::kOk) return result;
  std::string line;
  while (!file.Eof()) {
    if (file.ReadLine(line, kMaxString) != dos::kOk) break;
    AddLine(line);
  }
  file.Close();
  return dos::kOk;
}

// Keeps the tables in step: keys_ has one entry for each of lines_, and name_sizes_ and
// trimmed_sizes_ have one character for each of openings_. Places are stored as offsets, not
// views, because the text moves into lines_ at the end.
void TInfFile::AddLine(std::string_view line) {
  std::string kept = Trim(line.substr(0, std::min(line.size(), kMaxString)));
  if (kept.empty() || kept[0] == ';') return;
  // A new line can lengthen the remembered range or open a section that was missed before.
  last_section_.reset();
  static_assert(kMaxString <= 255, "a line's places fit in a byte");
  TKey key;
  if (const std::size_t equals = kept.find('='); equals != std::string::npos) {
    const std::string_view name = TrimmedView(std::string_view(kept).substr(0, equals));
    // For "Dir = C" the name is at 0 with size 3 and the equals sign at 4. A line without "="
    // still gets an entry, with Given unset.
    key = {true, static_cast<std::uint8_t>(name.empty() ? 0 : name.data() - kept.data()),
           static_cast<std::uint8_t>(name.size()), static_cast<std::uint8_t>(equals)};
  }
  keys_.push_back(key);
  if (kept[0] == '[') {
    // The line is not stored yet, so the present count is the index it will get. A line with "["
    // but no "]" is recorded too, with kNoName for both sizes.
    TOpening opening{lines_.size()};
    char size = kNoName, trimmed_size = kNoName;
    if (auto name = HeaderName(kept)) {
      const std::string_view trimmed = TrimmedView(*name);
      if (!trimmed.empty()) {
        opening.TrimmedAt = static_cast<std::uint8_t>(trimmed.data() - kept.data());
      }
      size = static_cast<char>(name->size());
      trimmed_size = static_cast<char>(trimmed.size());
    }
    openings_.push_back(opening);
    name_sizes_ += size;
    trimmed_sizes_ += trimmed_size;
  }
  lines_.push_back(std::move(kept));
}

// Only for openings that have a name: the size stored for the others is the kNoName mark. The
// untrimmed name starts at 1, just behind the "[".
std::string_view TInfFile::NameOf(std::size_t opening, bool trimmed) const {
  const std::string_view line = lines_[openings_[opening].Line];
  const auto size = static_cast<unsigned char>((trimmed ? trimmed_sizes_ : name_sizes_)[opening]);
  return line.substr(trimmed ? openings_[opening].TrimmedAt : 1, size);
}

std::optional<TInfFile::TRange> TInfFile::FindSection(std::string_view section, bool trimmed,
                                                      bool to_header) const {
  const auto& last = last_section_;
  // Misses are remembered as well as hits. The name is compared exactly here, so another spelling
  // merely costs a new search.
  if (!last || last->Name != section || last->Trimmed != trimmed || last->ToHeader != to_header) {
    last_section_ = TLastSection{std::string(section), trimmed, to_header,
                                 SearchSection(section, trimmed, to_header)};
  }
  return last_section_->Range;
}

std::optional<TInfFile::TRange> TInfFile::SearchSection(std::string_view section, bool trimmed,
                                                        bool to_header) const {
  // Keeps a long name from matching the kNoName mark, and its size from being cut to a char.
  if (section.size() >= static_cast<unsigned char>(kNoName)) return std::nullopt;
  const std::string& sizes = trimmed ? trimmed_sizes_ : name_sizes_;
  const char size = static_cast<char>(section.size());
  // Searching the string of sizes passes over headers of another length without touching their
  // text. The first match wins, so a later section of the same name is not reached.
  std::size_t found = sizes.find(size);
  while (found != std::string::npos && !SameText(NameOf(found, trimmed), section)) {
    found = sizes.find(size, found + 1);
  }
  if (found == std::string::npos) return std::nullopt;
  const std::size_t next =
      to_header ? name_sizes_.find_first_not_of(kNoName, found + 1) : found + 1;
  return TRange{openings_[found].Line + 1,
                next < openings_.size() ? openings_[next].Line : lines_.size()};
}

std::optional<std::string_view> TInfFile::FindValue(std::string_view section,
                                                    std::string_view key) const {
  // Keys are looked for up to the next header; a line that only opens
  // with "[" may still set one. The size alone tells most names apart.
  if (const auto range = FindSection(section, true, true)) {
    for (std::size_t at = range->First; at < range->End; ++at) {
      const TKey& line_key = keys_[at];
      const std::string_view line = lines_[at];
      if (line_key.Given && line_key.Size == key.size() &&
          SameText(line.substr(line_key.At, line_key.Size), key)) {
        // The first line with the key wins, and only its first "=" divides it: "A=B=C" gives
        // "B=C", still untrimmed. The view points into lines_ and must not be kept across AddLine.
        return line.substr(line_key.Equals + 1);
      }
    }
  }
  return std::nullopt;
}

std::string TInfFile::GetInfString(std::string_view section, std::string_view key,
                                   std::string_view default_value) const {
  const auto value = FindValue(section, key);
  // The default stands in for a missing key only; a key with nothing behind its "=" gives an empty
  // string.
  return value ? TrimSpaces(*value) : std::string(default_value);
}

// Blanks and double quotes around the value do not count.
std::int32_t TInfFile::GetInfInt(std::string_view section, std::string_view key,
                                 std::int32_t default_value) const {
  const auto value = FindValue(section, key);
  // Unlike GetInfString, this also falls back to the default when the value is there but is no
  // number, as "12x".
  return value ? ParseNumber(TrimmedView(*value)).value_or(default_value) : default_value;
}

// Matches the header name with its blanks, so "[ FILES ]" is not "FILES" here, and stops at the
// next line that starts with "[". `action` gets a reference into lines_ and must not add lines.
void TInfFile::ForEachInSection(std::string_view section,
                                const std::function<void(const std::string& line)>& action) const {
  if (const auto range = FindSection(section, false, false)) {
    for (std::size_t at = range->First; at < range->End; ++at) action(lines_[at]);
  }
}

bool TInfFile::HasSection(std::string_view section) const {
  return FindSection(section, true, true).has_value();
}

// Gives nothing both for a file without a checksum and for a value that does not parse; FindFault
// is what reports the latter.
std::optional<TChecksum> TInfFile::ChecksumOf(const TFileLine& entry) const {
  std::string value = GetInfString(kChecksumSection, ChecksumKey(entry), "");
  if (value.empty()) return std::nullopt;
  return ParseChecksum(value);
}

std::optional<TInfFault> TInfFile::FindFault() const {
  std::optional<TInfFault> fault;
  ForEachInSection("FILES", [&fault](const std::string& line) {
    std::string_view rest = line;
    // ForEachInSection cannot be stopped early, so the test of `fault` keeps the first one found.
    // FILES lines come before checksum lines.
    if (!fault && !NamesAFile(TakeFileSource(rest))) fault = TInfFault{TInfFault::kNoFile, line};
  });
  ForEachInSection(kChecksumSection, [&fault](const std::string& line) {
    std::size_t equals = line.find('=');
    // The test for npos must come first: npos + 1 is 0, and the whole line would be parsed as the
    // value.
    if (!fault && (equals == std::string::npos ||
                   !ParseChecksum(std::string_view(line).substr(equals + 1)))) {
      fault = TInfFault{TInfFault::kBadChecksum, line};
    }
  });
  return fault;
}

}  // namespace setup

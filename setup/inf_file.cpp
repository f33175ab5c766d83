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
    int digit = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + digit;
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

}  // namespace

TFileLine SplitFileLine(std::string line) {
  TFileLine entry;
  std::string disk = NextField(line, ':');
  if (!disk.empty()) entry.Disk = disk[0];
  entry.Source = Cut(NextField(line, ','), kMaxPath);
  entry.Label = Cut(NextField(line, ','), 64);
  entry.SubDir = Cut(NextField(line, ','), kMaxPath);
  return entry;
}

std::vector<std::string> SourceNames(std::string_view source) {
  if (std::any_of(source.begin(), source.end(), ForbiddenInName)) return {};
  std::vector<std::string> names;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = source.find_first_of("\\/", start);
    std::string name(source.substr(start, end - start));
    if (name.empty() || name == "." || name == "..") return {};
    names.push_back(name);
    if (end == std::string_view::npos) return names;
    start = end + 1;
  }
}

bool NamesAFile(const TFileLine& entry) {
  return entry.Disk != '\0' && !SourceNames(entry.Source).empty();
}

std::string ChecksumKey(const TFileLine& entry) {
  return std::string(1, entry.Disk) + ":" + entry.Source;
}

std::string FormatChecksum(const TChecksum& checksum) {
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(checksum.Crc));
  return std::to_string(checksum.Size) + "," + crc;
}

std::optional<TChecksum> ParseChecksum(std::string_view value) {
  std::string rest(value);
  std::string size = NextField(rest, ',');
  std::string crc = NextField(rest, ',');
  TChecksum checksum;
  auto whole = [](const std::string& text, int base, auto& number) {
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
  while (!file.Eof()) {
    std::string line;
    if (file.ReadLine(line, kMaxString) != dos::kOk) break;
    AddLine(line);
  }
  file.Close();
  return dos::kOk;
}

void TInfFile::AddLine(std::string_view line) {
  std::string kept = Trim(line.substr(0, std::min(line.size(), kMaxString)));
  if (!kept.empty() && kept[0] != ';') lines_.push_back(std::move(kept));
}

std::string TInfFile::GetInfString(std::string_view section, std::string_view key,
                                   std::string_view default_value) const {
  bool inside = false;
  for (const std::string& line : lines_) {
    if (auto name = HeaderName(line)) {
      if (inside) break;
      inside = SameText(TrimmedView(*name), section);
      continue;
    }
    std::size_t equals = line.find('=');
    if (inside && equals != std::string::npos &&
        SameText(TrimmedView(std::string_view(line).substr(0, equals)), key)) {
      return TrimSpaces(std::string_view(line).substr(equals + 1));
    }
  }
  return std::string(default_value);
}

std::int32_t TInfFile::GetInfInt(std::string_view section, std::string_view key,
                                 std::int32_t default_value) const {
  std::string text = GetInfString(section, key, "");
  if (text.empty()) return default_value;
  return ParseNumber(Trim(text)).value_or(default_value);
}

void TInfFile::ForEachInSection(std::string_view section,
                                const std::function<void(const std::string& line)>& action) const {
  std::size_t at = 0;
  bool found = false;
  while (at < lines_.size() && !found) {
    auto name = HeaderName(lines_[at++]);
    found = name && SameText(*name, section);
  }
  if (!found) return;
  for (; at < lines_.size() && lines_[at][0] != '['; ++at) action(lines_[at]);
}

bool TInfFile::HasSection(std::string_view section) const {
  return std::any_of(lines_.begin(), lines_.end(), [section](const std::string& line) {
    auto name = HeaderName(line);
    return name && SameText(TrimmedView(*name), section);
  });
}

std::optional<TChecksum> TInfFile::ChecksumOf(const TFileLine& entry) const {
  std::string value = GetInfString(kChecksumSection, ChecksumKey(entry), "");
  if (value.empty()) return std::nullopt;
  return ParseChecksum(value);
}

std::optional<TInfFault> TInfFile::FindFault() const {
  std::optional<TInfFault> fault;
  ForEachInSection("FILES", [&fault](const std::string& line) {
    if (!fault && !NamesAFile(SplitFileLine(line))) fault = TInfFault{TInfFault::kNoFile, line};
  });
  ForEachInSection(kChecksumSection, [&fault](const std::string& line) {
    std::size_t equals = line.find('=');
    if (!fault && (equals == std::string::npos || !ParseChecksum(line.substr(equals + 1)))) {
      fault = TInfFault{TInfFault::kBadChecksum, line};
    }
  });
  return fault;
}

}  // namespace setup

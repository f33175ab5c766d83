// The SETUP.INF reader.
#include "setup/inf_file.h"

#include <algorithm>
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

}  // namespace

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
      inside = SameText(Trim(*name), section);
      continue;
    }
    std::size_t equals = line.find('=');
    if (inside && equals != std::string::npos &&
        SameText(Trim(std::string_view(line).substr(0, equals)), key)) {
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

}  // namespace setup

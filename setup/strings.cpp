// String operations of the installer.
#include "setup/strings.h"

#include <algorithm>

namespace setup {
namespace {
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view TrimOf(std::string_view s, std::string_view chars) {
  std::size_t first = s.find_first_not_of(chars);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(chars) - first + 1);
}
}  // namespace

std::string Trim(std::string_view s) {
  return std::string(TrimmedView(s));
}
std::string_view TrimmedView(std::string_view s) {
  return TrimOf(s, " \"");
}
std::string TrimSpaces(std::string_view s) {
  return std::string(TrimOf(s, " "));
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

std::string_view NextFieldView(std::string_view& s, char sep) {
  const std::size_t n = s.size();
  // The next separator or quote from `from` on: one call each that looks
  // at many characters at once, the quote's only up to the separator.
  auto next_stop = [s, sep](std::size_t from) {
    const std::size_t at = s.find(sep, from);
    return std::min(at, s.substr(0, at).find('"', from));
  };
  std::size_t at = next_stop(0);
  while (at < n && s[at] != sep) {
    // A quoted part runs to its closing quote; one that is not closed
    // before the last character takes in the rest of the line.
    const std::size_t close = s.find('"', at + 1);
    at = close < n - 1 ? next_stop(close + 1) : n;
  }
  at = std::min(at, n);
  const std::string_view field = TrimmedView(s.substr(0, at));
  s.remove_prefix(std::min(at + 1, n));
  return field;
}

std::string NextField(std::string& s, char sep) {
  std::string_view rest = s;
  std::string field(NextFieldView(rest, sep));
  // In place: a line of many fields would be copied once for each.
  s.erase(0, s.size() - rest.size());
  return field;
}

void ReplaceAll(std::string_view pattern, std::string_view replacement, std::string& s) {
  if (pattern.empty()) return;
  // Only the places where the pattern may start, at its first character in
  // either case, are compared; each case is one search, the second only up
  // to where the first found one.
  const char upper = pattern[0], lower = Lower(upper);
  auto next_start = [&](std::size_t from) {
    const std::size_t at = s.find(upper, from);
    return upper == lower ? at : std::min(at, std::string_view(s).substr(0, at).find(lower, from));
  };
  for (std::size_t at = next_start(0); at != std::string::npos;) {
    if (!SameText(std::string_view(s).substr(at, pattern.size()), pattern)) {
      at = next_start(at + 1);
      continue;
    }
    s.replace(at, pattern.size(), replacement);
    if (s.size() > kMaxString) s.resize(kMaxString);
    at = next_start(at + replacement.size());
  }
}

}  // namespace setup

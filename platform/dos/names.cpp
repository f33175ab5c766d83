// File names as DOS compares and takes them apart: case folding of the
// code page 437 letters, the wildcard matcher of the directory search and
// of the fault patterns, and FSplit.
#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {
namespace internal {

unsigned char FoldCase(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case 0x87:
      return 0x80;  // ç
    case 0x81:
      return 0x9A;  // ü
    case 0x82:
      return 0x90;  // é
    case 0x84:
      return 0x8E;  // ä
    case 0x86:
      return 0x8F;  // å
    case 0x91:
      return 0x92;  // æ
    case 0x94:
      return 0x99;  // ö
    case 0xA4:
      return 0xA5;  // ñ
    default:
      return c;
  }
}

namespace {

bool SameLetter(char a, char b) {
  return FoldCase(static_cast<unsigned char>(a)) == FoldCase(static_cast<unsigned char>(b));
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameLetter);
}

namespace {

// Glob matching with one point of backtracking for the last "*": linear in
// practice and never exponential, whatever the pattern.
bool Glob(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
      // A tail without wildcards after the last "*" can only match the end
      // of the name: one compare of the two ("*.DAT"), not one for each
      // place the "*" could stop.
      if (const std::string_view tail = pattern.substr(p);
          tail.find_first_of("*?") == std::string_view::npos) {
        return name.size() - n >= tail.size() &&
               SameNameIgnoringCase(name.substr(name.size() - tail.size()), tail);
      }
    } else if (p < pattern.size() && (pattern[p] == '?' || SameLetter(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  if (Glob(pattern, name)) return true;
  if (name.find('.') != std::string_view::npos) return false;
  // "NAME.*" stands for NAME with any extension, none included; "NAME." for
  // NAME without one.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    return Glob(pattern.substr(0, pattern.size() - 2), name);
  }
  if (pattern.size() >= 2 && pattern.back() == '.' && pattern[pattern.size() - 2] != '.') {
    return Glob(pattern.substr(0, pattern.size() - 1), name);
  }
  return false;
}

std::string_view LastComponent(std::string_view dos_path) {
  std::size_t cut = dos_path.find_last_of("\\/:");
  return cut == std::string_view::npos ? dos_path : dos_path.substr(cut + 1);
}

}  // namespace internal

TPathParts FSplit(std::string_view path) {
  TPathParts parts;
  std::size_t cut = path.find_last_of("\\/:");
  std::size_t name_at = cut == std::string_view::npos ? 0 : cut + 1;
  parts.Dir = std::string(path.substr(0, name_at));
  std::replace(parts.Dir.begin(), parts.Dir.end(), '/', '\\');
  std::string_view name = path.substr(name_at);
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name == "." || name == "..") {
    parts.Name = std::string(name);
  } else {
    parts.Name = std::string(name.substr(0, dot));
    parts.Ext = std::string(name.substr(dot));
  }
  return parts;
}

}  // namespace dos

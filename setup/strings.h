// The string operations with which the installer takes SETUP.INF apart and
// builds its texts. Strings are CP437 bytes; only "a"-"z" have a case.
//
// Operations:
//   Trim        - blanks and double quotes off both ends (every field and shown text)
//   TrimmedView - Trim without a copy (the comparisons of names in the lookups)
//   TrimSpaces  - blanks off both ends (values of SETUP.INF)
//   UpperCase   - "a"-"z" as capitals, everything else as it is (comparisons, "{DIR}")
//   SameText    - equal without regard to the case of "a"-"z" (section and key names)
//   NextField   - takes the next field off the front of a list line (FILES, INI, DISKS)
//   NextFieldView - NextField without copies (SplitFileLine, ParseChecksum, EditLine)
//   ReplaceAll  - replaces every occurrence of a capitalised pattern ("{DIR}" in INI values)
//   Cut         - the first characters of a text (the fixed widths of fields and paths)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace setup {

constexpr std::size_t kMaxPath = 79;     // a DOS path
constexpr std::size_t kMaxString = 255;  // a line, a value, the progress text

std::string Trim(std::string_view s);
std::string_view TrimmedView(std::string_view s);
std::string TrimSpaces(std::string_view s);
std::string UpperCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);

// The text before the first `sep` that does not stand between double
// quotes, trimmed with Trim; `s` keeps the text after that separator (or
// becomes empty when there is none).
std::string NextField(std::string& s, char sep);
// NextField without copies: the field is a view into what `s` views.
std::string_view NextFieldView(std::string_view& s, char sep);

// Replaces every occurrence of `pattern` (given in capitals) in `s`, found
// without regard to case; the inserted text is not searched again. The
// result is cut to 255 characters.
void ReplaceAll(std::string_view pattern, std::string_view replacement, std::string& s);

inline std::string Cut(std::string_view s, std::size_t max) {
  return std::string(s.substr(0, max));
}

}  // namespace setup

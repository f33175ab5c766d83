// The lines of a DOS text as its readers see them, worked out here from the
// format alone (and not from the readers): the text ends at the first ^Z,
// a line at CR LF, CR or LF, and a last line needs no line end. Used by the
// drivers of the texts that the programs read line by line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

// The text before its first ^Z.
inline std::string_view TextPart(std::string_view file) {
  return file.substr(0, file.find('\x1a'));
}

// Calls `visit` with every line of the text, each cut to `room`
// characters: a view into `file`.
template <typename Visit>
void ForEachTextLine(std::string_view file, std::size_t room, Visit visit) {
  const std::string_view text = TextPart(file);
  // The next CR and LF are each looked for again only once passed.
  std::size_t cr = text.find('\r'), lf = text.find('\n');
  for (std::size_t at = 0; at < text.size();) {
    if (cr < at) cr = text.find('\r', at);
    if (lf < at) lf = text.find('\n', at);
    const std::size_t end = std::min({cr, lf, text.size()});
    visit(text.substr(at, std::min(end - at, room)));
    at = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
}

// Every line of the text, each cut to `room` characters.
inline std::vector<std::string> TextLines(std::string_view file, std::size_t room) {
  std::vector<std::string> lines;
  ForEachTextLine(file, room, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

}  // namespace fuzzsupport

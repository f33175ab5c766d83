/*
 * Handles the command-line chores of a main(): it answers the standard options, reports wrong
 * usage and checks numbers. None of these functions ends the program; the caller gets an exit code
 * or a text back and acts on it, and no state is kept between calls.
 */
#include "platform/cmdline/cmdline.h"

#include <charconv>
#include <cstdio>

namespace cmdline {

std::string_view Version() {
  return LEXIKULO_VERSION;
}

std::optional<int> AnswerHelpOrVersion(int argc, char** argv, const TProgramHelp& help) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string text;
    if (arg == "--help") {
      text = std::string(help.Usage) + "\n" + std::string(help.Details);
    } else if (arg == "--version") {
      // A tool names the project it belongs to; the game is the project.
      const std::string project = help.Name == "lexikulo" ? "" : " (lexikulo)";
      text = std::string(help.Name) + project + " " + std::string(Version()) + "\n";
    } else {
      continue;
    }
    // stdout may be buffered, so a full disk can show only at the flush; the flush stands first in
    // the condition below so that it runs even after a short write.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written ? 0 : 1;
  }
  return std::nullopt;
}

int UsageError(const TProgramHelp& help) {
  std::fwrite(help.Usage.data(), 1, help.Usage.size(), stderr);
  return 2;
}

std::optional<std::int64_t> Number(std::string_view text, std::int64_t min, std::int64_t max) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12x" fails on stop != end; "+5" and
  // an overflowing number fail on error.
  if (text.empty() || error != std::errc() || stop != end || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

std::string RangeError(std::string_view option, std::string_view text, std::int64_t min,
                       std::int64_t max) {
  const std::string range = std::string(option) + " takes a number from " + std::to_string(min) +
                            " to " + std::to_string(max);
  return text.empty() ? range : range + ", not " + std::string(text);
}

}  // namespace cmdline

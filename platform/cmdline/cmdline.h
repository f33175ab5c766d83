// The command-line conventions every program of the project follows:
// --help prints what the program does and how it is called, --version its
// name and the project's version, a wrong command line prints the usage
// lines, and a number that an option takes is checked against its range,
// which the refusal names. Used by the main() of the game, the installer
// and the tools.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cmdline {

// What --help and a wrong command line show of a program.
struct TProgramHelp {
  std::string_view Name;     // the program's name, "lexikulo-dict"
  std::string_view Usage;    // the synopsis lines, each ending in "\n"
  std::string_view Details;  // the rest of --help: what it does, the options
};

// The project's version, "1.3".
std::string_view Version();

// When an argument is --help or --version, prints the usage and details, or
// "NAME (lexikulo) VERSION", to stdout and returns the exit code (0, or 1
// when stdout could not be written); otherwise nothing.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv, const TProgramHelp& help);

// Prints the usage lines to stderr and returns 2, the exit code of a wrong
// command line.
int UsageError(const TProgramHelp& help);

// A whole decimal number (an optional "-", then digits) from min to max.
std::optional<std::int64_t> Number(std::string_view text, std::int64_t min, std::int64_t max);

// The refusal of an option's value: "OPTION takes a number from MIN to MAX,
// not TEXT" (without the "not" when the value is missing).
std::string RangeError(std::string_view option, std::string_view text, std::int64_t min,
                       std::int64_t max);

}  // namespace cmdline

// The text screen on the terminal: code page 437 out as UTF-8. As on the PC
// screen, the bell, backspace, line feed, carriage return (and the tab) act
// as controls and every other control byte shows as its glyph, so that no
// text a program prints (a documentation file, say) can send the terminal
// escape sequences.
#include "platform/console/console.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/cp437/cp437.h"

namespace console {
namespace {

bool IsControl(unsigned char c) {
  return c == 7 || c == 8 || c == 9 || c == 10 || c == 13;
}

void Put(const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

std::string ToTerminal(std::string_view cp437_text) {
  std::string out;
  out.reserve(cp437_text.size());
  std::size_t start = 0;
  for (std::size_t i = 0; i <= cp437_text.size(); ++i) {
    bool control = i < cp437_text.size() && IsControl(static_cast<unsigned char>(cp437_text[i]));
    if (i < cp437_text.size() && !control) continue;
    out += cp437::ToUtf8(cp437_text.substr(start, i - start), true);
    if (control) out += cp437_text[i];
    start = i + 1;
  }
  return out;
}

}  // namespace

void Write(std::string_view cp437_text) {
  Put(ToTerminal(cp437_text));
}

void WriteLn(std::string_view cp437_text) {
  Put(ToTerminal(cp437_text) + "\n");
}

void ClrScr() {
  if (isatty(STDOUT_FILENO)) Put("\x1b[H\x1b[2J");
}

}  // namespace console

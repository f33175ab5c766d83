// Code page 437, the character set of every text the programs hold: strings
// in memory and in files are CP437 bytes; only the host's terminal, window
// title and file names speak UTF-8. Used by every layer that meets the host.
#pragma once

#include <string>
#include <string_view>

namespace cp437 {

// The Unicode code point of a CP437 byte (0x00-0x1F as the printable glyphs
// of the PC character set when `glyphs`, else as control characters).
char32_t ToUnicode(unsigned char byte, bool glyphs = false);

// The CP437 byte of a code point, or `fallback` when CP437 has none.
unsigned char FromUnicode(char32_t code, unsigned char fallback = '?');

// Whole-string conversions. Invalid UTF-8 sequences become `fallback`.
std::string ToUtf8(std::string_view cp437_text, bool glyphs = false);
std::string FromUtf8(std::string_view utf8_text, unsigned char fallback = '?');

}  // namespace cp437

// Source files are UTF-8; texts the programs show are written as
// "Wörterbuch"_cp437 and held as CP437 bytes.
inline std::string operator""_cp437(const char* text, std::size_t size) {
  return cp437::FromUtf8(std::string_view(text, size));
}

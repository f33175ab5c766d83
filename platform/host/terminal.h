// The keyboard of text mode on the SDL machine: the terminal on stdin, put
// into raw mode (no echo, no line editing, no signals from keys) while the
// program reads it and restored on every way out; or, when stdin is no
// terminal, whatever is piped into it. The bytes become BIOS keystrokes:
// UTF-8 converted to code page 437, the terminal's escape sequences for the
// arrows and the like as extended keys.
// Used by the SDL machine; the decoder is also fuzzed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::internal {

// Bytes to keystrokes. Holds an unfinished escape sequence or UTF-8
// character until the next bytes (or Expire) complete it.
class TKeyDecoder {
 public:
  void Feed(std::string_view bytes, std::vector<std::uint16_t>& out);
  // A started sequence waits for more bytes.
  bool Incomplete() const { return !pending_.empty(); }
  // No more bytes came in time: a lone ESC is the Esc key; an unfinished
  // sequence is the Esc key and its bytes; an unfinished character is lost.
  void Expire(std::vector<std::uint16_t>& out);

 private:
  void Byte(unsigned char b, std::vector<std::uint16_t>& out);
  void Plain(unsigned char b, std::vector<std::uint16_t>& out);
  void Escape(unsigned char b, std::vector<std::uint16_t>& out);
  void Utf8(unsigned char b, std::vector<std::uint16_t>& out);

  std::string pending_;  // ESC..., or the lead and continuation bytes of a character
  std::size_t utf8_length_ = 0;
  bool overlong_ = false;  // the sequence outgrew every key's and is skipped to its end
  bool after_cr_ = false;  // a LF right after a CR is the same line end
};

// stdin as a keyboard.
class TTerminal {
 public:
  // Appends the keystrokes that have arrived, waiting up to `wait_ms` for
  // the first byte (0: no wait). Puts a terminal into raw mode first.
  void Read(std::vector<std::uint16_t>& out, int wait_ms);
  // stdin has ended (or is closed): no keystroke can come any more.
  bool Ended() const { return ended_; }

 private:
  bool ReadReady(std::vector<std::uint16_t>& out);
  TKeyDecoder decoder_;
  bool ended_ = false;
};

// Puts the terminal back as it was before raw mode (does nothing when it was
// never changed). Registered as an exit procedure and for the signals that
// end a program.
void RestoreTerminal();

}  // namespace host::internal

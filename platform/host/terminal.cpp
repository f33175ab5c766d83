// stdin as the keyboard of text mode: the byte decoder (UTF-8, escape
// sequences, line ends) and the terminal's raw mode with its restoration.
#include "platform/host/terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/host/machine.h"

namespace host::internal {
namespace {

constexpr unsigned char kEsc = 27;
// Longer sequences than this are no keys a terminal sends; they are skipped.
constexpr std::size_t kMaxSequence = 16;
// How long a lone ESC waits for the rest of a sequence.
constexpr int kEscapeWaitMs = 30;

// The key of a CSI sequence "ESC [ params final", 0 for none.
std::uint16_t CsiKey(std::string_view params, unsigned char final_byte) {
  switch (final_byte) {
    case 'A':
      return ExtendedKey(scan::kUp);
    case 'B':
      return ExtendedKey(scan::kDown);
    case 'C':
      return ExtendedKey(scan::kRight);
    case 'D':
      return ExtendedKey(scan::kLeft);
    case 'H':
      return ExtendedKey(scan::kHome);
    case 'F':
      return ExtendedKey(scan::kEnd);
    case '~':
      break;
    default:
      return 0;
  }
  int number = 0;
  for (char c : params) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
    if (number > 99) return 0;
  }
  switch (number) {
    case 1:
    case 7:
      return ExtendedKey(scan::kHome);
    case 2:
      return ExtendedKey(scan::kInsert);
    case 3:
      return ExtendedKey(scan::kDelete);
    case 4:
    case 8:
      return ExtendedKey(scan::kEnd);
    case 5:
      return ExtendedKey(scan::kPageUp);
    case 6:
      return ExtendedKey(scan::kPageDown);
    default:
      break;
  }
  // F1-F5 are 11-15, F6-F10 are 17-21.
  if (number >= 11 && number <= 15) return ExtendedKey(scan::kF1 + (number - 11));
  if (number >= 17 && number <= 21) return ExtendedKey(scan::kF1 + 5 + (number - 17));
  return 0;
}

// The key of an SS3 sequence "ESC O final", 0 for none.
std::uint16_t Ss3Key(unsigned char final_byte) {
  if (final_byte >= 'P' && final_byte <= 'S') return ExtendedKey(scan::kF1 + (final_byte - 'P'));
  return CsiKey({}, final_byte);
}

}  // namespace

// ---- TKeyDecoder ----

void TKeyDecoder::Feed(std::string_view bytes, std::vector<std::uint16_t>& out) {
  for (char c : bytes) Byte(static_cast<unsigned char>(c), out);
}

void TKeyDecoder::Byte(unsigned char b, std::vector<std::uint16_t>& out) {
  if (pending_.empty()) return Plain(b, out);
  if (static_cast<unsigned char>(pending_[0]) == kEsc) return Escape(b, out);
  Utf8(b, out);
}

void TKeyDecoder::Plain(unsigned char b, std::vector<std::uint16_t>& out) {
  bool cr = b == '\r';
  bool skip = b == '\n' && after_cr_;
  after_cr_ = cr;
  if (skip) return;
  if (b == kEsc) {
    pending_.assign(1, static_cast<char>(b));
  } else if (b >= 0xC2 && b <= 0xF4) {
    pending_.assign(1, static_cast<char>(b));
    utf8_length_ = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
  } else if (b == '\r' || b == '\n') {
    out.push_back(CharKey(13));
  } else if (b == 0x7F) {
    out.push_back(CharKey(8));  // the Backspace key of most terminals
  } else if (b != 0 && b < 0x80) {
    out.push_back(CharKey(b));
  }
  // Stray continuation bytes, invalid leads and NUL are no keys.
}

void TKeyDecoder::Escape(unsigned char b, std::vector<std::uint16_t>& out) {
  if (pending_.size() == 1) {
    if (b == '[' || b == 'O') {
      pending_ += static_cast<char>(b);
      return;
    }
    pending_.clear();
    out.push_back(CharKey(kEsc));
    return Plain(b, out);
  }
  if (pending_[1] == 'O') {
    pending_.clear();
    if (std::uint16_t key = Ss3Key(b)) out.push_back(key);
    return;
  }
  if (b >= 0x40 && b <= 0x7E) {
    std::string_view params = std::string_view(pending_).substr(2);
    std::uint16_t key = overlong_ ? 0 : CsiKey(params, b);
    if (key != 0) out.push_back(key);
    pending_.clear();
    overlong_ = false;
  } else if (b >= 0x20 && b <= 0x3F) {
    if (pending_.size() < kMaxSequence)
      pending_ += static_cast<char>(b);
    else
      overlong_ = true;
  } else {
    pending_.clear();  // not a sequence any terminal sends for a key
    overlong_ = false;
  }
}

void TKeyDecoder::Utf8(unsigned char b, std::vector<std::uint16_t>& out) {
  if ((b & 0xC0) != 0x80) {
    pending_.clear();
    return Plain(b, out);
  }
  pending_ += static_cast<char>(b);
  if (pending_.size() < utf8_length_) return;
  std::string cp = cp437::FromUtf8(pending_, 0);
  pending_.clear();
  if (cp.size() == 1 && cp[0] != 0) out.push_back(CharKey(static_cast<unsigned char>(cp[0])));
}

void TKeyDecoder::Expire(std::vector<std::uint16_t>& out) {
  if (pending_.empty()) return;
  std::string rest = std::move(pending_);
  pending_.clear();
  overlong_ = false;
  if (static_cast<unsigned char>(rest[0]) != kEsc) return;
  out.push_back(CharKey(kEsc));
  for (std::size_t i = 1; i < rest.size(); ++i) Plain(static_cast<unsigned char>(rest[i]), out);
}

// ---- Raw mode ----

namespace {

// Kept where a signal handler can reach it.
struct termios g_saved_mode;
volatile std::sig_atomic_t g_raw = 0;

void RestoreOnSignal(int signal_number) {
  if (g_raw) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_mode);
  g_raw = 0;
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void EnterRawMode() {
  // A program in the background may not change the terminal (and would be
  // stopped for trying); it reads what the terminal gives as it is.
  if (g_raw || !isatty(STDIN_FILENO) || tcgetpgrp(STDIN_FILENO) != getpgrp() ||
      tcgetattr(STDIN_FILENO, &g_saved_mode) != 0) {
    return;
  }
  struct termios raw = g_saved_mode;
  // Output processing stays on, so that the console's line ends still work.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
  g_raw = 1;
  static bool handlers_installed = false;
  if (!handlers_installed) {
    handlers_installed = true;
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) std::signal(s, RestoreOnSignal);
    std::atexit(RestoreTerminal);
  }
  dos::AddExitProc(RestoreTerminal);
}

}  // namespace

void RestoreTerminal() {
  if (!g_raw) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_mode);
  g_raw = 0;
}

// ---- TTerminal ----

void TTerminal::Read(std::vector<std::uint16_t>& out, int wait_ms) {
  if (ended_) {
    // Nothing can come any more, but the caller still means to wait.
    if (wait_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
    return;
  }
  EnterRawMode();
  struct pollfd in = {STDIN_FILENO, POLLIN, 0};
  if (poll(&in, 1, wait_ms) <= 0) return;
  while (ReadReady(out)) {
    if (poll(&in, 1, 0) <= 0) break;
  }
  if (!ended_ && decoder_.Incomplete()) {
    if (poll(&in, 1, kEscapeWaitMs) > 0) ReadReady(out);
    if (decoder_.Incomplete()) decoder_.Expire(out);
  }
}

// Reads once; false when nothing more is to be had now.
bool TTerminal::ReadReady(std::vector<std::uint16_t>& out) {
  char bytes[256];
  ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
  if (n > 0) {
    decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)), out);
    return true;
  }
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    ended_ = true;
    decoder_.Expire(out);
  }
  return false;
}

}  // namespace host::internal

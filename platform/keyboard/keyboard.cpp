// The BIOS keyboard calls on the machine's keystroke buffer (platform/host):
// an extended keystroke is read as two characters, 0 and then its scan code.
#include "platform/keyboard/keyboard.h"

#include <cstdint>

#include "platform/host/host.h"

namespace keyboard {
namespace {

// The scan code of an extended keystroke whose 0 was read already.
std::uint8_t g_pending_scan = 0;

void ResetKeyboard() {
  g_pending_scan = 0;
}
const bool kResetRegistered = host::AddResetHook(&ResetKeyboard);

}  // namespace

bool KeyPressed() {
  static_cast<void>(kResetRegistered);
  host::PollInput(host::TPoll::kChecking);
  return g_pending_scan != 0 || host::KeystrokeWaiting();
}

unsigned char ReadKey() {
  if (g_pending_scan != 0) {
    unsigned char scan = g_pending_scan;
    g_pending_scan = 0;
    return scan;
  }
  std::uint16_t keystroke = host::WaitForKeystroke();
  auto character = static_cast<unsigned char>(keystroke & 0xFF);
  if (character == 0) g_pending_scan = static_cast<std::uint8_t>(keystroke >> 8);
  return character;
}

// The second half of an extended keystroke is waiting too, and goes with it.
void FlushKeyboard() {
  g_pending_scan = 0;
  host::DiscardKeystrokes();
}

}  // namespace keyboard

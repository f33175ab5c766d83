// What the backends share among themselves and with the facade in host.cpp,
// and nobody else: the backend interface, the state that belongs to the
// machine rather than to a backend (the keyboard buffer, the pointer, the
// sound log), the factories of the backends and what closing the screen
// means.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host/host.h"

namespace host::internal {

// ---- The backend interface ----

class TMachine {
 public:
  virtual ~TMachine() = default;
  virtual void PollInput(TPoll kind) = 0;
  // Takes in the input that has arrived, without counting as a poll.
  virtual void Pump() = 0;
  virtual std::uint16_t WaitForKeystroke() = 0;
  virtual void Delay(unsigned ms) = 0;
  virtual std::uint64_t Milliseconds() = 0;
  virtual void Tone(unsigned hz) = 0;
  // The display hooks (graph::display::TBackend).
  virtual bool EnterGraphics(int width, int height) = 0;
  virtual void LeaveGraphics() = 0;
  virtual void WaitFrame() = 0;
  // The program moved the pointer: the host's own pointer follows.
  virtual void WarpPointer(int x, int y) = 0;
};

// The player closed the screen (the window, the headless script's "quit",
// or the browser's tab or page): recorded for CloseRequested, which the
// program acts on. Called by the machines.
void RequestClose();

// A script, clock or date that does not parse ends the program (exit code 2).
std::unique_ptr<TMachine> MakeHeadlessMachine(const THeadlessConfig& config);
// The machine with a real screen: the SDL window (sdl_machine.cpp), or in
// the web edition the page's canvas (web_machine.cpp).
std::unique_ptr<TMachine> MakeScreenMachine();

// ---- Test hooks (test_hooks.h); the programs have none ----

// The headless machine is about to apply a scripted "down".
void BeforePress();
// The machine is shut down: the hooks set for it go.
void ClearTestHooks();

// ---- The BIOS keyboard buffer ----

// Keystrokes as the BIOS keeps them: a ring of 16 words that holds 15;
// a keystroke that finds it full is dropped, as the BIOS does.
class TKeyBuffer {
 public:
  static constexpr int kCapacity = 15;
  bool Push(std::uint16_t keystroke);
  bool Empty() const { return head_ == tail_; }
  std::uint16_t Pop();  // 0 when empty
  void Clear() { head_ = tail_; }

 private:
  std::array<std::uint16_t, kCapacity + 1> ring_{};
  int head_ = 0, tail_ = 0;
};
TKeyBuffer& Keys();

// ---- The pointer as the driver's interrupt side keeps it ----

// Position confined to the driver's range and to the screen of the mode,
// the buttons, and how the pointer is drawn. `version` changes whenever the
// drawn pointer may look different, so that backends know when to present.
struct TPointerModel {
  int x = 320, y = 240;
  unsigned buttons = 0;
  // A button that went down and up again before any read saw it stays down
  // for one read, so that a quick tap is not lost between two polls.
  unsigned unseen_presses = 0, held_releases = 0;
  int range_x1 = 0, range_y1 = 0, range_x2 = 639, range_y2 = 479;
  int mode_width = 640, mode_height = 480;
  bool visible = false;
  TPointerShape shape;
  std::uint64_t version = 0;

  void MoveTo(int new_x, int new_y);
  void SetMode(int width, int height);
  void Press(unsigned bits);
  void Release(unsigned bits);
  unsigned ReadButtons();  // what a read of the driver sees
};
TPointerModel& PointerModel();

// A keystroke from the character it types (code page 437).
constexpr std::uint16_t CharKey(unsigned char c) {
  return c;
}
// A keystroke of an extended key: character 0 and the scan code.
constexpr std::uint16_t ExtendedKey(unsigned char scan) {
  return static_cast<std::uint16_t>(scan << 8);
}

// BIOS scan codes of the extended keys the backends deliver.
namespace scan {
constexpr unsigned char kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                        kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83, kF1 = 59;
}  // namespace scan

// The program's short name, for messages on stderr.
std::string ProgramName();

// Prints "NAME: message" on stderr and ends the program with `exit_code`.
[[noreturn]] void Fail(int exit_code, std::string_view message);

}  // namespace host::internal

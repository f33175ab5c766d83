// The machine the programs run on: the host's window, pointer, keyboard,
// speaker and clock, behind one small interface with two backends. The SDL
// backend (the default) opens a window for the graphics modes and reads the
// terminal in text mode; the headless backend (LEXIKULO_VIDEO=headless) has
// no window and no audio, runs on virtual time and takes its input from a
// script, so that whole screens can be driven and checked by tests. The SDL
// window keeps its size and full-screen state between runs in NAME.win in
// the current directory (NAME the program's).
//
// The layers above (mouse driver, keyboard, speaker, clock) are the only
// callers of the machine operations; the programs ask whether the window was
// closed; tests and tools use the start-up, the screen capture and the
// headless runner at the end of this header.
//
// Environment, read by Start():
//   LEXIKULO_VIDEO=sdl|headless    the backend (default sdl)
//   LEXIKULO_NOMOUSE=1             no mouse (both backends)
//   LEXIKULO_SOUND_LOG=FILE        appends "MS HZ" per tone started, "MS 0" per stop
// and on the headless machine only:
//   LEXIKULO_INPUT=FILE            the input script (see script.h)
//   LEXIKULO_CLOCK=HH:MM:SS.cc     time of day at start (default 12:00:00.00)
//   LEXIKULO_DATE=YYYY-MM-DD       date at start (default 2000-01-01)
//
// Virtual time on the headless machine: every input poll advances it by
// 1 ms, Delay by its length at once, and frames are shown every 1/60 s of
// it. Once the script is used up, 600 s more of virtual time end the program
// with exit code 3 and a message on stderr; a script that cannot be read or
// parsed ends it with exit code 2.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

// ---- Start-up and reset ----

// Starts the machine that the environment chooses, once; later calls do
// nothing. Every machine operation below starts it on first use, but a
// program calls it first thing inside dos::RunMain, so that a failure can end
// the program with its exit code. Used by the programs and the tools.
void Start();

struct THeadlessConfig {
  std::string script;                  // the input script's text
  std::string script_name = "script";  // how messages name it
  std::string clock = "12:00:00.00";   // time of day at start, HH:MM:SS.cc
  std::string date = "2000-01-01";     // date at start, YYYY-MM-DD
  bool mouse = true;                   // false: no mouse driver
  std::string sound_log;               // file for the tone lines; empty: none
};

// Replaces any running machine by a fresh headless one (virtual time 0, an
// empty keyboard buffer, every layer back to its power-on state). A script,
// clock or date that does not parse ends the program with exit code 2 (an
// unknown script line is named on stderr). Used by tests and RunHeadless.
void StartHeadless(const THeadlessConfig& config);

// Ends the running machine (closing the graphics mode and its window) and
// resets every layer to its power-on state; the next machine operation
// starts a new one. Used by tests between cases.
void Shutdown();

// Registers a function that puts a layer back into its power-on state; the
// hooks run whenever a machine is replaced or shut down (StartHeadless,
// Shutdown). Layers register from a static initialiser. Used by the mouse
// and keyboard layers.
bool AddResetHook(void (*hook)());

// ---- Closing ----

// True once the window has been closed: the SDL window's close, the
// headless script's "quit", or the web page going. The machines only record
// it; the program acts on it where it reads its input. Once it is set no
// keystroke comes any more (WaitForKeystroke). Used by the game and
// lexikulo-layers.
bool CloseRequested();

// ---- Input polls ----

enum class TPoll {
  kWaiting,   // the program waits for input in a loop: may sleep while it spins
  kChecking,  // a check in the middle of work: never sleeps
};

// One input poll: takes in the host's input events (and, on the headless
// machine, advances virtual time by 1 ms and applies the script). Used by
// the mouse unit and the keyboard.
void PollInput(TPoll kind);

// ---- Pointer (the mouse hardware and the interrupt side of the driver) ----

// False when LEXIKULO_NOMOUSE=1. Used by the mouse driver's reset.
bool MouseAttached();

struct TPointerState {
  int x = 0, y = 0;      // in pixels of the current mode, confined to the range
  unsigned buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};
// The pointer as a read of the driver sees it. A button that went down and
// came up again since the last read reads as down this once.
TPointerState Pointer();

// Moves the pointer (confined to the range); the host's own pointer follows.
void SetPointerPosition(int x, int y);

// Confines the pointer to x1..x2, y1..y2 (inclusive, in mode pixels).
void SetPointerRange(int x1, int y1, int x2, int y2);

// What the pointer looks like: hot spot and 16 screen-mask and 16
// cursor-mask rows, the leftmost pixel in the highest bit.
struct TPointerShape {
  int hot_x = 0, hot_y = 0;
  std::array<std::uint16_t, 16> screen_mask{}, cursor_mask{};
};
void SetPointerShape(const TPointerShape& shape);
void SetPointerVisible(bool visible);

// Whether the pointer is shown with any pixel of its 16 x 16 image inside
// the rectangle (inclusive, in mode pixels). The pointer moves only when
// input is taken in (PollInput and the waits). Used by the mouse driver's
// conditional hide.
bool PointerShownOver(int x1, int y1, int x2, int y2);

// ---- Keyboard (the BIOS buffer, 15 keystrokes) ----

// A keystroke is the character in the low byte and the scan code in the
// high byte; extended keys have character 0.
bool KeystrokeWaiting();
std::uint16_t TakeKeystroke();  // 0 when none is waiting
// Waits (without burning the processor) until a keystroke is there and takes
// it; 0 once the window has been closed. When no keystroke can come any more
// (the terminal's input ended) the program ends with exit code 3.
std::uint16_t WaitForKeystroke();
void DiscardKeystrokes();  // takes in what was typed up to now, then empties the buffer

// ---- Speaker and time ----

void Tone(unsigned hz);  // 0 stops the tone
void Delay(unsigned ms);
std::uint64_t Milliseconds();

// ---- Screen (tests and tools) ----

struct TScreenImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes per pixel, row by row
  std::array<std::uint8_t, 3> At(int x, int y) const;
};

// The visible screen as the display shows it, with the pointer drawn over it
// when it is shown and `with_pointer`; empty in text mode.
TScreenImage CaptureScreen(bool with_pointer = true);

// Writes the image as a PNG file (a temporary file renamed over the target).
// Returns an empty string, or what went wrong.
std::string SavePng(const TScreenImage& image, const std::string& host_path);

// CaptureScreen then SavePng; an error text when there is no graphics mode.
std::string SaveScreenshot(const std::string& host_path, bool with_pointer = true);

// Starts a fresh headless machine with `script` and runs `program_main` on
// it as dos::RunMain does, returning the exit code. The machine stays up
// afterwards, so that its screen can still be captured. Used by tests.
int RunHeadless(const std::string& script, const std::function<int()>& program_main);
int RunHeadless(const THeadlessConfig& config, const std::function<int()>& program_main);

}  // namespace host

// The text screen of the windowing layer: an 80 x 25 grid of cells, each a
// code page 437 character and a PC colour attribute (background in the high
// nibble, foreground in the low one), the events the views receive, and the
// backends that show the grid and deliver the events: a real terminal
// through ncursesw, or a headless machine that plays a script of keys.
//
// Operations:
//   TRect, TPoint          - cell geometry, left and top inclusive, right and bottom exclusive
//   TScreen                - the cell grid and the cursor; the views draw into it
//   TCanvas                - a view's clipped window into the grid (used by every Draw)
//   TEvent, key codes      - what a backend delivers to the views
//   TBackend               - shows the grid and waits for events (the application owns one)
//   OpenTerminal           - the ncursesw backend, for a real terminal (setup's main)
//   OpenHeadless           - the scripted backend for tests (setup's main)
//   CatchEndingSignals     - a signal that would end the program first cleans up and
//                            restores the terminal (setup's main)
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

constexpr int kScreenWidth = 80;
constexpr int kScreenHeight = 25;

struct TPoint {
  int x = 0, y = 0;
};

struct TRect {
  TPoint a, b;

  TRect() = default;
  TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  int Width() const { return b.x - a.x; }
  int Height() const { return b.y - a.y; }
  bool Contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
  TRect Moved(int dx, int dy) const { return {a.x + dx, a.y + dy, b.x + dx, b.y + dy}; }
  TRect Intersect(const TRect& r) const;
};

struct TCell {
  unsigned char Char = ' ';
  std::uint8_t Attr = 0x07;
};

// The whole screen as the backends show it.
class TScreen {
 public:
  TCell& At(int x, int y) { return cells_[static_cast<std::size_t>(y * kScreenWidth + x)]; }
  const TCell& At(int x, int y) const {
    return cells_[static_cast<std::size_t>(y * kScreenWidth + x)];
  }
  void Clear();

  // The text cursor: shown only while an input line has the focus.
  bool CursorVisible = false;
  TPoint Cursor;

  // Row `y` as UTF-8 text, the PC's glyphs for the control characters.
  std::string RowText(int y) const;

 private:
  std::array<TCell, kScreenWidth * kScreenHeight> cells_;
};

// Drawing for one view: coordinates relative to the view's top left corner,
// everything outside the clip rectangle (screen coordinates) dropped.
class TCanvas {
 public:
  TCanvas(TScreen& screen, TPoint origin, const TRect& clip);

  void Put(int x, int y, unsigned char ch, std::uint8_t attr);
  void Text(int x, int y, std::string_view text, std::uint8_t attr);
  void Fill(const TRect& r, unsigned char ch, std::uint8_t attr);
  void Shade(int x, int y, std::uint8_t attr);  // a shadow cell: the character kept
  void SetCursor(int x, int y);

  // The canvas of a child view at `bounds` (relative to this canvas).
  TCanvas Sub(const TRect& bounds) const;

 private:
  TCell* CellAt(int x, int y);

  TScreen& screen_;
  TPoint origin_;
  TRect clip_;
};

// ---- Events ----

enum TEventWhat { evNothing, evKeyDown, evMouseDown, evCommand, evBroadcast };

// Key codes: a printable character is its CP437 byte (32-255); the others:
enum TKeyCode : int {
  kbNone = 0,
  kbEnter = 0x100,
  kbEsc,
  kbTab,
  kbShiftTab,
  kbBack,
  kbDel,
  kbHome,
  kbEnd,
  kbLeft,
  kbRight,
  kbUp,
  kbDown,
  kbCtrlC,
  kbAltBase = 0x200,  // kbAltBase + 'A'..'Z': Alt and a letter
};
inline int AltKey(char letter) {
  return kbAltBase + letter;
}

struct TEvent {
  TEventWhat What = evNothing;
  int Key = kbNone;  // evKeyDown
  TPoint Where;      // evMouseDown, in screen cells
  int Command = 0;   // evCommand, evBroadcast
  void* Info = nullptr;
};

// ---- Backends ----

class TBackend {
 public:
  virtual ~TBackend() = default;
  // Shows the screen as it is now.
  virtual void Present(const TScreen& screen) = 0;
  // Waits for the next key press or mouse click. A backend that has no
  // input left ends the program here.
  virtual TEvent WaitEvent() = 0;
  // A key press or click that is already waiting, without waiting for one
  // (the program looks while it is busy copying).
  virtual std::optional<TEvent> PollEvent() { return std::nullopt; }
  // Discards what was typed ahead, so that it cannot act on a dialog that
  // was not yet shown.
  virtual void FlushInput() {}
  // A short pause, so that an animation can be seen.
  virtual void Pause(unsigned ms) = 0;
};

// The terminal on stdin and stdout, through ncursesw: any size of at least
// 80 x 25, the screen centred in it (a smaller one says how large it must
// be until it is resized, and takes no input meanwhile); without colours
// the focus is shown in reverse video. Nothing when there is no terminal or
// one that cannot place the cursor (TERM=dumb). The terminal is restored
// when the backend is destroyed.
std::unique_ptr<TBackend> OpenTerminal();

// From now on every signal that would end the program (hang-up, Ctrl+C,
// quit, termination, a broken pipe, an alarm, the user signals) first calls
// `cleanup`, which must be safe in a signal handler, and restores an open
// terminal; then it ends the program as it would have.
void CatchEndingSignals(void (*cleanup)());

// The headless machine: keys and clicks come from the script file (a host
// path); when it is used up while the program waits, the program ends with
// exit code 3. Script lines:
//   key NAME     Enter, Esc, Tab, ShiftTab, Backspace, Del, Home, End, Left,
//                Right, Up, Down, Space, Ctrl-C, Alt-LETTER
//   type TEXT    every character of TEXT (UTF-8) as a key press
//   press NAME   a key pressed while the program is busy: PollEvent delivers
//                it; a dialog that opens first discards it as type-ahead
//   click X Y    a left click on column X, row Y (from 0)
//   dump FILE    the screen as UTF-8 text, 25 lines, into FILE (relative to
//                the directory the program started in)
//   # ...        a comment; empty lines are skipped
// A line of any other form ends the program with exit code 2.
std::unique_ptr<TBackend> OpenHeadless(const std::string& script_path);

}  // namespace tv

// The headless machine's input script: one command a line, each applied when
// the virtual clock reaches it. The script keeps its own clock, which only
// `wait` (and the waits inside `click` and `type`) moves on:
//
//   wait MS                   the next command comes MS milliseconds later
//   move X Y                  the pointer to (X, Y) of the screen
//   down left|right|middle    a button goes down
//   up left|right|middle      a button comes up
//   click X Y [BUTTON]        move, down, wait 60, up, wait 60 (left if not given)
//   key K                     one keystroke: a character, or Enter, Esc,
//                             Backspace, Tab, Space, Left, Right, Up, Down
//   type TEXT                 the rest of the line, a key every 10 ms
//   shot FILE.png             writes the visible screen with the pointer
//   quit                      closes the window (host::CloseRequested)
//
// A line whose first word starts with "#" is a comment, and so is the rest of
// a line from a word that starts with "#" (except after `key` and `type`,
// whose "#" is typed). Blank lines are ignored. Anything else is an error
// that names the line; the machine refuses a script with an error before the
// program sees any of it.
// Used by the headless machine; the parser is also fuzzed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::internal {

struct TScriptEvent {
  enum class TKind { kMove, kDown, kUp, kKey, kShot, kQuit };
  TKind kind = TKind::kMove;
  std::uint64_t time = 0;  // virtual milliseconds
  int x = 0, y = 0;        // kMove
  unsigned button = 0;     // kDown, kUp: 1 left, 2 right, 4 middle
  std::uint16_t key = 0;   // kKey: character, or scan code << 8
  std::string file;        // kShot
};

struct TScript {
  std::vector<TScriptEvent> events;  // in time order
  std::uint64_t end_time = 0;        // the script's clock after its last line
  std::string error;                 // empty when the script is fine
};

// `name` is how the error message names the script ("NAME:LINE: ...").
TScript ParseScript(std::string_view text, std::string_view name);

}  // namespace host::internal

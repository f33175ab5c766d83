// The bevelled button that every screen of the game draws, which is also the
// game's message box and JA/NEIN question; its caption is fitted by the
// rule in textfit.h. Also the one way most screens read a click.
// Used by every screen of the game.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/ui/layout.h"

namespace lexikulo {

// Draws a button with a face of colour + 8 and edges of `colour` (0 to 7).
// With `pressed` it animates a press (a sunken pass with a 250 ms wait, then
// a raised one). With `message` it is a message box on the strip below the
// board (x1 = 0) or a question with JA and NEIN (x1 = 1) that waits for a
// click and sets `answer` to 1 for JA, else 0; the other coordinates are
// then not used. The text size it chose stays set afterwards.
void DrawButton(int x1, int y1, int x2, int y2, int colour, std::string_view text, bool pressed,
                bool message, std::uint8_t& answer);

// The common forms: a raised (or pressed) button, a plain message and a
// JA/NEIN question; the last two keep their answer in DialogAnswer.
void Button(int x1, int y1, int x2, int y2, int colour, std::string_view text,
            bool pressed = false);
void Button(const TRect& r, int colour, std::string_view text, bool pressed = false);
void Message(std::string_view text, int colour = 4);
bool Question(std::string_view text, int colour = 4);

// Waits for a click: until a button is down, then until all are released.
// Returns the button of the press (1 left, 2 right); MouseX and MouseY hold
// the position of the release.
int WaitForClick();

// One mouse reading into MouseX, MouseY and MouseButtons; ReadPointer into
// other places. Every read of the mouse by the game goes through them.
void ReadMouseState();
void ReadPointer(std::int16_t& x, std::int16_t& y, std::int16_t& buttons);

// What closing the window (host::CloseRequested) does is said by the loop
// that owns the game at the time, for as long as it runs: a TCloseAction
// installs `action` and puts the one before back when it goes. The game's
// reads of the mouse and the search's interruption check run it once the
// window is closed, and the program then ends (exit code 0); without one,
// as on the title, the player entry and in the panels, it ends at once.
// The screens' loops are not unwound: the web edition has no exceptions.
class TCloseAction {
 public:
  explicit TCloseAction(void (*action)());
  ~TCloseAction();
  TCloseAction(const TCloseAction&) = delete;
  TCloseAction& operator=(const TCloseAction&) = delete;

 private:
  void (*previous_)();
};
void CheckWindowClosed();

}  // namespace lexikulo

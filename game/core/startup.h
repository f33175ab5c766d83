// The game program's main flow: start-up in its fixed order, the optional
// documentation pager, the title, the board set-up that starts every game,
// the loop over games, and the shutdown with its closing animation.
// Used by the program's main and by the screens that rebuild the board.
#pragma once

#include <string>

namespace lexikulo {

// The whole program; returns the exit code (0 on every orderly path).
int Main(int argc, char** argv);

// The game's front end of the view seam: the board screen's drawing and the
// search control's hooks. Installed first thing at start-up (and by tests
// that run the game's screens).
void InstallGameView();

// Registers the driver and the fonts and switches to graphics, reporting
// failures on the text screen; on failure it ends the program itself.
bool InitGraphics();

// The German text of a graphics result code; empty for an unknown one.
std::string GraphErrorText(int code);

// The text-mode pager of "lexikulo.doc" and its "Spielen j/n" question.
void ShowDocumentation();

// The title screen with its fade; a right click skips it.
void ShowTitle();

// Starts a new game's state and screen: the board, the fade-in of the
// premium colours, the side panel, the legend, the dealt rack.
void SetUpBoard();

// The closing effect: the picture tube switching off.
void CloseDownAnimation();

// CloseDownAnimation, back to text mode, the dictionary released, the
// keyboard emptied, exit code 0.
[[noreturn]] void Shutdown();

}  // namespace lexikulo

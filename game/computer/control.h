// The control around the move search: the three thinking bars, the side
// panel while the computer thinks, the interruption check, the panel at the
// end of a computer move, and the demonstration with its swap file. The
// search, the scoring and the pattern search reach it through the view seam
// (AddSearchControl); the human turn starts the demonstration.
#pragma once

#include <string>
#include <string_view>

#include "game/core/view.h"

namespace lexikulo {

// The side panel at the start of every search: which buttons are live for
// a computer player, a hint or a demonstration; without a mouse, the two
// notices (and the search then runs as a demonstration move).
void ShowSearchPanel();

// Asked whether the search should stop, it runs when a click is latched
// or, while no computer player moves, a key is waiting: "Stop", "Demostop", "Statistik" and the
// right click that ends a demonstration. Sets Abort when it has finished
// the move itself.
void CheckInterrupt();

// At the start of every pass: a demonstration whose bag ran empty (or that
// was stuck) begins a new game on the spot.
void RestartDemonstrationGame();

// The "Demo" button: the game saved to the swap file, the computer playing
// on for the human player until stopped, the game restored.
void RunDemonstration();

// The players' game when the window is closed: during a demonstration the
// one in its swap file, read back into Game (the file is deleted); else
// Game with the tiles of the turn in progress back on the rack, or with the
// next player to move once the turn is over. False when the demonstration's
// swap file is lost: Game is then not the players'. Used by the main loop.
bool TakeBackPlayersGame();

// The swap file's name, and its fallback place from the environment (the
// last COMSPEC, TEMP or TMP string decides); empty when there is none.
constexpr std::string_view kSwapName = "lexikulo.$$$";
std::string FindSwapPath();

// Set by CheckInterrupt when the interruption has finished the move; the
// search then returns at once. Cleared at the start of every pass.
extern bool Abort;

// The control's hooks of the view seam: the three thinking bars by colour
// (14 lines searched, 2 candidates, 1 move value; a bar is drawn at most
// 200 pixels high, and afresh, frame included, once marked for redraw),
// the candidates' progress on the green bar, the panel during the search,
// the interruption, the demonstration's restart and exchanges, the panel
// at the end of a move.
void AddSearchControl(TView& view);

}  // namespace lexikulo

// The control around the move search: the three thinking bars, the side
// panel while the computer thinks, the interruption check, the end of a
// computer move, and the demonstration with its swap file.
// Used by the move search, the scoring (the move-value bar), the pattern
// search's progress and the human turn.
#pragma once

#include <string>

namespace lexikulo {

// The thinking bars by colour: 14 lines searched, 2 candidates, 1 move
// value. DrawBar sets a bar to `value` pixels (at most 200); a bar marked
// for redraw is drawn afresh, frame included, at its next DrawBar.
void DrawBar(int colour, int value);
void MarkBarForRedraw(int colour);
void ResetBars();  // all three marked for redraw

// The green bar of the candidates collected so far; the move search hands
// it to the pattern search as its progress hook (SetCandidateProgress).
void DrawCandidateProgress(int n);
void ShowSearchPanel();
void CheckInterrupt();
void FinishComputerMove();
void RestartDemonstrationGame();

// The "Demo" button: the game saved to the swap file, the computer playing
// on for the human player until stopped, the game restored.
void RunDemonstration();

// The swap file's fallback place from the environment; empty when none.
std::string FindSwapPath();

}  // namespace lexikulo

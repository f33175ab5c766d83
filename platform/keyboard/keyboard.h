// The BIOS keyboard as the programs see it: a buffer of keystrokes in code
// page 437. An extended key (arrows and the like) delivers 0 and then its
// scan code. In graphics mode keys come from the window (or the headless
// script); in text mode from the terminal (or the script).
// Used by the game (documentation pager, player entry, saved-game names,
// interruption of the computer's search).
#pragma once

namespace keyboard {

bool KeyPressed();     // a keystroke is waiting (counts as an input poll)
unsigned char ReadKey();  // waits for the next keystroke and takes it
void FlushKeyboard();  // discards every keystroke waiting in the buffer

}  // namespace keyboard

// The game's sound effects: short tones on the speaker, each played only
// while MusicOn is set. Used by the message boxes, the tile marks, the
// scoring, the human turn and the saved-game dialog.
#pragma once

namespace lexikulo {

void MessageBeep();           // a plain message box: 100 Hz for 50 ms
void MarkClick(unsigned hz);  // one tile mark: 5 ms, then a 100 ms pause
void Fanfare();               // a move worth more than 50 points
void TileClick();             // a tile that cannot go where it was dropped: 1000 Hz, 10 ms
void ListWarning();           // the saved-game list asks for files to be deleted

}  // namespace lexikulo

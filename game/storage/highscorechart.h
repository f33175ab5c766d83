// The high-score screens: after a game its results are entered into the
// table "lexikulo.hsc" (highscores.h) and written back; during one the
// table is shown as a bar chart.
// Used by the main loop (after each game) and the bottom menu's
// "Bestwerte" panel.
#pragma once

namespace lexikulo {

// After a game (GameOver set) enters the players' results and writes the
// table back; during one shows it as a bar chart until a click. On the first
// run it only creates the file.
void HighScores();

}  // namespace lexikulo

// The evaluation screen ("Wertung"): the score chart, the words and the
// letters left, with the buttons to go back to the game, start a new one or
// end. Used by the main loop and by the statistics panel during a game.
#pragma once

namespace lexikulo {

void ShowEvaluation();
void ShowScoreChart();    // page "Wertung"
void ShowWordsAndRest();  // page "Wörter"

}  // namespace lexikulo

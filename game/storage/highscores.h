// The high-score table "lexikulo.hsc": recording after a game, the bar chart
// during one. Also the presence test of the game's files.
// Used by the main loop, the bottom menu and the colour file.
#pragma once

#include <string_view>

namespace lexikulo {

void HighScores();
void InsertHighScore(int player);

// A file counts as present when it can be opened for reading and writing.
bool FileExists(std::string_view name);

}  // namespace lexikulo

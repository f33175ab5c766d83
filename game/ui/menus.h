// The menu bars that open over the legend strips, the panel screens they
// run in the left half of the screen, and the level dialog.
// Used by the turn sequence and the human turn (the statistics panel).
#pragma once

namespace lexikulo {

void TopMenu(int x);
void BottomMenu(int x);

// The screens that OpenPanel runs.
enum TPanelCommand : int {
  kRulesPanel = 2,
  kStatisticsPanel = 3,
  kPlayersPanel = 4,
  kHighScoresPanel = 5,
  kCreditsPanel = 6,
  kSavedGamesPanel = 7,
};
void OpenPanel(int command);

void LevelDialog();

}  // namespace lexikulo

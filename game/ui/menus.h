// The menu bars that open over the legend strips while a human player's turn
// waits, the panel screens they run in the left half of the screen, and the
// level dialog that sets the computer player's strength.
// Used by the turn sequence (the bars), the human turn and the computer
// player's control (the statistics panel).
#pragma once

namespace lexikulo {

// Which strip the pointer at (x, y) opens: the top one for x < 400 and
// y < 28, the bottom one for x < 400 and y > 448. Used by OpenMenuOnStrip.
enum class TMenuStrip { kNone, kTop, kBottom };
TMenuStrip MenuStripAt(int x, int y);

// Opens the bar of the strip under the pointer at (x, y) and returns when
// it has closed again; false when (x, y) is on neither strip. Used by the
// turn sequence while it waits for a human player's click.
bool OpenMenuOnStrip(int x, int y);

// The top bar ("  Farben   ", "Spielstand ", "  Regeln   ", "Mitarbeiter")
// and the bottom bar (players, "Bestwerte", sound switch, "Niveau"), opened
// with the pointer at x; each stays while the pointer stays over it and
// gives way to the legend when it leaves. Used by OpenMenuOnStrip.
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
// Runs a full-height screen in the left panel, with the drawing and the
// pointer confined to it, then redraws the board square by square in random
// order. Used by the menu bars and the "Statistik" button.
void OpenPanel(int command);

// The two sliders "Komplexität" and "Suchtiefe" over the lower right quarter
// of the board; a right click closes it. Used by the bottom bar.
void LevelDialog();

}  // namespace lexikulo

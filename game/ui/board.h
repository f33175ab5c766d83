// The pieces of the board screen: squares with their tiles and marks, the
// rack on the right, the legend strips with the board's frame, and the
// panel's fixed buttons and lines that several screens redraw.
// Used by the board set-up, the turn sequence, the scoring, the computer
// player and every screen that returns to the board.
#pragma once

#include <cstdint>
#include <string>

namespace lexikulo {

// Looks up the premium kind of square (column, row) into `kind` and, with
// `draw`, paints the square in that colour with its tile. A square on the
// frame (column or row 0) redraws the legend strips instead.
void DrawSquare(int column, int row, bool draw, std::uint8_t& kind);
void DrawSquare(int column, int row);  // draws, ignoring the kind

// Marks a committed tile (three dots and its value), with a click for each
// mark when `clicks` and MusicOn; nothing for a square without one.
void DrawTileMarks(int column, int row, bool clicks);

// Shows the tile just drawn into rack slot `slot`, with "CALCULAT" on the
// "WEITER" button meanwhile (the refill's SlotRefilled).
void ShowRefilledSlot(int slot);

// A tile the move search takes from rack slot `slot` onto square (column,
// row): in white for a trial, with the trial's narrower clearing of the
// slot; as laid tiles look for the move it plays (TileShown).
void ShowSearchTile(int column, int row, int slot, bool trial);

// The premium legend above and below the board, and the board's frame.
void DrawLegend();

// Slot `slot`'s tile and its value, as the rack shows them during play.
void DrawRackTile(int slot);

// "Niveau " and the level, at the bottom right.
void DrawLevelLine(int level);

// The current player's name on the green button at the bottom right.
void DrawPlayerButton();

// "Statistik", "Stop", "Hilfe" and "Demo" in yellow, as the board set-up
// draws them, and the maker's monogram.
void DrawSidePanel();

// Every square drawn with its marks (no clicks), column by column, or in
// random order with the generator re-seeded from the clock before each.
void RedrawBoard();
void RedrawBoardInRandomOrder();

// Seeds the game's generator from the time of day.
void SeedRandomFromClock();

// The decimal text of a number.
std::string Decimal(long value);

// numerator / denominator (denominator > 0) rounded to the nearest integer,
// halves to the even one. Used by the level dialog's sliders and by the
// on-screen keys of the player entry and the saved games' panel.
long RoundHalfEven(long numerator, long denominator);

}  // namespace lexikulo

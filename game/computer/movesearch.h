// The move search: every line of the board asked for its candidates, each
// tried on the live board and scored quietly, the best one played (or a
// tile exchanged). It also serves the paid hint and the demonstration.
// Used by the turn sequence, the human turn and the demonstration.
#pragma once

#include <string_view>

namespace lexikulo {

// Makes the whole move of the player whose turn it is: for a computer
// player (ComputerMoving), the paid hint (HintMode) or a demonstration move.
// Ends with FinishComputerMove, unless the interruption has finished it.
void ComputerMove();

// The position (1 to 7) of the first letter of the highest value in the
// rack letters, "&" marks left out; 0 when there is none. Used for the
// exchange when no move is found, and by ChooseExchangeTile.
int MostValuableTile(std::string_view RackLetters);

// The tile that the exchange before a second pass gives back: the first
// letter that occurs most often when it occurs three times, or twice and is
// no vowel; else the most valuable tile. "&" marks the letters of the move
// already found, which are kept.
int ChooseExchangeTile(std::string_view RackLetters);

}  // namespace lexikulo

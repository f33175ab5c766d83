// The bag and the shared rack: drawing tiles, returning them, the snapshot
// of the rack after each commit, and the start of a new game's state.
// Used by the board screen, the turn sequence, the human turn, the computer
// player and the saved games.
#pragma once

#include <cstdint>

namespace lexikulo {

// Fills rack slot `slot` (1 to 7) with a random tile from the bag, or sets
// BagEmpty and leaves the slot as it is when the bag is empty.
void DrawTile(int slot);

// Puts tile n back into the bag.
void ReturnTileToBag(int n);

// Number of tiles in the bag.
int TilesInBag();

// Copies RackFilled and Rack to SavedRackFilled and SavedRack, and back.
void SaveRackSnapshot();
void RestoreRackSnapshot();

// Starts a new game's state: the generator seeded with `seed`, the working
// variables and settings reset, an empty board and word log, all tiles in
// the bag, the scores of the players zeroed, player 1 to move. The rack is
// dealt afterwards, when the screen is drawn.
void NewGameState(std::uint32_t seed);

}  // namespace lexikulo

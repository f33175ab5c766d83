// The bag and the shared rack: drawing tiles, returning them, refilling and
// exchanging, the snapshot of the rack after each commit; the bookkeeping
// of a turn that every kind of player shares (the commit of the laid
// tiles, the turn passed on, a loaded game's turn); and the start of a new
// game's state. What is to be shown goes through the view seam (view.h).
// Used by the board screen, the turn sequence, the human turn, the computer
// player, the saved games and the engine tool.
#pragma once

#include <cstdint>

namespace lexikulo {

// Fills rack slot `slot` (1 to 7) with a random tile from the bag, or sets
// BagEmpty and leaves the slot as it is when the bag is empty.
void DrawTile(int slot);

// Fills rack slot `slot` from the bag and shows it (SlotRefilled); with the
// bag empty it only sets BagEmpty and shows nothing.
void RefillRackSlot(int slot);

// Every empty slot refilled, unless the bag was already found empty.
void RefillRack();

// One tile of the rack for a random one from the bag, once a turn: nothing
// when the exchange is used up, the slot is empty or the bag is. The tile
// goes back only after the draw, so that it cannot come straight back.
// Used by the human player's right click and by the move search.
void ExchangeRackTile(int slot);

// Puts tile n back into the bag.
void ReturnTileToBag(int n);

// Number of tiles in the bag; whether any rack slot holds a tile.
int TilesInBag();
bool AnyRackTile();

// Copies RackFilled and Rack to SavedRackFilled and SavedRack, and back.
void SaveRackSnapshot();
void RestoreRackSnapshot();

// The tiles laid this turn become committed squares (each shown with
// TileCommitted); the laid lists are emptied, LaidCount is left.
void CommitLaidTiles();

// The next player's turn, with a fresh exchange.
void PassTurn();

// The working variables at the start of a turn in a game just loaded.
void StartLoadedTurn();

// Starts a new game's state: the generator seeded with `seed`, the working
// variables and settings reset, an empty board and word log, all tiles in
// the bag, the scores of the players zeroed, player 1 to move. The rack is
// dealt afterwards, when the screen is drawn.
void NewGameState(std::uint32_t seed);

}  // namespace lexikulo

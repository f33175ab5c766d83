// The board screen's layout that several screens share: the "WEITER"
// button, the rows of the rack's slots, and the one way every screen fills
// an area. Square (x, y) is the 28 x 28 cell at (28x, 28y).
// Used by the board's pieces, the turn sequence, the human turn, the search
// control, the evaluation, the saved games' panel and the credits.
#pragma once

namespace lexikulo {

// A rectangle of the screen, both corners included.
struct TRect {
  int x1, y1, x2, y2;
};

// "WEITER" at the foot of the panel; "CALCULAT" stands there while a tile
// is drawn from the bag.
constexpr TRect kWeiterButton = {500, 400, 580, 420};

// Rack slot s (1 to 7) shows its tile at (500, RackSlotY(s)) to (520,
// RackSlotY(s) + 22) and the tile's value at (530, RackSlotY(s) - 5); the
// slots are 30 pixels apart, slot 1 at 180.
constexpr int kRackSlotPitch = 30;
constexpr int RackSlotY(int slot) {
  return 150 + kRackSlotPitch * slot;
}
// The slot at height y of the rack (1 to 7 on it, else outside 1 to 7).
constexpr int RackSlotAt(int y) {
  return (y - 150) / kRackSlotPitch;
}
// The rack's column as clicks on it count, from slot 1's top to the foot of
// the thinking bars beside it.
constexpr int kRackTop = RackSlotY(1), kRackBottom = 382;
constexpr TRect RackTile(int slot) {
  return {500, RackSlotY(slot), 520, RackSlotY(slot) + 22};
}
constexpr int kRackValueX = 530;
constexpr int RackValueY(int slot) {
  return RackSlotY(slot) - 5;
}
// What is cleared of slot s when its tile leaves it (dragged, or played by
// the computer), when a refill shows the new tile, and when the search
// tries the tile on the board.
constexpr TRect RackSlotArea(int slot) {
  return {497, RackSlotY(slot) - 3, 550, RackSlotY(slot) + 25};
}
constexpr TRect RackRefillArea(int slot) {
  return {497, RackSlotY(slot) - 6, 550, RackSlotY(slot) + 22};
}
constexpr TRect RackTrialArea(int slot) {
  return {499, RackSlotY(slot) - 1, 549, RackSlotY(slot) + 23};
}

// Fills the rectangle solid in `colour`; with `hidePointer` the pointer is
// hidden meanwhile (and the buttons latched when it is shown again).
void FillArea(const TRect& r, int colour = 0, bool hidePointer = false);
void FillArea(int x1, int y1, int x2, int y2, int colour = 0, bool hidePointer = false);

}  // namespace lexikulo

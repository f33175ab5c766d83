// The view seam: the one way the rules and the move search reach a screen.
// Validation, scoring, the rack rules and the search call these hooks where
// something is to be shown, asked or checked, and never draw, read the mouse
// or the keyboard themselves. The table with no hooks set is the null front
// end: nothing is shown, every question is answered "NEIN" and the search is
// never stopped; the engine tool and the rule tests run on it. The game
// installs its board screen and its search control at start-up.
// Used by the rules (state, rack, validation, scoring), the pattern search,
// the move search; filled by game/ui (drawing) and game/computer (control).
#pragma once

#include <string_view>

namespace lexikulo {

struct TView {
  // ---- Messages ----
  void (*Message)(std::string_view text) = nullptr;   // waits until it is clicked away
  bool (*Question)(std::string_view text) = nullptr;  // true for "JA"

  // ---- Board and rack ----
  void (*SquareChanged)(int x, int y) = nullptr;  // square (x, y) drawn anew with its tile
  void (*TileCommitted)(int x, int y) = nullptr;  // the marks of a committed tile, with clicks
  void (*SlotChanged)(int slot) = nullptr;        // the slot's tile drawn (back) on the rack
  void (*SlotRefilled)(int slot) = nullptr;       // a tile just drawn from the bag into the slot
  // A tile of rack slot `slot` laid on (x, y) by the search: white for a
  // trial, as laid tiles look for the move played; the slot shown empty.
  void (*TileShown)(int x, int y, int slot, bool trial) = nullptr;
  void (*Fanfare)() = nullptr;  // a move worth more than 50 points

  // ---- The thinking bars (colour 14 lines, 2 candidates, 1 move value) ----
  void (*DrawBar)(int colour, int value) = nullptr;
  void (*MarkBarForRedraw)(int colour) = nullptr;
  void (*CandidateProgress)(int n) = nullptr;  // the pattern search has stored n candidates

  // ---- The move search and the end of a computer move ----
  // Should the search stop? Asked at every point where it may be
  // interrupted; true when the interruption has finished the move itself.
  bool (*SearchShouldStop)() = nullptr;
  void (*SearchStarted)() = nullptr;       // the side panel of the search
  void (*PassStarted)() = nullptr;         // every pass: the bars start over
  void (*SecondPassStarting)() = nullptr;  // after the exchange before a second pass
  void (*HintEnded)() = nullptr;           // a hint is over (its proposal, if any, laid)
  void (*MoveCommitted)() = nullptr;       // a computer move's tiles are committed
  bool (*StopPending)() = nullptr;         // a click on "Stop" waits, not yet seen
  void (*MoveFinished)() = nullptr;        // a computer move is over, the rack refilled
};

// The hooks in use.
const TView& View();

// Installs `view`; a hook left empty does nothing (a question is answered
// "NEIN", a check answers false). ResetAllState installs the null front end.
void SetView(const TView& view);

}  // namespace lexikulo

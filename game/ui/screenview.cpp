// The drawing hooks of the view seam, onto the board screen's pieces.
#include "game/ui/screenview.h"

#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "game/ui/sound.h"

namespace lexikulo {
namespace {

void ShowMessage(std::string_view text) {
  Message(text);
}

bool Ask(std::string_view text) {
  return Question(text);
}

void DrawSquareAnew(int x, int y) {
  DrawSquare(x, y);
}

void MarkCommittedTile(int x, int y) {
  DrawTileMarks(x, y, true);
}

}  // namespace

TView ScreenView() {
  TView view;
  view.Message = ShowMessage;
  view.Question = Ask;
  view.SquareChanged = DrawSquareAnew;
  view.TileCommitted = MarkCommittedTile;
  view.SlotChanged = DrawRackTile;
  view.SlotRefilled = ShowRefilledSlot;
  view.TileShown = ShowSearchTile;
  view.Fanfare = Fanfare;
  return view;
}

}  // namespace lexikulo

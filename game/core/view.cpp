// The hook table in use, with every empty hook replaced by one that does
// nothing, so that callers never test for an empty hook.
#include "game/core/view.h"

namespace lexikulo {
namespace {

// Empty hooks of each shape: nothing shown, "NEIN", no stop.
void Nothing() {}
void NothingAt(int) {}
void NothingAt2(int, int) {}
void NothingShown(std::string_view) {}
bool No() {
  return false;
}
bool NoTo(std::string_view) {
  return false;
}
void NoTile(int, int, int, bool) {}

template <typename Hook>
void Default(Hook& hook, Hook empty) {
  if (hook == nullptr) hook = empty;
}

TView WithEmptyHooks(TView v) {
  Default(v.Message, NothingShown);
  Default(v.Question, NoTo);
  Default(v.SquareChanged, NothingAt2);
  Default(v.TileCommitted, NothingAt2);
  Default(v.SlotChanged, NothingAt);
  Default(v.SlotRefilled, NothingAt);
  Default(v.TileShown, NoTile);
  Default(v.Fanfare, Nothing);
  Default(v.DrawBar, NothingAt2);
  Default(v.MarkBarForRedraw, NothingAt);
  Default(v.CandidateProgress, NothingAt);
  Default(v.SearchShouldStop, No);
  Default(v.SearchStarted, Nothing);
  Default(v.PassStarted, Nothing);
  Default(v.SecondPassStarting, Nothing);
  Default(v.HintEnded, Nothing);
  Default(v.MoveCommitted, Nothing);
  Default(v.StopPending, No);
  Default(v.MoveFinished, Nothing);
  return v;
}

TView Current = WithEmptyHooks({});

}  // namespace

const TView& View() {
  return Current;
}

void SetView(const TView& view) {
  Current = WithEmptyHooks(view);
}

}  // namespace lexikulo

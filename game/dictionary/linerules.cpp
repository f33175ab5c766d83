// The line rules of the pattern search: where on a line a word of each
// length may go, from the line's letters and marks alone.
#include <algorithm>

#include "game/core/state.h"
#include "game/dictionary/pattern.h"

namespace lexikulo {

// Starts[L] holds the start positions at which a word of L letters covers
// square 8 (on the first move) or touches the line's letters or an anchor
// and covers no more anchors than Complexity (otherwise), has empty squares
// (or the edge) just before and after it, and covers an empty square: a
// placement whose letters fit reads anew exactly then (each empty square
// takes a rack tile).
TLineRules::TLineRules(const TLine& Line, const TLine& Marks) {
  TSquares empty = 0, anchors = 0;
  std::array<int, kBoardSize + 1> anchorsBefore{};  // anchors on the squares before q
  for (int q = 0; q < kBoardSize; ++q) {
    if (Line[q] == kEmptySquare) empty |= 1 << q;
    if (Marks[q] == kAnchorMark) anchors |= 1 << q;
    anchorsBefore[q + 1] = anchorsBefore[q] + (Marks[q] == kAnchorMark);
  }
  Filled = static_cast<TSquares>(kAllSquares & ~empty);
  const TSquares touching = Filled | anchors;
  const auto emptyAt = [empty](int q) { return q < 0 || q >= kBoardSize || (empty >> q & 1); };
  for (int L = 1; L <= kBoardSize; ++L) {
    const int from = IsFirstMove(Marks) ? std::max(0, 8 - L) : 0;
    const int to = IsFirstMove(Marks) ? std::min(7, kBoardSize - L) : kBoardSize - L;
    for (int s0 = from; s0 <= to; ++s0) {
      const auto span = static_cast<TSquares>(((1 << L) - 1) << s0);
      if (!IsFirstMove(Marks) &&
          ((span & touching) == 0 ||
           anchorsBefore[s0 + L] - anchorsBefore[s0] > Settings.Complexity)) {
        continue;
      }
      if (emptyAt(s0 - 1) && emptyAt(s0 + L) && (span & empty) != 0) Starts[L] |= 1 << s0;
    }
  }
}

// The placements of length d or more, collected from the longest down.
TStartsByLength TLineRules::ViableStarts(const TLine& Line, std::size_t RackSize) const {
  std::array<int, kBoardSize + 1> emptyBefore{};  // the empty squares before q
  for (int q = 0; q < kBoardSize; ++q) {
    emptyBefore[q + 1] = emptyBefore[q] + (Line[q] == kEmptySquare);
  }
  TStartsByLength viable{};
  TSquares placements = 0;
  for (int d = kBoardSize; d >= 1; --d) {
    placements |= Starts[d];
    for (int s0 = 0; s0 + d <= kBoardSize; ++s0) {
      const bool room = emptyBefore[s0 + d] - emptyBefore[s0] <= static_cast<int>(RackSize);
      if (room && (placements >> s0 & 1)) viable[d] |= 1 << s0;
    }
  }
  return viable;
}

}  // namespace lexikulo

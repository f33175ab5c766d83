// The line rules of the pattern search: where on a line a word of each
// length may go, from the line's letters and marks alone.
#include <algorithm>
#include <bit>
#include <cstdint>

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
  std::uint32_t empty = 0, anchors = 0;
  for (int q = 0; q < kBoardSize; ++q) {
    if (Line[q] == kEmptySquare) empty |= 1u << q;
    if (Marks[q] == kAnchorMark) anchors |= 1u << q;
  }
  Filled = static_cast<TSquares>(kAllSquares & ~empty);
  const bool first = IsFirstMove(Marks);
  const std::uint32_t touching = Filled | anchors;
  const std::uint32_t emptyBefore = empty << 1 | 1;            // or the edge
  const std::uint32_t emptyOrEdge = empty | 1u << kBoardSize;  // after the last square
  std::uint32_t touches = 0, covers = 0;  // starts whose L letters touch, cover an empty square
  for (int L = 1; L <= kBoardSize; ++L) {
    touches |= touching >> (L - 1);
    covers |= empty >> (L - 1);
    const int from = first ? std::max(0, 8 - L) : 0;
    const int to = first ? std::min(7, kBoardSize - L) : kBoardSize - L;
    std::uint32_t starts = ((2u << to) - 1) & ~((1u << from) - 1);
    starts &= emptyBefore & emptyOrEdge >> L & covers & (first ? ~0u : touches);
    for (std::uint32_t left = first ? 0 : starts; left != 0; left &= left - 1) {
      const int s0 = std::countr_zero(left);
      if (std::popcount(anchors >> s0 & ((1u << L) - 1)) > Settings.Complexity) {
        starts &= ~(1u << s0);
      }
    }
    Starts[L] = static_cast<TSquares>(starts);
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

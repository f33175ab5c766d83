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
  const int complexity = Settings.Complexity;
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
      if (std::popcount(anchors >> s0 & ((1u << L) - 1)) > complexity) {
        starts &= ~(1u << s0);
      }
    }
    Starts[L] = static_cast<TSquares>(starts);
  }
}

// Each start's room, the longest stretch from it with no more empty
// squares than the rack has tiles, is where the empty square after the
// rack's last lies; the placements of length d or more are collected from
// the longest down, beside the starts with room for d.
TStartsByLength TLineRules::ViableStarts(std::size_t RackSize) const {
  const std::uint32_t empty = kAllSquares & ~Filled;
  std::array<TSquares, kBoardSize + 1> byRoom{};  // per room: the starts with just that
  for (int s0 = 0; s0 < kBoardSize; ++s0) {
    std::uint32_t beyond = empty >> s0;  // the empty squares from s0 on, s0 at bit 0
    for (std::size_t k = 0; k < RackSize && beyond != 0; ++k) beyond &= beyond - 1;
    const int room =
        beyond != 0 ? std::min(std::countr_zero(beyond), kBoardSize - s0) : kBoardSize - s0;
    byRoom[room] |= static_cast<TSquares>(1 << s0);
  }
  TStartsByLength viable{};
  TSquares placements = 0, roomy = 0;
  for (int d = kBoardSize; d >= 1; --d) {
    placements |= Starts[d];
    roomy |= byRoom[d];
    viable[d] = placements & roomy;
  }
  return viable;
}

}  // namespace lexikulo

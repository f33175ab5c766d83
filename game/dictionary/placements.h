// Inside the dictionary library only: what the pattern search's dictionary
// walk (walk.cpp) shares with the trial of a word on a line (pattern.cpp):
// letters by count and the trial of a word at given starts. The trial is
// forced inline, so that the walk, which tries every word it meets, pays
// no call for it, and so that each file builds its own copy.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "game/core/state.h"
#include "game/core/view.h"
#include "game/dictionary/pattern.h"

namespace lexikulo::internal {

// Counts by letter byte.
using TLetterCounts = std::array<int, 256>;

inline unsigned char Byte(char c) {
  return static_cast<unsigned char>(c);
}

// The rack's letters by count, so that a word's letters are taken out of
// them by index, with no copy of the rack searched for each one.
TLetterCounts CountsOf(std::string_view Rack);

// The letters of the rack and those on the line, by count.
TLetterCounts LineAndRackLetters(const TLine& Line, std::string_view Rack);

// Outside the hint and the first move, SearchDepth limits the candidates.
inline bool DepthLimits(const TLine& Marks) {
  return !Work.HintMode && !IsFirstMove(Marks);
}

inline bool OverLimit(const TLine& Marks, int count) {
  return count > kMaxCandidates || (DepthLimits(Marks) && count > Settings.SearchDepth);
}

// Every letter of the word is on its square already or comes from the rack,
// whose counts it leaves as they were.
[[gnu::always_inline]] inline bool LettersFit(std::string_view Word, const TLine& Line,
                                              TLetterCounts& rack, int s) {
  const char* squares = Line.data() + (s - 1);
  std::size_t k = 0;
  for (; k < Word.size(); ++k) {
    if (squares[k] != kEmptySquare) {
      if (squares[k] != Word[k]) break;
    } else if (rack[Byte(Word[k])]-- == 0) {
      ++rack[Byte(Word[k])];
      break;
    }
  }
  const bool fits = k == Word.size();
  while (k-- > 0) {
    if (squares[k] == kEmptySquare) ++rack[Byte(Word[k])];
  }
  return fits;
}

// Whether the rack holds all of a word's letters. The walk knows it, and
// its starts agree with the line's letters already; TryWord asks.
enum class TRackHolds { kNotAsked, kNo, kYes };

// TryWord at the start positions `starts` (all of which meet the rules),
// with the rack's counts `rack`, which it leaves as they were. Wherever the
// word covers only empty squares, its letters fit exactly when the rack
// holds them all, which is asked once. At starts that agree with the
// line's letters, a word the rack holds fits wherever it lies.
[[gnu::always_inline]] inline void TryPlacements(const TLineRules& rules, const TLine& Marks,
                                                 std::string_view Word, const TLine& Line,
                                                 TLetterCounts& rack, std::uint8_t& CandidateCount,
                                                 TSquares starts, TRackHolds holds) {
  if (CandidateCount >= kMaxCandidates ||
      (DepthLimits(Marks) && CandidateCount > Settings.SearchDepth)) {
    return;
  }
  const auto span = static_cast<TSquares>((1u << Word.size()) - 1);
  const bool agreed = holds != TRackHolds::kNotAsked;
  for (; starts != 0; starts &= starts - 1) {
    const int s = std::countr_zero(starts) + 1;
    if ((rules.Filled >> (s - 1) & span) == 0) {
      if (holds == TRackHolds::kNotAsked) {
        holds = LettersFit(Word, Line, rack, s) ? TRackHolds::kYes : TRackHolds::kNo;
      }
      if (holds == TRackHolds::kNo) continue;
    } else if (!(agreed && holds == TRackHolds::kYes) && !LettersFit(Word, Line, rack, s)) {
      continue;
    }
    TLine candidate = Line;
    std::copy(Word.begin(), Word.end(), candidate.begin() + s - 1);
    View().CandidateProgress(CandidateCount);  // "how far am I?"
    if (OverLimit(Marks, CandidateCount + 1)) return;
    ++CandidateCount;
    Candidates[CandidateCount] = candidate;
  }
}

}  // namespace lexikulo::internal

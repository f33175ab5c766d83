// The pattern search: for one board line (a row or a column) and the rack,
// every placement of a dictionary or user-list word that the line's letters
// and the rack's letters allow, collected into the candidate table and
// handed out one by one, the last one found first. The computer player's
// move search, its paid hint and the demonstration use it.
//
// Strength settings read: Settings.SearchDepth (candidates per line) and
// Settings.Complexity (anchors a word may cover); Work.HintMode and the
// first move ("8" at square 8 of the marks) lift the limit to 200 and count
// Complexity as 15.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/core/state.h"

namespace lexikulo {

// A line of 15 squares, square k at [k - 1]: a letter, or a space for an
// empty square. As marks: "&" on an anchor (an empty square beside a letter
// across the line), "8" on square 8 for the first move, a space elsewhere.
using TLine = std::array<char, kBoardSize>;

constexpr int kMaxCandidates = 200;
constexpr char kAnchorMark = '&';
constexpr char kCentreMark = '8';

// The candidate lines of the current line, entries 1 to CandidateCount
// (entry 0 unused): the line with one word written into it.
extern std::array<TLine, kMaxCandidates + 1> Candidates;

// Hands out the next candidate of the line into Marks and counts it off;
// when CandidateCount is 0, first collects the line's candidates. 0: none
// (Marks then means nothing), 1: this was the last, 2: more follow. Used by
// the move search; the caller sets CandidateCount to 0 for a new line.
int NextCandidate(const TLine& Line, std::string_view Rack, TLine& Marks,
                  std::uint8_t& CandidateCount);

// The dictionary walk: offers every word spellable from the rack and the
// line's letters to TryWord, in file order, until the limit is reached.
void CollectCandidates(const TLine& Line, const TLine& Marks, std::string_view Rack,
                       std::uint8_t& CandidateCount);

// Tries every position of Word on the line and stores the valid placements
// as candidates (each using a rack tile, touching the line's letters or an
// anchor, covering no more anchors than Complexity, with empty ends). The
// view's CandidateProgress ("how far am I?") hears the count before each.
void TryWord(const TLine& Marks, std::string_view Word, const TLine& Line, std::string_view Rack,
             std::uint8_t& CandidateCount);

// A set of squares or start positions of a line: bit k - 1 for square k.
using TSquares = std::uint16_t;
constexpr TSquares kAllSquares = (1 << kBoardSize) - 1;
// A set of starts for each length 1 to 15 (entry 0 unused).
using TStartsByLength = std::array<TSquares, kBoardSize + 1>;

// Whether the marks are those of the first move (no letter on the board).
inline bool IsFirstMove(const TLine& Marks) {
  return Marks[7] == kCentreMark;
}

// What TryWord asks of a placement apart from its letters, for every word
// length at once: worked out once for all the words tried on one line
// (linerules.cpp). Complexity is read when they are made.
struct TLineRules {
  TLineRules(const TLine& Line, const TLine& Marks);

  // Per length d: the starts from which d letters cover no more empty
  // squares than RackSize tiles fill, and some length of d or more is a
  // placement.
  TStartsByLength ViableStarts(std::size_t RackSize) const;

  // Per length L: the starts at which L letters meet the rules.
  TStartsByLength Starts{};
  TSquares Filled = 0;  // the squares that hold a letter
};

// TryWord with the rules of its line and marks made once. Used by the scan
// of the user word list and by the tests' check of the pattern search,
// which try many words on one line.
void TryWord(const TLineRules& Rules, const TLine& Marks, std::string_view Word, const TLine& Line,
             std::string_view Rack, std::uint8_t& CandidateCount);

// Whether a collection has as many candidates as it may: 200, or
// SearchDepth outside the hint and the first move.
bool CandidateLimitReached(const TLine& Marks, std::uint8_t CandidateCount);

}  // namespace lexikulo

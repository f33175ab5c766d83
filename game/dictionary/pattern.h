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

// What TryWord asks of a placement apart from its letters, for every word
// length at once: worked out once for all the words tried on one line.
// Complexity is read when they are made.
struct TLineRules {
  TLineRules(const TLine& Line, const TLine& Marks);

  // Per length L: bit s - 1 for each start s at which L letters meet the
  // rules (see pattern.cpp).
  std::array<std::uint16_t, kBoardSize + 1> Starts{};
  std::uint16_t Filled = 0;  // bit k - 1 for each square k that holds a letter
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

// The pattern search: the candidate limit, the trial of one word on a line,
// the scan of the user word list and the hand-out of the candidates. The
// dictionary walk that offers the words is in walk.cpp.
#include "game/dictionary/pattern.h"

#include <algorithm>

#include "game/dictionary/placements.h"
#include "game/dictionary/userlist.h"

namespace lexikulo {

std::array<TLine, kMaxCandidates + 1> Candidates;

namespace {

void ResetCandidates() {
  Candidates = {};
}
[[maybe_unused]] const bool kCandidatesReset = (AddStateReset(ResetCandidates), true);

using internal::Byte;
using internal::DepthLimits;
using internal::TLetterCounts;
using internal::TRackHolds;

TSquares StartsFor(const TLineRules& rules, std::string_view Word) {
  return Word.empty() || Word.size() > kBoardSize ? 0 : rules.Starts[Word.size()];
}

}  // namespace

namespace internal {

TLetterCounts CountsOf(std::string_view Rack) {
  TLetterCounts counts{};
  for (char c : Rack) ++counts[Byte(c)];
  return counts;
}

TLetterCounts LineAndRackLetters(const TLine& Line, std::string_view Rack) {
  TLetterCounts counts = CountsOf(Rack);
  for (char c : Line) {
    if (c != kEmptySquare) ++counts[Byte(c)];
  }
  return counts;
}

}  // namespace internal

namespace {

using internal::LineAndRackLetters;

// A user word qualifies when its letters (the first 15 of them) can be
// taken one by one from the line's and the rack's letters.
bool Qualifies(std::string_view word, TLetterCounts letters) {
  if (word.empty()) return false;
  for (char c : word.substr(0, kBoardSize)) {
    if (letters[Byte(c)]-- == 0) return false;
  }
  return true;
}

void ScanUserWords(const TLine& Line, std::string_view Rack, const TLine& Marks,
                   std::uint8_t& CandidateCount) {
  const TLetterCounts letters = LineAndRackLetters(Line, Rack);
  const TLineRules rules(Line, Marks);
  ScanUserList([&](std::string_view word) {
    if (Qualifies(word, letters)) TryWord(rules, Marks, word, Line, Rack, CandidateCount);
    return !CandidateLimitReached(Marks, CandidateCount);
  });
}

// The first move and the hint search with every cross word allowed.
void Collect(const TLine& Line, std::string_view Rack, const TLine& Marks,
             std::uint8_t& CandidateCount) {
  const std::uint8_t complexity = Settings.Complexity;
  const bool boost = !DepthLimits(Marks);
  if (boost) Settings.Complexity = 15;
  CollectCandidates(Line, Marks, Rack, CandidateCount);
  if (Work.UserListExists && !CandidateLimitReached(Marks, CandidateCount)) {
    ScanUserWords(Line, Rack, Marks, CandidateCount);
  }
  if (boost) Settings.Complexity = complexity;
}

}  // namespace

bool CandidateLimitReached(const TLine& Marks, std::uint8_t CandidateCount) {
  return CandidateCount >= kMaxCandidates ||
         (DepthLimits(Marks) && CandidateCount >= Settings.SearchDepth);
}

// The placements of one word, in increasing start position. On the first
// move only those covering square 8; a word longer than 15 letters has none.
void TryWord(const TLine& Marks, std::string_view Word, const TLine& Line, std::string_view Rack,
             std::uint8_t& CandidateCount) {
  TryWord(TLineRules(Line, Marks), Marks, Word, Line, Rack, CandidateCount);
}

void TryWord(const TLineRules& Rules, const TLine& Marks, std::string_view Word, const TLine& Line,
             std::string_view Rack, std::uint8_t& CandidateCount) {
  TLetterCounts rack = internal::CountsOf(Rack);
  internal::TryPlacements(Rules, Marks, Word, Line, rack, CandidateCount, StartsFor(Rules, Word),
                          TRackHolds::kNotAsked);
}

int NextCandidate(const TLine& Line, std::string_view Rack, TLine& Marks,
                  std::uint8_t& CandidateCount) {
  CandidateCount = std::min<std::uint8_t>(CandidateCount, kMaxCandidates);
  if (CandidateCount == 0) Collect(Line, Rack, Marks, CandidateCount);
  if (CandidateCount == 0) return 0;
  Marks = Candidates[CandidateCount];
  const int result = CandidateCount == 1 ? 1 : 2;
  --CandidateCount;
  return result;
}

}  // namespace lexikulo

// Whether the three readers of the dictionary (DictFile) give the same
// words: the listing, the word lookup and the pattern search. Used by the
// check's tests and the reader's fuzz harness on files the check accepts;
// the harness also collects candidates on the same lines.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "game/dictionary/pattern.h"

namespace dicttest {

// A line, its marks and a rack to try the pattern search on, with the
// complexity (the anchors a word may cover).
struct TLineCase {
  const char* Line;
  const char* Marks;
  const char* Rack;
  int Complexity = 2;
};
extern const std::array<TLineCase, 3> kLineCases;

// What CollectCandidates collects on `c`, from fresh settings (search depth
// 200, the case's complexity). The settings stay so.
std::vector<lexikulo::TLine> CollectOn(const TLineCase& c);

// Empty when the pattern search collects on each of `cases` exactly what
// TryWord makes of the words of `listed` (the dictionary's listing) that
// are spellable there, in listing order; otherwise the line that differs.
std::string PatternDisagreement(std::span<const TLineCase> cases,
                                const std::vector<std::string>& listed);

// Empty when they agree; otherwise what differs. The listing must be
// complete and hold each word once; the lookup must find every listed
// word and nothing one letter away from one that is not listed; the
// pattern search must collect on kLineCases exactly what TryWord makes of
// the listed words spellable there, in listing order.
std::string Disagreement();

}  // namespace dicttest

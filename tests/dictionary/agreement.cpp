// The agreement of the dictionary's readers.
#include "tests/dictionary/agreement.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <vector>

#include "game/core/state.h"
#include "game/dictionary/dictionary.h"
#include "game/dictionary/pattern.h"

namespace dicttest {
namespace {

using namespace lexikulo;

std::string LookupDisagreement(const std::vector<std::string>& listed) {
  const std::set<std::string> words(listed.begin(), listed.end());
  // The set drops repeats, so a smaller size means that the listing gave some word twice.
  if (words.size() != listed.size()) return "a word is listed twice";
  auto differs = [&](const std::string& word) { return IsWord(word) != (words.count(word) != 0); };
  for (int i = 0; i < kLetterCount; ++i) {
    if (differs(std::string(1, LetterOf(i)))) return "the lookup differs on a letter";
  }
  for (const std::string& word : listed) {
    if (!IsWord(word)) return "listed but not found: " + word;
    // Probes the word without its last letter: HAUSE leads to HAUS, which must be found exactly
    // when it is listed.
    if (differs(word.substr(0, word.size() - 1))) return "the lookup differs below " + word;
    for (int i = 0; i < kLetterCount; ++i) {
      // Tries each letter in place of the last one and also behind the word, so NE leads to NA and
      // NEA among others.
      std::string changed = word;
      changed.back() = LetterOf(i);
      if (differs(changed) || differs(word + LetterOf(i))) {
        return "the lookup differs beside " + word;
      }
    }
  }
  return {};
}

using TLetters = std::array<int, 256>;

// Adds up the letters of the rack and those already on the line. The cast keeps letters above 127,
// such as "\x9a", from becoming negative indices.
TLetters LettersOf(const TLine& line, std::string_view rack) {
  TLetters letters{};
  for (char c : rack) ++letters[static_cast<unsigned char>(c)];
  for (char c : line) {
    if (c != kEmptySquare) ++letters[static_cast<unsigned char>(c)];
  }
  return letters;
}

// Whether the word can be spelled from `letters`, which it leaves as they were.
bool Spellable(std::string_view word, TLetters& letters) {
  // Takes letters until one is lacking, then puts back just those taken. With one N and one E, NEN
  // stops at `used` 2, both go back and the answer is false.
  std::size_t used = 0;
  while (used < word.size() && letters[static_cast<unsigned char>(word[used])] > 0) {
    --letters[static_cast<unsigned char>(word[used++])];
  }
  for (std::size_t k = 0; k < used; ++k) ++letters[static_cast<unsigned char>(word[k])];
  return used == word.size();
}

// Copies kBoardSize characters without looking for a terminator, so the text must be at least that
// long.
TLine AsLine(const char* text) {
  TLine line;
  std::copy_n(text, kBoardSize, line.begin());
  return line;
}

// The collected lines start at index 1 of the shared Candidates, so slot 0 is left out.
std::vector<TLine> Collected(std::uint8_t count) {
  return {Candidates.begin() + 1, Candidates.begin() + 1 + count};
}

}  // namespace

std::string PatternDisagreement(std::span<const TLineCase> cases,
                                const std::vector<std::string>& listed) {
  for (const TLineCase& c : cases) {
    // This copy must be taken first, since the TryWord loop below fills Candidates again from the
    // start. CollectOn also leaves behind the settings under which the loop runs.
    const std::vector<TLine> walked = CollectOn(c);
    const TLine line = AsLine(c.Line), marks = AsLine(c.Marks);
    const TLineRules rules(line, marks);
    std::uint8_t count = 0;
    TLetters letters = LettersOf(line, c.Rack);
    for (const std::string& word : listed) {
      // A cheap filter by length and letters; whether and where the word fits is left to TryWord.
      if (word.size() > kBoardSize || !Spellable(word, letters)) continue;
      TryWord(rules, marks, word, line, c.Rack, count);
      // The limit cuts the collection short, so which words get in depends on their order in the
      // listing.
      if (CandidateLimitReached(marks, count)) break;
    }
    if (walked != Collected(count)) return std::string("the pattern search differs on ") + c.Line;
  }
  return {};
}

// "\x9a" is "Ü", the letter that damaged codes read as.
const std::array<TLineCase, 3> kLineCases = {{
    {"               ", "       8       ", "EENRST\x9a"},
    {"  E    \x9a    N  ", " &&  &    &    ", "\x9a\x9aNEAS"},
    {"HAUS  E  N  R  ", "    &   &      ", "EEINNRST"},
}};

// Only what the collection reads is set afresh: the fuzz harness collects
// in both readings of every input, and a whole reset of the game's state
// each time cost more than many a collection.
std::vector<TLine> CollectOn(const TLineCase& c) {
  Settings = TSettings{};
  // HintMode lies in Work, which the fresh TSettings above does not touch.
  Work.HintMode = false;
  Settings.SearchDepth = 200;
  Settings.Complexity = static_cast<std::uint8_t>(c.Complexity);
  std::uint8_t count = 0;
  CollectCandidates(AsLine(c.Line), AsLine(c.Marks), c.Rack, count);
  return Collected(count);
}

std::string Disagreement() {
  std::vector<std::string> listed;
  const bool whole = ForEachWord([&](std::string_view word) {
    listed.emplace_back(word);
    return true;
  });
  // The callback never asks to stop, so false means that the listing itself broke off.
  if (!whole) return "the listing stopped early";
  std::string lookup = LookupDisagreement(listed);
  // The pattern search is compared only once the lookup agrees with the listing.
  return lookup.empty() ? PatternDisagreement(kLineCases, listed) : lookup;
}

}  // namespace dicttest

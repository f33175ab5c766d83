// The game's own dictionary, opened once as the game opens it, and any
// bytes as questions to it: words to look up, changed words of its listing,
// and a board line with a rack for the pattern search. The lookup finds
// exactly the listed words, and the pattern search collects exactly what
// the placement test makes of the listed words spellable there, in listing
// order, up to the search's limit.
//
// Input: byte 0 chooses the strength (complexity, search depth, the hint),
// bytes 1 to 15 the line (a byte below 96 a letter, any other an empty
// square), 16 to 22 the rack, 23 the anchors beside the line's own; then
// 16 times three bytes pick a listed word and one more a change of it; the
// rest, cut at its 0 bytes, are words of their own.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/state.h"
#include "game/dictionary/dictionary.h"
#include "game/dictionary/pattern.h"
#include "tests/fuzz/input.h"
#include "tests/fuzz/sandbox.h"

namespace {

using namespace lexikulo;
using fuzzsupport::Require;
using fuzzsupport::TInput;

// Per letter index a bit for "the word holds it" (bits 0 to 28) and one for
// "twice or more" (bits 32 to 60). A word is spellable from letters only
// when its mask lies within theirs (the exact count decides the rest); the
// masks turn most of the listing away at one comparison a word.
std::uint64_t MaskOf(const std::array<int, kLetterCount>& counts) {
  std::uint64_t mask = 0;
  for (int i = 0; i < kLetterCount; ++i) {
    if (counts[i] >= 1) mask |= std::uint64_t{1} << i;
    if (counts[i] >= 2) mask |= std::uint64_t{1} << (32 + i);
  }
  return mask;
}

std::array<int, kLetterCount> CountsOf(std::string_view letters) {
  std::array<int, kLetterCount> counts{};
  for (char c : letters) {
    if (const int i = LetterIndex(c); i >= 0) ++counts[i];
  }
  return counts;
}

struct TListing {
  std::vector<std::string> words;    // in listing order
  std::vector<std::uint64_t> masks;  // of each word
  std::vector<std::string> sorted;   // for the lookups' answers
};

// The built dictionary, copied into the sandbox and opened there.
const TListing& Listing() {
  static const TListing listing = [] {
    std::filesystem::copy_file(LEXIKULO_DICTIONARY, fuzzsupport::Sandbox() / kDictionaryName,
                               std::filesystem::copy_options::overwrite_existing);
    Require(OpenDictionary() == TDictionaryOpen::kOpened, "the game's dictionary does not open");
    TListing l;
    Require(ForEachWord([&](std::string_view word) {
              l.words.emplace_back(word);
              l.masks.push_back(MaskOf(CountsOf(word)));
              return true;
            }),
            "the listing stops early");
    l.sorted = l.words;
    std::sort(l.sorted.begin(), l.sorted.end());
    return l;
  }();
  return listing;
}

bool Listed(const std::string& word) {
  return std::binary_search(Listing().sorted.begin(), Listing().sorted.end(), word);
}

// A byte as a square: an empty one for most bytes, so that lines look like
// the board's.
char SquareOf(std::uint8_t b) {
  return b < 96 ? LetterOf(b % kLetterCount) : kEmptySquare;
}

TLine LineOf(const std::string& bytes) {
  TLine line;
  line.fill(kEmptySquare);
  for (std::size_t k = 0; k < bytes.size() && k < line.size(); ++k) {
    line[k] = SquareOf(static_cast<std::uint8_t>(bytes[k]));
  }
  return line;
}

// The marks of a line as the move search makes them: an anchor on each
// empty square beside a letter, or the centre alone on an empty line, and
// here and there an anchor more (the letters across the line).
TLine MarksOf(const TLine& line, std::uint8_t extra) {
  TLine marks;
  marks.fill(' ');
  bool empty = true;
  for (int k = 0; k < kBoardSize; ++k) {
    empty = empty && line[k] == kEmptySquare;
    const bool beside = (k > 0 && line[k - 1] != kEmptySquare) ||
                        (k + 1 < kBoardSize && line[k + 1] != kEmptySquare);
    if (line[k] == kEmptySquare && (beside || (extra >> (k % 8) & 1))) marks[k] = kAnchorMark;
  }
  if (empty && extra % 2 == 0) {
    marks.fill(' ');
    marks[7] = kCentreMark;
  }
  return marks;
}

std::vector<TLine> Collected(std::uint8_t count) {
  return {Candidates.begin() + 1, Candidates.begin() + 1 + count};
}

// Whether each word's mask lies within `have`. The oracle's own loop over
// the whole listing is left unchecked by the sanitizers (and calls nothing,
// which they would keep from being inlined), so that it runs at the
// machine's speed.
__attribute__((no_sanitize("address", "undefined"))) void MarkWithin(const std::uint64_t* masks,
                                                                     std::size_t count,
                                                                     std::uint64_t have,
                                                                     std::uint8_t* within) {
  for (std::size_t i = 0; i < count; ++i) within[i] = (masks[i] & ~have) == 0;
}

// The words whose masks lie within `have`, in listing order.
std::vector<std::uint32_t> Within(const std::vector<std::uint64_t>& masks, std::uint64_t have) {
  static std::vector<std::uint8_t> within;
  within.resize(masks.size());
  MarkWithin(masks.data(), masks.size(), have, within.data());
  std::vector<std::uint32_t> words;
  for (const std::uint8_t *at = within.data(), *end = at + within.size();
       (at = static_cast<const std::uint8_t*>(std::memchr(at, 1, end - at))) != nullptr; ++at) {
    words.push_back(static_cast<std::uint32_t>(at - within.data()));
  }
  return words;
}

// What the pattern search must collect: the listed words spellable from
// the rack and the line's letters offered to the placement test in listing
// order, until the limit.
std::vector<TLine> Expected(const TLine& line, const TLine& marks, const std::string& rack) {
  const std::string letters = rack + std::string(line.begin(), line.end());
  const std::array<int, kLetterCount> have = CountsOf(letters);
  const TListing& listing = Listing();
  const TLineRules rules(line, marks);
  std::uint8_t count = 0;
  for (std::uint32_t i : Within(listing.masks, MaskOf(have))) {
    const std::string& word = listing.words[i];
    if (word.size() > kBoardSize) continue;
    const std::array<int, kLetterCount> need = CountsOf(word);
    bool spellable = true;
    for (int l = 0; l < kLetterCount; ++l) spellable = spellable && need[l] <= have[l];
    if (!spellable) continue;
    TryWord(rules, marks, word, line, rack, count);
    if (CandidateLimitReached(marks, count)) break;
  }
  return Collected(count);
}

void AskPatternSearch(TInput& in) {
  const std::uint8_t strength = in.Byte();
  Settings.Complexity = strength % 16;
  Settings.SearchDepth = static_cast<std::uint8_t>(1 + (strength >> 4) * 13);
  Work.HintMode = strength % 7 == 0;
  const TLine line = LineOf(in.Bytes(kBoardSize));
  std::string rack;
  for (char b : in.Bytes(kRackSlots)) rack += LetterOf(static_cast<std::uint8_t>(b) % kLetterCount);
  const TLine marks = MarksOf(line, in.Byte());
  std::uint8_t count = 0;
  CollectCandidates(line, marks, rack, count);
  const std::vector<TLine> collected = Collected(count);
  Require(collected == Expected(line, marks, rack), "the pattern search differs from the listing");
}

void AskLookups(TInput& in) {
  const TListing& listing = Listing();
  for (int pairs = 0; pairs < 16; ++pairs) {
    const std::uint32_t pick = in.Word() | std::uint32_t{in.Byte()} << 16;
    std::string word = listing.words[pick % listing.words.size()];
    const std::uint8_t change = in.Byte();
    const char letter = LetterOf(change % kLetterCount);
    switch (change >> 6) {
      case 0:
        word.back() = letter;
        break;
      case 1:
        word += letter;
        break;
      case 2:
        word.pop_back();
        break;
      default:
        word.insert(word.begin() + (change % word.size()), letter);
        break;
    }
    Require(IsWord(word) == Listed(word), "the lookup differs from the listing on a changed word");
  }
  std::string word;
  for (char b : in.Rest()) {
    if (b == 0 || word.size() > 20) {
      Require(IsWord(word) == Listed(word), "the lookup differs from the listing");
      word.clear();
    } else {
      word += LetterOf(static_cast<std::uint8_t>(b) % kLetterCount);
    }
  }
  Require(IsWord(word) == Listed(word), "the lookup differs from the listing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Listing();
  ResetAllState();
  TInput in(data, size);
  AskPatternSearch(in);
  AskLookups(in);
  return 0;
}

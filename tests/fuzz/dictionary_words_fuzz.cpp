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
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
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

// The listing's words in runs of kRun, each run with the mask bits that all
// of its words hold: a run whose shared letters are not all available is
// turned away at one comparison. The listing keeps the words of a prefix
// together, so that the words of a run mostly share their first letters.
constexpr std::size_t kRun = 16;

struct TListing {
  std::vector<std::string> words;       // in listing order
  std::vector<std::uint64_t> masks;     // of each word
  std::vector<std::uint64_t> runs;      // of each run: the bits that all its masks hold
  std::unordered_set<std::string> set;  // for the lookups' answers
};

// The built dictionary, copied into the sandbox and opened there.
const TListing& Listing() {
  static const TListing listing = [] {
    std::filesystem::copy_file(LEXIKULO_DICTIONARY, fuzzsupport::Sandbox() / kDictionaryName,
                               std::filesystem::copy_options::overwrite_existing);
    Require(OpenDictionary() == TDictionaryOpen::kOpened, "the game's dictionary does not open");
    TListing l;
    Require(ForEachWord([&](std::string_view word) {
              const std::uint64_t mask = MaskOf(CountsOf(word));
              if (l.words.size() % kRun == 0) l.runs.push_back(mask);
              l.runs.back() &= mask;
              l.words.emplace_back(word);
              l.masks.push_back(mask);
              return true;
            }),
            "the listing stops early");
    l.set = {l.words.begin(), l.words.end()};
    return l;
  }();
  return listing;
}

bool Listed(const std::string& word) {
  return Listing().set.count(word) != 0;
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

// The words whose masks lie within `have`, in listing order, into
// `within`; their number. The oracle's own loop over the whole listing is
// left unchecked by the sanitizers (and calls nothing, which they would
// keep from being inlined), so that it runs at the machine's speed.
__attribute__((no_sanitize("address", "undefined"))) std::size_t GatherWithin(
    const std::uint64_t* masks, std::size_t count, const std::uint64_t* runs, std::uint64_t have,
    std::uint32_t* within) {
  std::size_t found = 0;
  for (std::size_t first = 0; first < count; first += kRun, ++runs) {
    if ((*runs & ~have) != 0) continue;
    const std::size_t end = count - first < kRun ? count : first + kRun;
    for (std::size_t i = first; i < end; ++i) {
      within[found] = static_cast<std::uint32_t>(i);
      found += (masks[i] & ~have) == 0;
    }
  }
  return found;
}

std::vector<std::uint32_t> Within(const TListing& listing, std::uint64_t have) {
  static std::vector<std::uint32_t> within(listing.masks.size());
  const std::size_t found = GatherWithin(listing.masks.data(), listing.masks.size(),
                                         listing.runs.data(), have, within.data());
  return {within.begin(), within.begin() + static_cast<std::ptrdiff_t>(found)};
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
  for (std::uint32_t i : Within(listing, MaskOf(have))) {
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

// Any bytes as the dictionary lexikulo.bit, opened as the game opens it. A
// file that the opening accepts reads alike with all three readers: the
// listing, the lookup and the pattern search (all of them for a tree of up
// to kWholeCheck words, the lookup of the first kWholeCheck listed words
// beyond that). On any file, accepted or not, node reads, lookups and the
// pattern search's walk (and on an accepted one the listing) give the same
// answers as the game reads them (the lookup and the walk from the decoded
// tree, node reads from the flat copy) and bit by bit through a window a
// quarter of the file's size, and none of them crashes, overflows or hangs.
//
// What is asked of every file is partly the same for every input and
// partly taken from its bytes, which the fuzzing steers: node reads at
// bits 0 to 7 (each bit of the first byte; those from the bytes reach the
// others), near the end of the 32-bit range, and at positions the bytes
// give; lookups of fixed words and of words the bytes spell; the pattern
// search on one of dicttest::kLineCases, chosen by the file's size, so
// that each line is searched on files of every kind while an input pays
// for one search in each reading.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/core/state.h"
#include "game/dictionary/dictionary.h"
#include "game/dictionary/pattern.h"
#include "tests/dictionary/agreement.h"
#include "tests/fuzz/sandbox.h"

namespace {

using namespace lexikulo;
using fuzzsupport::Require;

struct TNodeRead {
  int kind;
  char letter;
  std::int32_t child, sibling;
  bool operator==(const TNodeRead&) const = default;
};

struct TAnswers {
  std::vector<TNodeRead> nodes;
  std::vector<bool> found;
  std::vector<std::string> listed;
  std::vector<TLine> candidates;
  bool operator==(const TAnswers&) const = default;
};

// The agreement of the readers is checked word by word, each word beside
// 58 of its neighbours: whole for trees of up to this many words.
constexpr std::size_t kWholeCheck = 2000;

std::vector<std::int32_t> Positions(const std::uint8_t* data, std::size_t size) {
  const std::int64_t bits = static_cast<std::int64_t>(size) * 8;
  std::vector<std::int32_t> positions;
  for (std::int32_t pos = 0; pos < 8; ++pos) positions.push_back(pos);
  for (std::size_t i = 0; i + 4 <= size && positions.size() < 72; i += 4) {
    std::uint32_t v =
        data[i] | data[i + 1] << 8 | data[i + 2] << 16 | std::uint32_t{data[i + 3]} << 24;
    positions.push_back(static_cast<std::int32_t>(v % static_cast<std::uint32_t>(bits + 64)));
  }
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  for (std::int32_t back : {0, 1, 7, 21, 22, 40, 100}) positions.push_back(max - back);
  return positions;
}

std::vector<std::string> Probes(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words = {"EN", "NEN", "N", "\x9a", "\x9a\x9a", "E\x9a", "A", "HAUS"};
  std::string word;
  for (std::size_t i = 0; i < size && words.size() < 32; ++i) {
    word += LetterOf(data[i] % kLetterCount);
    if (data[i] % 5 == 0) words.push_back(std::exchange(word, {}));
  }
  return words;
}

// The listing of a damaged file may walk kMaxWalkNodes nodes without a
// word (16 s a file through the window under the sanitizers), so only an
// accepted file, whose check bounds its walks, is listed.
TAnswers Ask(const std::vector<std::int32_t>& positions, const std::vector<std::string>& probes,
             const dicttest::TLineCase& line, bool listed) {
  TAnswers answers;
  for (std::int32_t pos : positions) {
    TNodeRead node{};
    node.kind = ReadNode(pos, node.letter, node.child, node.sibling);
    answers.nodes.push_back(node);
  }
  for (const std::string& word : probes) answers.found.push_back(IsWord(word));
  if (listed) {
    ForEachWord([&](std::string_view word) {
      answers.listed.emplace_back(word);
      return answers.listed.size() < 32;
    });
  }
  for (const std::string& word : answers.listed) answers.found.push_back(IsWord(word));
  answers.candidates = dicttest::CollectOn(line);
  return answers;
}

// The words of the tree, up to kWholeCheck + 1 of them.
std::vector<std::string> FirstWords() {
  std::vector<std::string> words;
  ForEachWord([&](std::string_view word) {
    words.emplace_back(word);
    return words.size() <= kWholeCheck;
  });
  return words;
}

void RequireAgreement() {
  const std::vector<std::string> words = FirstWords();
  if (words.size() <= kWholeCheck) {
    const std::string disagreement = dicttest::Disagreement();
    if (!disagreement.empty()) std::fprintf(stderr, "%s\n", disagreement.c_str());
    Require(disagreement.empty(), "the readers of an accepted dictionary disagree");
    return;
  }
  for (const std::string& word : words) Require(IsWord(word), "a listed word is not found");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Sandbox();
  fuzzsupport::WriteHostFile(kDictionaryName, data, size);
  const TDictionaryOpen opened = OpenDictionary();
  Require((opened == TDictionaryOpen::kMissing) == (size == 0), "a dictionary counts as missing");
  if (opened == TDictionaryOpen::kOpened) RequireAgreement();
  if (size == 0) return 0;

  const std::string path(kDictionaryName);
  const auto positions = Positions(data, size);
  const auto probes = Probes(data, size);
  const dicttest::TLineCase& line = dicttest::kLineCases[size % dicttest::kLineCases.size()];
  // An accepted file is read as the opening left it; a damaged one, which
  // the opening let go, is opened again the same way. Then the same open
  // file is read again from its start through the window.
  const bool accepted = opened == TDictionaryOpen::kOpened;
  if (!accepted) UseDictionary(TBitFile::Init(path, 0, true));
  Require(DictFile != nullptr, "a written dictionary cannot be opened");
  const TAnswers fast = Ask(positions, probes, line, accepted);
  Require(DictFile->Rewindow(static_cast<std::int32_t>(size / 4)), "no memory for the window");
  UseDictionary(std::move(DictFile), TDictionaryReads::kBitByBit);
  const TAnswers slow = Ask(positions, probes, line, accepted);
  Require(fast == slow, "the decoded tree and the window read otherwise");
  CloseDictionary();
  return 0;
}

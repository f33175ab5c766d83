// Fuzz harness of the dictionary reader: any bytes become a dictionary
// file. Node reads, lookups, the listing and the pattern search's walk must
// give the same answers through the flat copy and through a window a
// quarter of the file's size, and none of them may crash, overflow or hang.
// A file that the opening's check accepts must read alike with all three
// readers (checked for files of up to 64 KiB, as the check is exhaustive).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/core/state.h"
#include "game/dictionary/dictcheck.h"
#include "game/dictionary/dictionary.h"
#include "game/dictionary/pattern.h"
#include "platform/dos/dos.h"
#include "tests/dictionary/agreement.h"

namespace {

using namespace lexikulo;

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

// A directory of its own for the input file, removed at exit.
struct TScratch {
  std::filesystem::path dir;
  TScratch() {
    std::string name = (std::filesystem::temp_directory_path() / "lexikulo-fuzz-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) std::abort();
    dir = name;
  }
  ~TScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

std::filesystem::path ScratchFile() {
  static const TScratch scratch;
  return scratch.dir / "fuzz.bit";
}

std::vector<std::int32_t> Positions(const std::uint8_t* data, std::size_t size) {
  const std::int64_t bits = static_cast<std::int64_t>(size) * 8;
  std::vector<std::int32_t> positions;
  for (std::int32_t pos = 0; pos < 64; ++pos) positions.push_back(pos);
  for (std::size_t i = 0; i + 4 <= size && positions.size() < 192; i += 4) {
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
  for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
    word += LetterOf(data[i] % kLetterCount);
    if (data[i] % 5 == 0) words.push_back(std::exchange(word, {}));
  }
  return words;
}

void Collect(std::vector<TLine>& out) {
  for (const dicttest::TLineCase& c : dicttest::kLineCases) {
    const std::vector<TLine> collected = dicttest::CollectOn(c);
    out.insert(out.end(), collected.begin(), collected.end());
  }
}

TAnswers Ask(const std::vector<std::int32_t>& positions, const std::vector<std::string>& probes) {
  TAnswers answers;
  for (std::int32_t pos : positions) {
    TNodeRead node{};
    node.kind = ReadNode(pos, node.letter, node.child, node.sibling);
    answers.nodes.push_back(node);
  }
  for (const std::string& word : probes) answers.found.push_back(IsWord(word));
  ForEachWord([&](std::string_view word) {
    answers.listed.emplace_back(word);
    return answers.listed.size() < 100;
  });
  for (const std::string& word : answers.listed) answers.found.push_back(IsWord(word));
  Collect(answers.candidates);
  return answers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  {
    std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string path = dos::FromHostPath(ScratchFile().string()).value();
  const auto positions = Positions(data, size);
  const auto probes = Probes(data, size);

  UseDictionary(TBitFile::Init(path, 0, true));
  if (size <= 65536 && DictionaryFileIsSound({data, size}) && !dicttest::Disagreement().empty()) {
    std::abort();
  }
  const TAnswers fast = Ask(positions, probes);
  const auto window = static_cast<std::int32_t>(size / 4);
  UseDictionary(TBitFile::Init(path, window, true), TDictionaryReads::kBitByBit);
  const TAnswers slow = Ask(positions, probes);
  if (!(fast == slow)) std::abort();
  CloseDictionary();
  return 0;
}

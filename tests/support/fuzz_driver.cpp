// Runs a libFuzzer entry point without libFuzzer: first on every file of a
// corpus directory, then on seeded random inputs and random mutations of the
// corpus. The same harness builds as a real libFuzzer target under clang.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
using Bytes = std::vector<std::uint8_t>;

// A missing or unnamed directory gives an empty corpus instead of an error, and subdirectories are
// skipped. The order of the files is whatever the directory iterator delivers.
std::vector<Bytes> LoadCorpus(const std::string& dir) {
  std::vector<Bytes> corpus;
  std::error_code ec;
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return corpus;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return corpus;
}

// Works on its own copy, so the corpus entry stays as loaded. One to eight edits are made, and
// later ones act on the result of earlier ones. The empty checks keep rng() % 0 from happening; an
// empty input can grow again through an insertion.
Bytes Mutate(Bytes input, std::mt19937& rng) {
  int edits = 1 + static_cast<int>(rng() % 8);
  for (int i = 0; i < edits; ++i) {
    switch (rng() % 4) {
      case 0:  // flip a bit
        if (!input.empty()) input[rng() % input.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        break;
      case 1:  // overwrite a byte
        if (!input.empty()) input[rng() % input.size()] = static_cast<std::uint8_t>(rng());
        break;
      case 2:  // cut the tail
        if (!input.empty()) input.resize(rng() % input.size());
        // The new size is below the old one, so at least one byte goes and the input may end up
        // empty.
        break;
      default:  // insert a byte
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(input.empty() ? 0 : rng() % input.size()),
                     static_cast<std::uint8_t>(rng()));
        break;
    }
  }
  return input;
}

Bytes RandomInput(std::mt19937& rng) {
  // The sizes start at zero so that empty and very short inputs come up often.
  static const std::size_t kSizes[] = {0, 1, 2, 3, 7, 16, 64, 300, 1024, 4096};
  Bytes input(kSizes[rng() % std::size(kSizes)]);
  for (auto& b : input) b = static_cast<std::uint8_t>(rng());
  return input;
}
}  // namespace

int main(int argc, char** argv) {
  long runs = 1000;
  unsigned seed = 1;
  std::string corpus_dir;
  // Options are read in pairs of name and value; a last argument without a partner is ignored, as
  // is a pair with an unknown name.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::atol(argv[i + 1]);
    else if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<unsigned>(std::atol(argv[i + 1]));
    else if (std::strcmp(argv[i], "--corpus") == 0) corpus_dir = argv[i + 1];
  }
  auto corpus = LoadCorpus(corpus_dir);
  for (const auto& input : corpus) LLVMFuzzerTestOneInput(input.data(), input.size());
  std::mt19937 rng(seed);
  for (long i = 0; i < runs; ++i) {
    // With a corpus, about half of the inputs are mutations. The same seed, corpus order and run
    // count repeat the same inputs.
    Bytes input = (!corpus.empty() && rng() % 2 == 0) ? Mutate(corpus[rng() % corpus.size()], rng)
                                                      : RandomInput(rng);
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("%zu corpus inputs and %ld generated inputs ran\n", corpus.size(), runs);
  return 0;
}

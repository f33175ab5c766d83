// The dictionary reader: bit reads (through DictFile, or from the flat copy
// when the whole file is in memory), letter codes, links, nodes, the word
// lookup (from the bits or the decoded tree), the listing and the opening at
// start-up.
#include "game/dictionary/dictionary.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/dictionary/decoded.h"
#include "game/dictionary/dictcheck.h"
#include "game/dictionary/nodeform.h"
#include "game/dictionary/treenodes.h"

namespace lexikulo {

namespace {
constexpr std::array<TLetterCode, kLetterCount> kLetterCodes = {{
    {84, 7},    {155, 8},   {152, 8}, {28, 5},    {8, 4},    {117, 7},  {20, 5},   {31, 5},
    {59, 6},    {9810, 14}, {116, 7}, {39, 6},    {85, 7},   {6, 3},    {154, 8},  {350, 9},
    {9811, 14}, {18, 5},    {30, 5},  {11, 4},    {86, 7},   {612, 10}, {615, 10}, {4904, 13},
    {2453, 12}, {174, 8},   {351, 9}, {1227, 11}, {614, 10},
}};
}  // namespace

const std::array<TLetterCode, kLetterCount> LetterCodes = kLetterCodes;

std::unique_ptr<TBitFile> DictFile;

namespace {

constexpr std::int64_t kMaxBitPos = std::numeric_limits<std::int32_t>::max();
constexpr char kUmlauts[3] = {static_cast<char>(142), static_cast<char>(153), kLetterUe};
constexpr std::size_t kMaxListedWord = 255;  // a string's room

// The flat copy of the dictionary for the fast reads, and its decoded tree.
// Zero bytes behind the file's give the bits beyond it, so that a run of
// 64 bits from anywhere in the file is read with no more checks.
constexpr std::size_t kFlatPadding = 8;
struct TFlatImage {
  const TBitFile* Owner = nullptr;  // the DictFile it copies
  std::vector<std::uint8_t> Bytes;  // the file's, then kFlatPadding zero bytes
  std::uint64_t Limit = 0;          // the first bit position that reads 0
  bool Decode = false;              // the lookup and the walks are to read the decoded tree
  bool Decoded = false;             // the decoding has been tried
  std::optional<internal::TDecodedTree> Tree;

  std::span<const std::uint8_t> File() const { return {Bytes.data(), Bytes.size() - kFlatPadding}; }
};
TFlatImage Flat;

void MakeFlatImage() {
  Flat = TFlatImage{};
  if (!DictFile || DictFile->WindowSize != DictFile->FileSize) return;
  Flat.Bytes.reserve(static_cast<std::size_t>(DictFile->FileSize) + kFlatPadding);
  for (const TCacheBlock* block = DictFile->Blocks.get(); block; block = block->Next.get()) {
    Flat.Bytes.insert(Flat.Bytes.end(), block->Data.get(), block->Data.get() + block->Size);
  }
  Flat.Bytes.resize(Flat.Bytes.size() + kFlatPadding, 0);
  Flat.Limit = std::min<std::uint64_t>(8 * std::uint64_t{Flat.File().size()}, kMaxBitPos + 1);
  Flat.Owner = DictFile.get();
}

// Whether BitPos lies before 0 or beyond the 32-bit range, where the reads
// give 0.
bool OutOfRange(std::int64_t BitPos) {
  return static_cast<std::uint64_t>(BitPos) > std::uint64_t{kMaxBitPos};
}

// The 64 bits from BitPos, from the flat copy.
std::uint64_t FlatRun(std::int64_t BitPos) {
  if (static_cast<std::uint64_t>(BitPos) >= Flat.Limit) return 0;
  return RunOf(Flat.Bytes.data() + (BitPos >> 3), static_cast<int>(BitPos & 7));
}

// The 64 bits from BitPos, through DictFile.
std::uint64_t FileRun(std::int64_t BitPos) {
  return OutOfRange(BitPos) ? 0 : DictFile->BitsAt(static_cast<std::int32_t>(BitPos), 64);
}

// Calls `read(run)` with the source of 64-bit runs that DictFile's reads
// take: the flat copy or DictFile itself, or (without a dictionary) bits
// that all read 0. Each source is its own instance of `read`, with its
// runs inlined, so that a lookup asks which source once, not at each node.
template <typename TRead>
[[gnu::always_inline]] inline auto WithRun(const TRead& read) {
  if (!DictFile) return read([](std::int64_t) { return std::uint64_t{0}; });
  if (Flat.Owner == DictFile.get()) return read([](std::int64_t pos) { return FlatRun(pos); });
  return read([](std::int64_t pos) { return FileRun(pos); });
}

// The 64 bits from BitPos from the flat copy or through DictFile; 0
// without a dictionary.
std::uint64_t Run(std::int64_t BitPos) {
  return WithRun([BitPos](const auto& run) { return run(BitPos); });
}

std::int32_t AsPosition(std::int64_t target) {
  return target > kMaxBitPos ? 0 : static_cast<std::int32_t>(target);
}

}  // namespace

namespace internal {

// A letter code for every 14 bits at once, so that decoding is one lookup:
// the first match by length, then by letter index (a shorter code's bits
// written over a longer one's, a lower index's over a higher one's). Made
// at compile time, so that a node read finds it without asking whether it
// is made yet.
constinit const std::array<TDecoded, 1 << 14> kDecodeTable = [] {
  std::array<TDecoded, 1 << 14> table{};
  table.fill({kLetterCount - 1, 14});  // bits that begin with 0: only in a damaged file
  for (int length = 14; length >= 3; --length) {
    for (int i = kLetterCount - 1; i >= 0; --i) {
      if (kLetterCodes[i].Length != length) continue;
      const std::uint32_t first = std::uint32_t{kLetterCodes[i].Value} << (14 - length);
      for (std::uint32_t bits = first; bits < first + (1u << (14 - length)); ++bits) {
        table[bits] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(length)};
      }
    }
  }
  return table;
}();

}  // namespace internal

char LetterOf(int index) {
  return index < 26 ? static_cast<char>('A' + index) : kUmlauts[index - 26];
}

TDictionaryOpen OpenDictionary(std::string_view name) {
  auto file = TBitFile::Init(name, 0, true);
  if (!file) return TDictionaryOpen::kMissing;
  UseDictionary(std::move(file));
  if (DictionaryIsSound()) return TDictionaryOpen::kOpened;
  CloseDictionary();
  return TDictionaryOpen::kDamaged;
}

// Memory counts as always sufficient, so a whole file has its flat copy.
bool DictionaryIsSound() {
  return DictFile && Flat.Owner == DictFile.get() && DictionaryFileIsSound(Flat.File());
}

void CloseDictionary() {
  UseDictionary(nullptr);
}

void UseDictionary(std::unique_ptr<TBitFile> file, TDictionaryReads reads) {
  DictFile = std::move(file);
  Flat = TFlatImage{};
  if (reads == TDictionaryReads::kBitByBit) return;
  MakeFlatImage();
  Flat.Decode = reads == TDictionaryReads::kDecoded;
}

namespace internal {

const TDecodedTree* DecodedTree() {
  if (!Flat.Decode || Flat.Owner != DictFile.get() || !DictFile) return nullptr;
  if (!Flat.Decoded) {
    Flat.Decoded = true;
    Flat.Tree = TDecodedTree::Decode(Flat.File());
  }
  return Flat.Tree ? &*Flat.Tree : nullptr;
}

}  // namespace internal

std::size_t DecodedTreeBytes() {
  const internal::TDecodedTree* tree = internal::DecodedTree();
  return tree ? tree->Bytes() : 0;
}

std::int64_t DictionaryBits() {
  return DictFile ? 8 * std::int64_t{DictFile->FileSize} : 0;
}

std::uint32_t ReadBits(std::int64_t BitPos, int Count) {
  return static_cast<std::uint32_t>(Run(BitPos) >> (64 - Count));
}

char DecodeLetter(std::int64_t& BitPos) {
  internal::TDecoded code = internal::kDecodeTable[ReadBits(BitPos, 14)];
  BitPos += code.Length;
  return LetterOf(code.Index);
}

std::int64_t ReadLink(std::int64_t& BitPos) {
  internal::TBitCursor at(Run, BitPos);
  const std::int64_t target = internal::TakeLink(at);
  BitPos = at.Pos();
  return target;
}

int ReadNode(std::int32_t BitPos, char& Letter, std::int32_t& Child, std::int32_t& Sibling) {
  const internal::TNodeFields node =
      WithRun([BitPos](const auto& run) { return internal::ParseNode(run, BitPos); });
  Letter = LetterOf(node.Letter);
  Child = AsPosition(node.Child);
  Sibling = AsPosition(node.Sibling);
  return node.Kind;
}

namespace {

// IsWord from the bits of `run`: the node's fields as ReadNode takes them
// apart, compared by letter index, each letter's index looked up once.
template <typename TRun>
bool LookUpBits(const TRun& run, std::string_view Word) {
  const std::int64_t end = DictionaryBits();
  std::int64_t pos = 0;
  int letter = LetterIndex(Word[0]);
  for (std::size_t k = 0;;) {
    // Beyond the file every node is a word-end "Ü" whose siblings are the
    // same: the rest of the walk is known without taking it.
    if (pos >= end) return Word[k] == kLetterUe && k + 1 == Word.size();
    const internal::TNodeFields node = internal::ParseNode(run, pos);
    if (node.Letter == letter) {
      if (k + 1 == Word.size()) return node.Kind != kContinuationsOnly;
      pos = AsPosition(node.Child);
      letter = LetterIndex(Word[++k]);
    } else {
      pos = AsPosition(node.Sibling);
    }
    if (pos == 0) return false;
  }
}

}  // namespace

bool IsWord(std::string_view Word) {
  if (Word.empty() || LetterIndex(Word[0]) < 0 || !DictFile) return false;
  if (const internal::TDecodedTree* tree = internal::DecodedTree()) {
    return tree->Contains(Word);
  }
  return WithRun([Word](const auto& run) { return LookUpBits(run, Word); });
}

namespace {

template <typename TNodes>
bool ListWords(const TNodes& nodes, const std::function<bool(std::string_view word)>& visit) {
  std::string prefix;
  std::vector<std::uint32_t> pending;  // per depth: the sibling of the node above
  std::uint32_t pos = nodes.Root();
  for (std::int64_t visits = 0;; ++visits) {
    const internal::TTreeNode node = nodes.At(pos);
    if (!node.Beyond) {
      if (visits >= kMaxWalkNodes) return false;
      prefix.push_back(node.Letter);
      if (node.WordEnd && !visit(prefix)) return false;
      if (node.Child > 0 && prefix.size() < kMaxListedWord) {
        pending.push_back(node.Sibling);
        pos = node.Child;
        continue;
      }
      prefix.pop_back();
      if (node.Sibling > 0) {
        pos = node.Sibling;
        continue;
      }
    }
    while (!pending.empty() && pending.back() == 0) {
      pending.pop_back();
      prefix.pop_back();
    }
    if (pending.empty()) return true;
    pos = pending.back();
    pending.pop_back();
    prefix.pop_back();
  }
}

}  // namespace

bool ForEachWord(const std::function<bool(std::string_view word)>& visit) {
  if (!DictFile) return true;
  return internal::WithTreeNodes([&](const auto& nodes) { return ListWords(nodes, visit); });
}

}  // namespace lexikulo

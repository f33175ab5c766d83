// The check of a dictionary file. Sections: the walk over the tree's nodes
// in file order; the rules over the nodes found; the trailer and its CRC.
//
// Links only point forward, so the nodes reachable from bit 0 form a graph
// without cycles whose file order is a topological order: one sweep in
// file order finds every node once (a shared list too), and one sweep
// backwards adds up what the walks from each node would meet.
#include "game/dictionary/dictcheck.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <vector>

#include "game/dictionary/dictionary.h"
#include "game/dictionary/nodeform.h"
#include "platform/dcl/dcl.h"

namespace lexikulo {

namespace {

constexpr std::size_t kMaxWordLength = 255;  // a string's room, where the listing stops
constexpr std::uint8_t kTrailerMagic[4] = {'L', 'X', 'D', 'T'};

// A node reached from bit 0, its links as positions.
struct TReached {
  std::int32_t Child;
  std::int32_t Sibling;
  std::uint8_t Letter;
  bool WordEnd;
};

// The positions of the nodes found, as a bit set over the tree's bits,
// with the index of every node in file order.
class TNodeSet {
 public:
  explicit TNodeSet(std::int64_t bits) : words_(static_cast<std::size_t>((bits + 63) / 64), 0) {}

  void Add(std::int64_t pos) { words_[pos >> 6] |= std::uint64_t{1} << (pos & 63); }

  // Calls `visit(pos)` for every position in increasing order, also for
  // those that `visit` adds beyond the current one; stops at false.
  template <typename TVisit>
  bool Sweep(const TVisit& visit) {
    for (std::size_t w = 0; w < words_.size(); ++w) {
      for (std::uint64_t left = words_[w]; left != 0;) {
        const int b = std::countr_zero(left);
        if (!visit(static_cast<std::int64_t>(w) * 64 + b)) return false;
        left = words_[w] & ~((std::uint64_t{2} << b) - 1);
      }
    }
    return true;
  }

  // After the sweep: the index of the node at `pos` in file order.
  void Rank() {
    base_.resize(words_.size());
    std::uint32_t count = 0;
    for (std::size_t w = 0; w < words_.size(); ++w) {
      base_[w] = count;
      count += static_cast<std::uint32_t>(internal::Ones(words_[w]));
    }
  }
  std::uint32_t Index(std::int64_t pos) const {
    const std::uint64_t below = words_[pos >> 6] & ((std::uint64_t{1} << (pos & 63)) - 1);
    return base_[pos >> 6] + static_cast<std::uint32_t>(internal::Ones(below));
  }

 private:
  std::vector<std::uint64_t> words_;
  std::vector<std::uint32_t> base_;
};

// Every node reachable from bit 0, in file order; false when one of them
// is unsound or reaches beyond the tree, or when they leave a bit of the
// tree out (or use it twice) before the padding of its last byte.
bool FindNodes(std::span<const std::uint8_t> tree, TNodeSet& set, std::vector<TReached>& nodes) {
  const std::int64_t end = 8 * static_cast<std::int64_t>(tree.size());
  const auto bits = [tree](std::int64_t pos) { return internal::RunAt(tree, pos); };
  std::int64_t covered = 0;  // the end of the node before
  set.Add(0);
  const bool sound = set.Sweep([&](std::int64_t pos) {
    const internal::TNodeFields node = internal::ParseNode(bits, pos);
    if (pos != covered || !node.Sound || node.End > end || node.Child >= end ||
        node.Sibling >= end) {
      return false;
    }
    covered = node.End;
    if (node.Child > 0) set.Add(node.Child);
    if (node.Sibling > 0) set.Add(node.Sibling);
    nodes.push_back(TReached{static_cast<std::int32_t>(node.Child),
                             static_cast<std::int32_t>(node.Sibling), node.Letter,
                             node.Kind != kContinuationsOnly});
    return true;
  });
  return sound && covered > end - 8;
}

// No list holds a letter twice: the letters met so far in a list are
// handed on along its sibling links.
bool ListsHoldDistinctLetters(const std::vector<TReached>& nodes, const TNodeSet& set) {
  std::vector<std::uint32_t> seen(nodes.size(), 0);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const std::uint32_t letter = std::uint32_t{1} << nodes[i].Letter;
    if (seen[i] & letter) return false;
    if (nodes[i].Sibling > 0) seen[set.Index(nodes[i].Sibling)] |= seen[i] | letter;
  }
  return true;
}

// What the walks from a node over it, its continuations and its later
// siblings meet: words, nodes and the longest word (each saturating).
struct TBelow {
  std::uint32_t Words = 0;
  std::uint32_t Nodes = 0;
  std::uint16_t Longest = 0;
};

std::uint32_t SaturatingSum(std::uint64_t sum) {
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
}

TBelow AddUp(const std::vector<TReached>& nodes, const TNodeSet& set) {
  std::vector<TBelow> below(nodes.size());
  for (std::size_t i = nodes.size(); i-- > 0;) {
    const TReached& node = nodes[i];
    const TBelow child = node.Child > 0 ? below[set.Index(node.Child)] : TBelow{};
    const TBelow sibling = node.Sibling > 0 ? below[set.Index(node.Sibling)] : TBelow{};
    below[i].Words = SaturatingSum(std::uint64_t{node.WordEnd} + child.Words + sibling.Words);
    below[i].Nodes = SaturatingSum(std::uint64_t{1} + child.Nodes + sibling.Nodes);
    below[i].Longest = static_cast<std::uint16_t>(
        std::max<int>(std::min<int>(child.Longest + 1, kMaxWordLength + 1), sibling.Longest));
  }
  return below[0];
}

std::uint32_t LittleEndian(const std::uint8_t* at) {
  return at[0] | at[1] << 8 | at[2] << 16 | std::uint32_t{at[3]} << 24;
}

void PutLittleEndian(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

TTreeCheck CheckTree(std::span<const std::uint8_t> tree) {
  if (tree.empty() || tree.size() > std::numeric_limits<std::int32_t>::max() / 8) return {};
  TNodeSet set(8 * static_cast<std::int64_t>(tree.size()));
  std::vector<TReached> nodes;
  nodes.reserve(tree.size());  // a node takes at least 3 bits, a real one about 12
  if (!FindNodes(tree, set, nodes)) return {};
  set.Rank();
  if (!ListsHoldDistinctLetters(nodes, set)) return {};
  const TBelow all = AddUp(nodes, set);
  if (all.Nodes > kMaxWalkNodes || all.Longest > kMaxWordLength) return {};
  return TTreeCheck{true, all.Words};
}

bool DictionaryFileIsSound(std::span<const std::uint8_t> file) {
  const std::size_t size = file.size();
  if (size <= kTrailerSize ||
      !std::equal(kTrailerMagic, kTrailerMagic + 4, file.end() - kTrailerSize)) {
    return CheckTree(file).Sound;
  }
  const std::uint8_t* trailer = file.data() + size - kTrailerSize;
  return LittleEndian(trailer + 4) == size - kTrailerSize &&
         LittleEndian(trailer + 12) == dcl::Crc32(0, file.data(), size - 4);
}

std::array<std::uint8_t, kTrailerSize> MakeTrailer(std::span<const std::uint8_t> tree,
                                                   std::uint32_t words) {
  std::array<std::uint8_t, kTrailerSize> trailer{};
  std::copy(kTrailerMagic, kTrailerMagic + 4, trailer.begin());
  PutLittleEndian(trailer.data() + 4, static_cast<std::uint32_t>(tree.size()));
  PutLittleEndian(trailer.data() + 8, words);
  const std::uint32_t crc = dcl::Crc32(dcl::Crc32(0, tree.data(), tree.size()), trailer.data(), 12);
  PutLittleEndian(trailer.data() + 12, crc);
  return trailer;
}

}  // namespace lexikulo

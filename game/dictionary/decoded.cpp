// The decoding of the letter tree: one list at a time from bit 0, each
// list's chain of siblings read node by node, its continuations queued and
// decoded in turn (depth first, so that a list's continuations lie near it).
// Then the lookup, which counts the letters below a letter with the
// processor's instruction for it where there is one.
#include "game/dictionary/decoded.h"

#include <algorithm>
#include <array>
#include <limits>

#include "game/dictionary/dictionary.h"
#include "game/dictionary/nodeform.h"

namespace lexikulo::internal {

namespace {

constexpr std::int64_t kMaxBitPos = std::numeric_limits<std::int32_t>::max();
// The walks number a node by its list's first node, 26 bits (treenodes.h).
constexpr std::size_t kMaxWords = std::size_t{1} << 26;

// A decoded list: its first node and its letters.
struct TListStart {
  std::uint32_t First = 0;  // 0: not decoded
  std::uint32_t Letters = 0;
};

// Where the lists that links lead to were decoded: a table keyed by bit
// position, open addressing over a power of two. Lists reached inline are
// met once in a sound file and need no entry.
class TLinkedLists {
 public:
  // The list at `pos` (not 0); First is 0 while it is not decoded.
  TListStart& At(std::uint32_t pos) {
    if (2 * (used_ + 1) > slots_.size()) Grow();
    TSlot& slot = Probe(slots_, pos);
    if (slot.Pos == 0) {
      slot.Pos = pos;
      ++used_;
    }
    return slot.List;
  }

 private:
  struct TSlot {
    std::uint32_t Pos = 0;  // 0: empty
    TListStart List;
  };

  static TSlot& Probe(std::vector<TSlot>& slots, std::uint32_t pos) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = (pos * 0x9E3779B1u) & mask;; at = (at + 1) & mask) {
      if (slots[at].Pos == pos || slots[at].Pos == 0) return slots[at];
    }
  }

  void Grow() {
    std::vector<TSlot> grown(slots_.empty() ? 16 : 2 * slots_.size());
    for (const TSlot& slot : slots_) {
      if (slot.Pos != 0) Probe(grown, slot.Pos) = slot;
    }
    slots_.swap(grown);
  }

  std::vector<TSlot> slots_;
  std::size_t used_ = 0;
};

}  // namespace

class TTreeDecoder {
 public:
  explicit TTreeDecoder(std::span<const std::uint8_t> file)
      : file_(file),
        bits_(8 * static_cast<std::int64_t>(file.size())),
        // Nodes at distinct positions take at least 3 bits each; with a
        // word of places for each list, at most one a node, that is the
        // most words a file can need.
        max_words_(static_cast<std::size_t>(2 * (bits_ / 3 + 1))) {}

  std::optional<TDecodedTree> Run();

 private:
  // A list still to decode: the node that leads to it, and its position.
  struct TPending {
    std::uint32_t Node;
    std::int64_t Pos;
    bool Linked;
  };

  // One node of a list as the decoding keeps it.
  struct TChained {
    std::uint8_t Letter;
    bool WordEnd;
    bool Linked;         // its continuations lie elsewhere, behind a link
    std::int64_t Child;  // as read: 0 or beyond the 32-bit range for none
  };
  using TChain = std::array<TChained, kLetterCount>;

  bool List(std::int64_t pos, TListStart& list);
  // The words up to `end` in the vector, zero where no list is yet: grown
  // by doubling within the room reserved, so that most lists need no call.
  void Room(std::size_t end) {
    auto& words = tree_.words_;
    if (end > words.size()) {
      words.resize(std::max(end, std::min(2 * words.size(), words.capacity())));
    }
  }
  bool Chain(std::int64_t pos, TChain& chain, int& count, std::uint32_t& letters) const;

  std::span<const std::uint8_t> file_;
  std::int64_t bits_;
  std::size_t max_words_;
  TDecodedTree tree_;
  std::vector<TPending> pending_;
  std::size_t used_ = 1;  // the words of the lists so far (no list begins at 0, which means "none")
  TLinkedLists linked_;
  // The current list's nodes, kept here rather than on the stack, where the
  // sanitizers would guard them at every list.
  TChain chain_;
  std::uint32_t node_[kLetterCount];
};

std::optional<TDecodedTree> TTreeDecoder::Run() {
  if (bits_ == 0 || bits_ > kMaxBitPos) return std::nullopt;
  // Real dictionaries take about one word for 1.3 bytes of the file.
  auto& words = tree_.words_;
  words.reserve(file_.size() * 7 / 8 + 64);
  words.push_back(0);
  TListStart root;
  if (!List(0, root)) return std::nullopt;
  tree_.root_first_ = root.First;
  tree_.root_letters_ = root.Letters;
  while (!pending_.empty()) {
    const TPending next = pending_.back();
    pending_.pop_back();
    TListStart list;
    if (next.Linked) {
      list = linked_.At(static_cast<std::uint32_t>(next.Pos));
      if (list.First == 0) {
        if (!List(next.Pos, list)) return std::nullopt;
        linked_.At(static_cast<std::uint32_t>(next.Pos)) = list;
      }
    } else if (!List(next.Pos, list)) {
      return std::nullopt;
    }
    words[next.Node] |= list.Letters | std::uint64_t{list.First} << TDecodedTree::kChildShift;
  }
  words.resize(used_);
#if defined(__x86_64__) || defined(__i386__)
  tree_.popcnt_ = __builtin_cpu_supports("popcnt");
#else
  tree_.popcnt_ = true;  // elsewhere the compiler's count needs no check
#endif
  return std::move(tree_);
}

// The nodes of the list at `pos`, following the sibling links; false for
// a node beyond the file or a letter met twice.
bool TTreeDecoder::Chain(std::int64_t pos, TChain& chain, int& count,
                         std::uint32_t& letters) const {
  const auto bits = [this](std::int64_t at) { return RunAt(file_, at); };
  count = 0;
  letters = 0;
  for (;;) {
    if (pos >= bits_) return false;
    const TNodeFields node = ParseNode(bits, pos);
    const std::uint32_t bit = std::uint32_t{1} << node.Letter;
    if (node.End > bits_ || (letters & bit) != 0) return false;
    letters |= bit;
    const bool continues = node.Kind != kWordEnd && node.Child <= kMaxBitPos;
    chain[count++] = {node.Letter, node.Kind != kContinuationsOnly, node.Linked,
                      continues ? node.Child : 0};
    // A link beyond the signed 32-bit range counts as none, as in ReadNode.
    if (node.Sibling == 0 || node.Sibling > kMaxBitPos) return true;
    pos = node.Sibling;
  }
}

// Decodes the list at `pos` behind the words so far: its places in file
// order (for two nodes or more), then its nodes in letter order. Its
// continuations are queued, the first node's in file order on top.
bool TTreeDecoder::List(std::int64_t pos, TListStart& list) {
  TChain& chain = chain_;  // not cleared: Chain fills what is used
  int count = 0;
  std::uint32_t letters = 0;
  if (!Chain(pos, chain, count, letters)) return false;
  const std::size_t places = count > 1 ? (count + 7) / 8 : 0;
  const std::size_t end = used_ + places + count;
  if (end > std::min(kMaxWords, max_words_)) return false;
  Room(end);
  used_ = end;
  auto& words = tree_.words_;
  const auto first = static_cast<std::uint32_t>(end - count);
  list = {first, letters};
  std::uint32_t* node = node_;  // by place in file order
  for (int i = 0; i < count; ++i) {
    const TChained& c = chain[i];
    const auto place = static_cast<std::uint32_t>(Ones(letters & ((1u << c.Letter) - 1)));
    node[i] = first + place;
    words[node[i]] = std::uint64_t{c.Letter} << TDecodedTree::kLetterShift |
                     (c.WordEnd ? TDecodedTree::kWordEnd : 0) |
                     (i == count - 1 ? TDecodedTree::kLastInFile : 0);
    if (places > 0) words[first - 1 - i / 8] |= std::uint64_t{place} << (8 * (i % 8));
  }
  for (int i = count - 1; i >= 0; --i) {
    if (chain[i].Child == 0) continue;
    if (chain[i].Child >= bits_) return false;
    pending_.push_back({node[i], chain[i].Child, chain[i].Linked});
  }
  return true;
}

std::optional<TDecodedTree> TDecodedTree::Decode(std::span<const std::uint8_t> file) {
  return TTreeDecoder(file).Run();
}

namespace {

// Each letter's node straight from the letters of its list. Forced inline,
// so that the counting compiles as the caller's target allows.
template <bool kInstruction>
[[gnu::always_inline]] inline bool Lookup(const std::uint64_t* words, std::uint32_t first,
                                          std::uint32_t letters, std::string_view word) {
  for (std::size_t k = 0;; ++k) {
    const int letter = LetterIndex(word[k]);
    if (letter < 0) return false;
    const std::uint32_t bit = std::uint32_t{1} << letter;
    if ((letters & bit) == 0) return false;
    const std::uint32_t below = letters & (bit - 1);
    const std::uint64_t node =
        words[first +
              static_cast<std::uint32_t>(kInstruction ? __builtin_popcount(below) : Ones(below))];
    if (k + 1 == word.size()) return (node & TDecodedTree::kWordEnd) != 0;
    letters = TDecodedTree::ChildLetters(node);
    first = TDecodedTree::Child(node);
  }
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("popcnt")]] bool LookupCounting(const std::uint64_t* words, std::uint32_t first,
                                              std::uint32_t letters, std::string_view word) {
  return Lookup<true>(words, first, letters, word);
}
#else
bool LookupCounting(const std::uint64_t* words, std::uint32_t first, std::uint32_t letters,
                    std::string_view word) {
  return Lookup<true>(words, first, letters, word);
}
#endif

}  // namespace

bool TDecodedTree::Contains(std::string_view word) const {
  if (word.empty()) return false;
  if (popcnt_) return LookupCounting(words_.data(), root_first_, root_letters_, word);
  return Lookup<false>(words_.data(), root_first_, root_letters_, word);
}

}  // namespace lexikulo::internal

// The dictionary writer. Sections: normalising a word; the tree of lists
// (built from the sorted words with identical subtrees merged, so that
// each distinct continuation list exists once); choosing which lists
// word-end nodes share; the layout with symbolic links, widened until every
// link is the narrowest that holds its offset; the file's bits and its
// trailer.
#include "tools/lexikulo-dict/dict_writer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "game/dictionary/dictcheck.h"
#include "game/dictionary/dictionary.h"
#include "platform/cp437/cp437.h"

namespace lexikulo {

// ---- Normalising ----

namespace {

// CP437 bytes of the lower- and upper-case umlauts and of "ß".
constexpr unsigned char kLowerAe = 0x84, kLowerOe = 0x94, kLowerUe = 0x81;
constexpr unsigned char kUpperAe = 0x8E, kUpperOe = 0x99, kUpperUe = 0x9A, kSharpS = 0xE1;

bool IsVowel(char c) {
  return std::string_view("AEIOUY\x8E\x99\x9A").find(c) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> NormalizeWord(std::string_view utf8) {
  const std::string text = cp437::FromUtf8(utf8, 0);
  std::string word;
  int capitals = 0;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') {
      word += static_cast<char>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || c == kUpperAe || c == kUpperOe || c == kUpperUe) {
      word += ch;
      ++capitals;
    } else if (c == kLowerAe || c == kLowerOe || c == kLowerUe) {
      word += static_cast<char>(c == kLowerAe ? kUpperAe : c == kLowerOe ? kUpperOe : kUpperUe);
    } else if (c == kSharpS) {
      word += "SS";
    } else {
      return std::nullopt;
    }
  }
  if (capitals >= 2 || word.size() < 2 || word.size() > 15) return std::nullopt;
  if (std::none_of(word.begin(), word.end(), IsVowel)) return std::nullopt;
  return word;
}

// ---- The tree of lists ----

namespace {

// A node of the merged tree: its letter index, whether a word ends at it,
// and its continuation list (-1 for none).
struct TNodeSig {
  int Letter;
  bool End;
  int Child;
};

struct TList {
  std::vector<int> Nodes;  // node ids, in list order once Order() ran
};

struct TIdsHash {
  std::size_t operator()(const std::vector<int>& ids) const {
    std::size_t h = ids.size();
    for (int id : ids) h = h * 1000003u ^ static_cast<std::size_t>(id);
    return h;
  }
};

// Built from sorted distinct words in one pass: a node's subtree is complete
// when the next word leaves it, and is then merged with an identical one
// met before. A list's id is therefore larger than the ids of every list
// below it.
class TTree {
 public:
  explicit TTree(const std::vector<std::string>& sorted_words);

  std::vector<TNodeSig> Nodes;
  std::vector<std::int64_t> NodeWords;  // words ending at or below a node
  std::vector<TList> Lists;
  int Root = -1;

 private:
  struct TOpen {
    int Letter;
    bool End;
    std::vector<int> Children;
  };
  void Close(std::vector<TOpen>& path);
  int InternNode(const TNodeSig& sig);
  int InternList(std::vector<int> nodes);
  void Order();

  std::unordered_map<std::uint64_t, int> node_ids_;
  std::unordered_map<std::vector<int>, int, TIdsHash> list_ids_;
};

TTree::TTree(const std::vector<std::string>& sorted_words) {
  std::vector<TOpen> path(1, TOpen{-1, false, {}});
  std::string_view previous;
  for (const std::string& word : sorted_words) {
    std::size_t common = 0;
    while (common < previous.size() && common < word.size() && previous[common] == word[common]) {
      ++common;
    }
    while (path.size() > common + 1) Close(path);
    for (std::size_t i = common; i < word.size(); ++i) {
      path.push_back(TOpen{LetterIndex(word[i]), false, {}});
    }
    path.back().End = true;
    previous = word;
  }
  while (path.size() > 1) Close(path);
  Root = InternList(std::move(path[0].Children));
  Order();
}

void TTree::Close(std::vector<TOpen>& path) {
  TOpen node = std::move(path.back());
  path.pop_back();
  int child = node.Children.empty() ? -1 : InternList(std::move(node.Children));
  path.back().Children.push_back(InternNode(TNodeSig{node.Letter, node.End, child}));
}

int TTree::InternNode(const TNodeSig& sig) {
  std::uint64_t key = (static_cast<std::uint64_t>(sig.Child + 1) << 6) |
                      (static_cast<std::uint64_t>(sig.Letter) << 1) | (sig.End ? 1 : 0);
  auto [it, added] = node_ids_.try_emplace(key, static_cast<int>(Nodes.size()));
  if (added) {
    Nodes.push_back(sig);
    std::int64_t below = 0;
    if (sig.Child >= 0) {
      for (int n : Lists[sig.Child].Nodes) below += NodeWords[n];
    }
    NodeWords.push_back(below + (sig.End ? 1 : 0));
  }
  return it->second;
}

int TTree::InternList(std::vector<int> nodes) {
  auto [it, added] = list_ids_.try_emplace(nodes, static_cast<int>(Lists.size()));
  if (added) Lists.push_back(TList{std::move(nodes)});
  return it->second;
}

// Most words first; among equals, alphabet order.
void TTree::Order() {
  for (TList& list : Lists) {
    std::stable_sort(list.Nodes.begin(), list.Nodes.end(), [&](int a, int b) {
      if (NodeWords[a] != NodeWords[b]) return NodeWords[a] > NodeWords[b];
      return Nodes[a].Letter < Nodes[b].Letter;
    });
  }
}

// ---- Links ----

int Selector(std::int64_t offset) {
  if (offset < 16) return 0;
  if (offset < 256) return 1;
  if (offset < 65536) return 2;
  if (offset <= std::numeric_limits<std::uint32_t>::max()) return 3;
  throw std::invalid_argument("dictionary too large for its links");
}

int LinkLength(std::int64_t offset) {
  return 2 + (4 << Selector(offset));
}

// ---- Which lists word-end nodes share ----

// A shared list is written once, after the tree, and every word-end node
// that continues with it links there (011, 00 and a link) instead of
// holding a copy (011 and the list). A list is worth sharing when the
// copies it saves outweigh the links; how often it would be written
// depends on the choices above it, its size on those below it, so the
// choice is made from the top down with the sizes of the last round,
// three rounds in all. The link to a shared list is taken to be as wide as
// the file is long.
class TSharing {
 public:
  explicit TSharing(const TTree& tree);
  std::vector<bool> Shared;

 private:
  void Sizes();
  void Choose();
  const TTree& tree_;
  std::vector<std::int64_t> size_;
  int far_link_ = 0;
};

TSharing::TSharing(const TTree& tree)
    : Shared(tree.Lists.size(), false), tree_(tree), size_(tree.Lists.size(), 0) {
  Sizes();
  far_link_ = LinkLength(size_[tree.Root]);
  for (int round = 0; round < 3; ++round) {
    Choose();
    Sizes();
  }
}

// Bottom up: the bits of each list as written with the current choice.
void TSharing::Sizes() {
  for (std::size_t id = 0; id < tree_.Lists.size(); ++id) {
    const std::vector<int>& nodes = tree_.Lists[id].Nodes;
    std::int64_t bits = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const TNodeSig& node = tree_.Nodes[nodes[i]];
      std::int64_t ending = 3;
      if (node.Child >= 0 && !node.End) ending = size_[node.Child];
      if (node.Child >= 0 && node.End) {
        ending = Shared[node.Child] ? 5 + far_link_ : 3 + size_[node.Child];
      }
      bits += LetterCodes[node.Letter].Length + ending;
      if (i + 1 < nodes.size()) bits += 2 + LinkLength(ending);
    }
    size_[id] = bits;
  }
}

// Top down: how often each list is met in the file as written, through
// nodes without a word end (always a copy) and through word-end nodes
// (a copy each, or a link each and one shared copy).
void TSharing::Choose() {
  std::vector<std::int64_t> copies(tree_.Lists.size(), 0), ends(tree_.Lists.size(), 0);
  copies[tree_.Root] = 1;
  for (int id = static_cast<int>(tree_.Lists.size()) - 1; id >= 0; --id) {
    const std::int64_t r = ends[id];
    Shared[id] = r >= 2 && r * (2 + far_link_) < (r - 1) * size_[id];
    const std::int64_t written = copies[id] + (Shared[id] ? 1 : r);
    for (int n : tree_.Lists[id].Nodes) {
      const TNodeSig& node = tree_.Nodes[n];
      if (node.Child >= 0) (node.End ? ends : copies)[node.Child] += written;
    }
  }
}

// ---- The layout ----

// Fixed bits and links to labels; a label names the position of an item.
struct TItem {
  std::uint32_t Bits;
  std::uint8_t Length;  // of the fixed bits, or of the whole link
  std::int32_t Target;  // the label a link points to, -1 for fixed bits
};

class TLayout {
 public:
  int NewLabel() {
    label_pos_.push_back(-1);
    return static_cast<int>(label_pos_.size() - 1);
  }
  void Place(int label) {
    placed_.push_back({items_.size(), label});
    may_merge_ = false;
  }
  void Fixed(std::uint32_t bits, int length);
  void Link(int label) {
    items_.push_back(TItem{0, 6, label});
    may_merge_ = false;
  }
  std::vector<std::uint8_t> Resolve(TWriterStats& stats);

 private:
  bool Widen();
  std::vector<TItem> items_;
  std::vector<std::pair<std::size_t, int>> placed_;  // (item, label), in item order
  std::vector<std::int64_t> label_pos_;
  bool may_merge_ = false;
};

void TLayout::Fixed(std::uint32_t bits, int length) {
  if (may_merge_ && items_.back().Length + length <= 32) {
    TItem& last = items_.back();
    last.Bits = (last.Bits << length) | bits;
    last.Length = static_cast<std::uint8_t>(last.Length + length);
  } else {
    items_.push_back(TItem{bits, static_cast<std::uint8_t>(length), -1});
  }
  may_merge_ = true;
}

// One round: the labels' positions under the current widths, then every
// link widened that cannot hold its offset. Widths only grow, and so do
// offsets, so when nothing grows each link is the narrowest for its offset.
bool TLayout::Widen() {
  std::int64_t pos = 0;
  std::size_t p = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    for (; p < placed_.size() && placed_[p].first == i; ++p) label_pos_[placed_[p].second] = pos;
    pos += items_[i].Length;
  }
  bool widened = false;
  pos = 0;
  for (TItem& item : items_) {
    pos += item.Length;
    if (item.Target < 0) continue;
    std::int64_t offset = label_pos_[item.Target] - pos;
    if (offset < 0) throw std::logic_error("a link points backwards");
    int length = LinkLength(offset);
    if (length > item.Length) {
      item.Length = static_cast<std::uint8_t>(length);
      widened = true;
    }
  }
  return widened;
}

std::vector<std::uint8_t> TLayout::Resolve(TWriterStats& stats) {
  while (Widen()) {
  }
  std::vector<std::uint8_t> bytes;
  std::uint64_t acc = 0;
  int held = 0;
  auto put = [&](std::uint64_t bits, int length) {
    acc = (acc << length) | bits;
    held += length;
    while (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<std::uint8_t>(acc >> held));
    }
    acc &= (std::uint64_t{1} << held) - 1;
  };
  std::int64_t pos = 0;
  for (const TItem& item : items_) {
    pos += item.Length;
    if (item.Target < 0) {
      put(item.Bits, item.Length);
      continue;
    }
    int selector = item.Length == 6 ? 0 : item.Length == 10 ? 1 : item.Length == 18 ? 2 : 3;
    ++stats.LinkWidths[selector];
    put(static_cast<std::uint64_t>(selector), 2);
    put(static_cast<std::uint64_t>(label_pos_[item.Target] - pos), item.Length - 2);
  }
  if (pos > std::numeric_limits<std::int32_t>::max()) {
    throw std::invalid_argument("dictionary too large for 32-bit positions");
  }
  stats.Bits = pos;
  if (held > 0) bytes.push_back(static_cast<std::uint8_t>(acc << (8 - held)));
  return bytes;
}

// ---- Writing the lists ----

class TEmitter {
 public:
  TEmitter(const TTree& tree, const std::vector<bool>& shared, TWriterStats& stats)
      : tree_(tree), shared_(shared), stats_(stats), pool_label_(tree.Lists.size(), -1) {}
  std::vector<std::uint8_t> Write();

 private:
  void List(int id);
  void Ending(const TNodeSig& node);
  const TTree& tree_;
  const std::vector<bool>& shared_;
  TWriterStats& stats_;
  TLayout layout_;
  std::vector<int> pool_label_;
};

// The tree from bit 0, then the shared lists, each after every list that
// links to it (higher ids hold lower ones).
std::vector<std::uint8_t> TEmitter::Write() {
  for (std::size_t id = 0; id < shared_.size(); ++id) {
    if (shared_[id]) pool_label_[id] = layout_.NewLabel();
  }
  List(tree_.Root);
  for (int id = static_cast<int>(shared_.size()) - 1; id >= 0; --id) {
    if (!shared_[id]) continue;
    ++stats_.SharedLists;
    layout_.Place(pool_label_[id]);
    List(id);
  }
  return layout_.Resolve(stats_);
}

// A node: its letter, a link to its next sibling unless it is the last,
// then its ending, with an inline continuation list right behind it.
void TEmitter::List(int id) {
  const std::vector<int>& nodes = tree_.Lists[id].Nodes;
  int next_label = -1;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (next_label >= 0) layout_.Place(next_label);
    const TNodeSig& node = tree_.Nodes[nodes[i]];
    ++stats_.Nodes;
    layout_.Fixed(LetterCodes[node.Letter].Value, LetterCodes[node.Letter].Length);
    if (i + 1 < nodes.size()) {
      next_label = layout_.NewLabel();
      layout_.Fixed(0b00, 2);
      layout_.Link(next_label);
    }
    Ending(node);
  }
}

void TEmitter::Ending(const TNodeSig& node) {
  if (node.Child < 0) {
    layout_.Fixed(0b010, 3);
  } else if (!node.End) {
    List(node.Child);
  } else if (shared_[node.Child]) {
    ++stats_.LinkedEnds;
    layout_.Fixed(0b01100, 5);
    layout_.Link(pool_label_[node.Child]);
  } else {
    layout_.Fixed(0b011, 3);
    List(node.Child);
  }
}

std::int64_t CountTreeNodes(const TTree& tree) {
  std::vector<std::int64_t> below(tree.Lists.size(), 0);
  for (std::size_t id = 0; id < tree.Lists.size(); ++id) {
    for (int n : tree.Lists[id].Nodes) {
      below[id] += 1 + (tree.Nodes[n].Child >= 0 ? below[tree.Nodes[n].Child] : 0);
    }
  }
  return below[tree.Root];
}

void CheckWord(const std::string& word) {
  if (word.empty() || word.size() > 255)
    throw std::invalid_argument("word of no or too many letters");
  for (char c : word) {
    if (LetterIndex(c) < 0)
      throw std::invalid_argument("word with a character outside the alphabet");
  }
}

// The tree as the game's check sees it, and the trailer that lets the game
// tell it from a damaged copy.
std::vector<std::uint8_t> WithTrailer(std::vector<std::uint8_t> tree, std::size_t words) {
  const TTreeCheck check = CheckTree(tree);
  if (!check.Sound || check.Words != words) throw std::logic_error("the written tree is unsound");
  const auto trailer = MakeTrailer(tree, check.Words);
  tree.insert(tree.end(), trailer.begin(), trailer.end());
  return tree;
}

}  // namespace

std::vector<std::uint8_t> WriteDictionary(std::vector<std::string> words, TWriterStats* stats,
                                          bool allow_sharing) {
  if (words.empty()) throw std::invalid_argument("no words");
  for (const std::string& word : words) CheckWord(word);
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  const TTree tree(words);

  TWriterStats plain_stats;
  const std::vector<bool> nothing_shared(tree.Lists.size(), false);
  std::vector<std::uint8_t> best = TEmitter(tree, nothing_shared, plain_stats).Write();
  TWriterStats best_stats = plain_stats;
  if (allow_sharing) {
    TWriterStats shared_stats;
    const TSharing sharing(tree);
    std::vector<std::uint8_t> shared = TEmitter(tree, sharing.Shared, shared_stats).Write();
    if (shared.size() < best.size()) {
      best = std::move(shared);
      best_stats = shared_stats;
    }
  }
  if (stats) {
    *stats = best_stats;
    stats->Words = words.size();
    stats->TreeNodes = static_cast<std::size_t>(CountTreeNodes(tree));
  }
  return WithTrailer(std::move(best), words.size());
}

}  // namespace lexikulo

// Inside the dictionary library only: the two ways in which the walks over
// the letter tree (the listing and the pattern search) read its nodes,
// with one shape, so that each walk is written once: from the file's bits
// at bit positions, or from the decoded tree at node indices. Either way 0
// means "no node" for a continuation or a sibling.
#pragma once

#include <array>
#include <cstdint>

#include "game/dictionary/decoded.h"
#include "game/dictionary/dictionary.h"

namespace lexikulo::internal {

// A node as the walks see it.
struct TTreeNode {
  char Letter;
  bool WordEnd;
  bool Beyond;  // at or past the end of the file (only the bits hold such nodes)
  std::uint32_t Child;
  std::uint32_t Sibling;
};

// The decoded form of DictFile when the dictionary is read decoded and the
// file allows it (made at the first call after UseDictionary), else none.
const TDecodedTree* DecodedTree();

// Each file of the walks has its own copy of the node readers, built as
// that file is (the pattern search's walk without compare tracing in the
// fuzz build), rather than one the linker picks.
namespace {

class TFileNodes {
 public:
  std::uint32_t Root() const { return 0; }

  TTreeNode At(std::uint32_t pos) const {
    char letter;
    std::int32_t child, sibling;
    const int kind = ReadNode(static_cast<std::int32_t>(pos), letter, child, sibling);
    return {letter, kind != kContinuationsOnly, pos >= end_, static_cast<std::uint32_t>(child),
            static_cast<std::uint32_t>(sibling)};
  }

 private:
  std::int64_t end_ = DictionaryBits();
};

// A node of the decoded tree is named by its list's first node (bits 6-31),
// whether the list has more nodes than one (bit 5) and its place in the
// file's order (bits 0-4).
class TDecodedNodes {
 public:
  explicit TDecodedNodes(const TDecodedTree& tree) : tree_(tree) {}

  std::uint32_t Root() const { return ListOf(tree_.RootFirst(), tree_.RootLetters()); }

  TTreeNode At(std::uint32_t name) const {
    const std::uint32_t first = name >> 6, i = name & 31;
    const std::uint32_t place = (name & kMany) != 0 ? tree_.PlaceInFile(first, i) : 0;
    const std::uint64_t node = tree_.Node(first + place);
    return {kLetters[TDecodedTree::Letter(node)], (node & TDecodedTree::kWordEnd) != 0, false,
            ListOf(TDecodedTree::Child(node), TDecodedTree::ChildLetters(node)),
            (node & TDecodedTree::kLastInFile) != 0 ? 0 : name + 1};
  }

 private:
  static constexpr std::uint32_t kMany = 1 << 5;

  // The name of a list's first node in file order; 0 for no list.
  static std::uint32_t ListOf(std::uint32_t first, std::uint32_t letters) {
    return first << 6 | ((letters & (letters - 1)) != 0 ? kMany : 0);
  }

  // The letters by index, as LetterOf gives them.
  static constexpr std::array<char, 32> kLetters = [] {
    std::array<char, 32> table{};
    for (int i = 0; i < 26; ++i) table[i] = static_cast<char>('A' + i);
    table[26] = static_cast<char>(142);  // "Ä"
    table[27] = static_cast<char>(153);  // "Ö"
    table[28] = kLetterUe;
    return table;
  }();

  const TDecodedTree& tree_;
};

// Calls `walk(nodes)` with the decoded nodes when there are any, else with
// the file's.
template <typename TWalk>
auto WithTreeNodes(const TWalk& walk) {
  if (const TDecodedTree* tree = DecodedTree()) return walk(TDecodedNodes(*tree));
  return walk(TFileNodes());
}

}  // namespace

}  // namespace lexikulo::internal

// Inside the dictionary library only: the letter tree decoded into memory,
// so that the lookup and the walks read a node with one load instead of
// taking its bits apart.
//
// Each list of the file becomes a run of 64-bit node words in letter order,
// so that a lookup finds a letter's node directly: its place in the run is
// the number of the list's letters below it. The letters of a list are kept
// in the node that leads to it (for the first list, in the tree), so that a
// lookup reads one word per letter. A node word holds
//   bits  0-28  the letters of its continuation list (bit i: letter index i;
//               0: no continuations),
//   bits 29-33  its letter index,
//   bit  34     whether a word ends there,
//   bit  35     whether it is the last of its list in the file's order,
//   bits 36-63  the index of the first node of its continuation list.
// The walks keep the file's sibling order, on which the pattern search's
// order depends: in front of a list of two nodes or more lie the letter
// places of its nodes in file order, a byte each, eight to a word (the
// first eight in the word just before the list, the next in the word before
// that).
//
// A shared list of the file is decoded once. The decoding gives up on a
// file that this form cannot mirror exactly, so that whatever it holds, the
// decoded form answers as the bit reader does or does not exist: a node
// that lies or reaches beyond the file (the reader's endless chain of "Ü"),
// a list that holds a letter twice, a tree of more nodes than the file
// could hold apart from each other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace lexikulo::internal {

class TDecodedTree {
 public:
  // The tree that `file` holds from bit 0, or nothing (see above).
  static std::optional<TDecodedTree> Decode(std::span<const std::uint8_t> file);

  // ---- The node words ----
  static constexpr std::uint64_t kLetterSet = (std::uint64_t{1} << 29) - 1;
  static constexpr int kLetterShift = 29;
  static constexpr std::uint64_t kWordEnd = std::uint64_t{1} << 34;
  static constexpr std::uint64_t kLastInFile = std::uint64_t{1} << 35;
  static constexpr int kChildShift = 36;

  std::uint64_t Node(std::uint32_t at) const { return words_[at]; }
  static int Letter(std::uint64_t node) { return static_cast<int>(node >> kLetterShift) & 31; }
  static std::uint32_t ChildLetters(std::uint64_t node) {
    return static_cast<std::uint32_t>(node & kLetterSet);
  }
  static std::uint32_t Child(std::uint64_t node) {
    return static_cast<std::uint32_t>(node >> kChildShift);
  }

  // The first list: its first node and its letters.
  std::uint32_t RootFirst() const { return root_first_; }
  std::uint32_t RootLetters() const { return root_letters_; }

  // The letter place of the i-th node in file order of the list of two
  // nodes or more whose first node is `first`.
  std::uint32_t PlaceInFile(std::uint32_t first, std::uint32_t i) const {
    return static_cast<std::uint32_t>(words_[first - 1 - i / 8] >> (8 * (i % 8))) & 0xFF;
  }

  // Whether `word` is a word of the tree.
  bool Contains(std::string_view word) const;

  // The memory the form takes (not the room reserved behind it).
  std::size_t Bytes() const { return words_.size() * sizeof(std::uint64_t); }

 private:
  friend class TTreeDecoder;
  std::vector<std::uint64_t> words_;
  std::uint32_t root_first_ = 0;
  std::uint32_t root_letters_ = 0;
  bool popcnt_ = false;  // the processor counts bits in one instruction
};

}  // namespace lexikulo::internal

// The check of a dictionary file, so that the game never plays with a
// damaged one: the structure of its letter tree, and the trailer that
// lexikulo-dict writes behind the tree.
//
// A sound tree is one on which the word lookup, the listing and the
// pattern search agree, laid out as a writer lays it: the nodes reached
// from bit 0 follow one another without a gap up to the padding of the
// last byte, each with a letter code, at most one sibling marker and links
// within the tree; no list holds a letter twice (the lookup stops at the
// first); unfolded, the tree has at most kMaxWalkNodes nodes and no word
// longer than a string's room (where the walks stop).
//
// The trailer (16 bytes at the end of the file, numbers little-endian):
//   0  "LXDT"
//   4  the tree's size in bytes (the file's size less 16)
//   8  the number of words in the tree
//   12 CRC-32 (the common one, polynomial 0xEDB88320) of all bytes before it
// No node of a sound tree reaches it, so the game's reader reads a file
// with a trailer as one without. A file without one counts as a bare tree
// (as lexikulo-dict wrote them before it wrote trailers).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace lexikulo {

constexpr std::size_t kTrailerSize = 16;

// What the check of a tree found. Words counts the words of a sound tree.
struct TTreeCheck {
  bool Sound = false;
  std::uint32_t Words = 0;
};

// The structure of the tree that `tree` holds from bit 0. Used by the
// opening (for a file without a trailer) and by the writer.
TTreeCheck CheckTree(std::span<const std::uint8_t> tree);

// Whether `file`, a whole dictionary file, is sound. With a trailer: its
// size and CRC match (the writer checked the tree before it wrote the
// trailer, so the CRC stands for that check, at a fiftieth of its cost).
// Without one: the whole file is a sound tree. Used by the opening of the
// dictionary.
bool DictionaryFileIsSound(std::span<const std::uint8_t> file);

// The trailer for `tree`, which holds `words` words. Used by the writer.
std::array<std::uint8_t, kTrailerSize> MakeTrailer(std::span<const std::uint8_t> tree,
                                                   std::uint32_t words);

}  // namespace lexikulo

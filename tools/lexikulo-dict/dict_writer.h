// The dictionary writer of the developer tool: turns word lists into the
// game's letter-tree file "lexikulo.bit". It normalises the words of a
// UTF-8 list to the game's 29 capitals, merges identical continuation
// lists into one tree of lists, orders every list, lays the nodes out with
// the narrowest links and, where it makes the file smaller, lets word-end
// nodes share one copy of a continuation list.
//
// Node order within a list: by the number of words below a node, most
// first, ties in alphabet order. Lookups meet the likelier letter earlier,
// and the pattern search, when its candidate limit cuts it off, has walked
// the richest branches first.
//
// Used by lexikulo-dict build and by the tests and benchmarks that need
// small dictionaries of their own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexikulo {

// The game's form of one word of a UTF-8 list: capitals with "Ä" "Ö" "Ü"
// (CP437), "ß" as "SS". Nothing when the word is dropped: not 2 to 15
// letters of the 29, an abbreviation (two or more capitals), or no vowel
// (A E I O U Ä Ö Ü Y).
std::optional<std::string> NormalizeWord(std::string_view utf8);

// What a written file holds, for the tool's report and for tests.
struct TWriterStats {
  std::size_t Words = 0;                    // distinct words
  std::size_t Nodes = 0;                    // nodes written
  std::size_t TreeNodes = 0;                // nodes of the same tree with nothing shared
  std::size_t SharedLists = 0;              // continuation lists written once for several nodes
  std::size_t LinkedEnds = 0;               // word-end nodes that link to such a list
  std::array<std::size_t, 4> LinkWidths{};  // links of 4, 8, 16 and 32 offset bits
  std::int64_t Bits = 0;                    // the tree's bits, before the padding of its last byte
};

// Writes the dictionary file of `words` (CP437, letters of the 29 only, 1 to
// 255 of them; any order, duplicates allowed): the tree, checked as the
// game checks it, and its trailer (dictcheck.h). With `allow_sharing` false
// every continuation list is written where its node is. Throws
// std::invalid_argument for an empty list or a word it cannot hold.
std::vector<std::uint8_t> WriteDictionary(std::vector<std::string> words,
                                          TWriterStats* stats = nullptr, bool allow_sharing = true);

}  // namespace lexikulo

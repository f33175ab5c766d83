// The dictionary "lexikulo.bit" and its reader: a letter tree stored as
// lists of sibling nodes, letters as prefix-free bit codes, each node
// linking forward to its next sibling and (or) its continuations. This
// header holds the code table, the node reader, the word lookup IsWord and
// the dictionary object DictFile with its opening at start-up.
//
// Every read can go through DictFile as a bit seek and single bits. When the
// whole file is in memory the same bits are read straight from a flat copy
// of it, and the lookup and the walks read the tree decoded into memory
// (decoded.h) where the file allows it; all give the same answers (tests and
// the fuzz harness compare them on any bytes).
//
// Damaged files give defined answers: bits beyond the end read as 0, a code
// that begins with 0 reads as "Ü", and a link whose target would lie beyond
// the signed 32-bit range counts as no link (the walk there finds nothing).
// The game never plays with one: the opening checks the file (dictcheck.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "game/dictionary/bitfile.h"

namespace lexikulo {

// The dictionary's file name, in the current directory.
constexpr std::string_view kDictionaryName = "lexikulo.bit";

// ---- The alphabet and its codes ----

constexpr int kLetterCount = 29;                    // "A" to "Z", "Ä", "Ö", "Ü"
constexpr char kLetterUe = static_cast<char>(154);  // "Ü", what a damaged code reads as

// One letter's code: the low Length bits of Value, most significant first.
struct TLetterCode {
  std::uint16_t Value;
  std::uint16_t Length;
};
extern const std::array<TLetterCode, kLetterCount> LetterCodes;

char LetterOf(int index);  // the CP437 byte of letter index 0 to 28

namespace internal {
inline constexpr std::array<std::int8_t, 256> kLetterIndices = [] {
  std::array<std::int8_t, 256> indices{};
  indices.fill(-1);
  for (int i = 0; i < 26; ++i) indices['A' + i] = static_cast<std::int8_t>(i);
  indices[142] = 26;  // "Ä"
  indices[153] = 27;  // "Ö"
  indices[154] = 28;  // "Ü"
  return indices;
}();
}  // namespace internal

// The index of a letter, -1 for any other byte.
inline int LetterIndex(char c) {
  return internal::kLetterIndices[static_cast<unsigned char>(c)];
}

// ---- The dictionary object ----

// The bit file on the dictionary; created by OpenDictionary, released by
// CloseDictionary before every orderly end of the game. Set it only through
// these and UseDictionary, which keep the flat copy and the decoded tree in
// step with it.
extern std::unique_ptr<TBitFile> DictFile;

// What opening the dictionary came to.
enum class TDictionaryOpen {
  kOpened,   // DictFile holds it
  kMissing,  // missing, unreadable or empty (or too little memory)
  kDamaged,  // its tree or its trailer is not sound (dictcheck.h)
};

// Start-up: opens the dictionary `name` (a DOS path; "lexikulo.bit" of the
// current directory for the game) whole, most significant bit first, and
// checks it; DictFile is set only when it is sound. The game's start-up
// reports the other results and ends; the engine tool and the benchmarks
// open theirs the same way.
TDictionaryOpen OpenDictionary(std::string_view name = kDictionaryName);

// Whether DictFile is sound (dictcheck.h); false when it is not held whole
// in memory. Used by OpenDictionary and the developer tool.
bool DictionaryIsSound();

// Releases DictFile (the game's shutdown and its other orderly ends).
void CloseDictionary();

// How the dictionary is read. The first two need the whole file in the
// window; a file held only in part is always read bit by bit.
enum class TDictionaryReads {
  kDecoded,   // the lookup and the walks from the decoded tree, made at the
              // first of them; the bits from the flat copy
  kFlatCopy,  // every read from a flat copy of the file
  kBitByBit,  // every read through DictFile's window, BitsAt (little memory)
};

// Makes `file` the dictionary, read as `reads` says. Used by
// OpenDictionary, the developer tool, tests and benchmarks.
void UseDictionary(std::unique_ptr<TBitFile> file,
                   TDictionaryReads reads = TDictionaryReads::kDecoded);

// 8 x the file size: every node at or beyond this bit holds only zero bits.
std::int64_t DictionaryBits();

// The memory that the decoded tree takes (made now if it is still to be
// made), 0 when the lookup and the walks read the bits. Used by tests and
// benchmarks.
std::size_t DecodedTreeBytes();

// ---- The node reader (the lookup and the pattern search) ----

// Node kinds: what ReadNode yields.
constexpr int kWordEnd = 0;            // a word ends here, no continuations
constexpr int kWordEndAndMore = 1;     // a word ends here, continuations at Child
constexpr int kContinuationsOnly = 2;  // no word ends here, continuations at Child

// Count (1 to 32) bits from BitPos, the first one most significant. The
// caller keeps its own position. Positions beyond the 32-bit range read 0.
std::uint32_t ReadBits(std::int64_t BitPos, int Count);

// The letter whose code starts at BitPos; BitPos moves past the code.
char DecodeLetter(std::int64_t& BitPos);

// A link at BitPos (2-bit width selector, then 4, 8, 16 or 32 bits of
// offset); BitPos moves past it. The target may lie beyond 32 bits.
std::int64_t ReadLink(std::int64_t& BitPos);

// The node at BitPos: its kind, letter, the position of its first
// continuation (Child) and of its next sibling (Sibling), each 0 for none.
int ReadNode(std::int32_t BitPos, char& Letter, std::int32_t& Child, std::int32_t& Sibling);

// Whether `Word` (CP437 capitals) is in the dictionary. Used by the move
// validation.
bool IsWord(std::string_view Word);

// The most nodes that one walk over the tree reads. Far above what a real
// dictionary's tree holds (the German list makes one of 573,000 nodes), it
// stops only walks over damaged files whose links, pointing into shared
// lists again and again, span a tree of exponential size.
constexpr std::int64_t kMaxWalkNodes = std::int64_t{1} << 24;

// Calls `visit` with every word of the dictionary in the order of a
// depth-first walk in file order, a word before the longer words that
// continue it (the order in which the pattern search meets them), until it
// returns false. Nodes beyond the end of the file are left out. False when
// the walk stopped early (by `visit` or after kMaxWalkNodes nodes). Used by
// the developer tool's listing and by tests.
bool ForEachWord(const std::function<bool(std::string_view word)>& visit);

}  // namespace lexikulo

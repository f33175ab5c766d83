// Fixtures of the dictionary tests: files in the scratch directory, small
// dictionaries made by the writer or bit by bit, and the dictionary swap.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/dictionary/dictionary.h"

namespace dicttest {

using Bytes = std::vector<std::uint8_t>;

// The worked example of the format: EN, ER, NE and NEN in 7 bytes.
inline const Bytes kExample = {0x81, 0x16, 0xC0, 0x6A, 0x4B, 0x43, 0xC8};

// The DOS form of a host path, for the game's file layer.
std::string DosPath(const std::filesystem::path& host_path);

// Writes `bytes` under a fresh name in the scratch directory; returns it.
std::string WriteFresh(const Bytes& bytes);

// Makes `bytes` the dictionary (DictFile): whole and read as `reads` says,
// or with a window of `max_size` bytes (read bit by bit).
void UseBytes(const Bytes& bytes, std::int32_t max_size = 0,
              lexikulo::TDictionaryReads reads = lexikulo::TDictionaryReads::kDecoded);

// Every way of reading a whole dictionary.
inline constexpr lexikulo::TDictionaryReads kEveryReads[] = {lexikulo::TDictionaryReads::kDecoded,
                                                             lexikulo::TDictionaryReads::kFlatCopy,
                                                             lexikulo::TDictionaryReads::kBitByBit};

// Every word of the dictionary in use, in the listing's order.
std::vector<std::string> Listed();

// The dictionary file of UTF-8 words of the 29 capitals ("HÄUSER").
Bytes DictionaryOf(std::initializer_list<std::string_view> utf8_words);

// Bytes from bits written as text ("1010100 011 00"); blanks are ignored,
// the last byte is padded with 0 bits.
Bytes BitBytes(std::string_view bits);

// Bytes of a repeatable pseudo-random pattern.
Bytes Pattern(std::size_t size, std::uint32_t seed = 1);

}  // namespace dicttest

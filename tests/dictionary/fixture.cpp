// Fixtures of the dictionary tests.
#include "tests/dictionary/fixture.h"

#include <random>

#include "game/dictionary/dictionary.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "tests/support/test_support.h"
#include "tools/lexikulo-dict/dict_writer.h"

namespace dicttest {

std::string DosPath(const std::filesystem::path& host_path) {
  // A path that has no DOS form comes back as an empty string, not as an exception.
  return dos::FromHostPath(std::filesystem::absolute(host_path).string()).value_or("");
}

std::string WriteFresh(const Bytes& bytes) {
  // Counts across calls, so the file UseBytes writes while the previous dictionary is still in use
  // never takes that one's name.
  static int counter = 0;
  std::string name = "fixture" + std::to_string(++counter) + ".bit";
  testsupport::WriteBytes(testsupport::ScratchDir() / name, bytes);
  return name;
}

void UseBytes(const Bytes& bytes, std::int32_t max_size, lexikulo::TDictionaryReads reads) {
  lexikulo::UseDictionary(lexikulo::TBitFile::Init(WriteFresh(bytes), max_size, true), reads);
}

std::vector<std::string> Listed() {
  std::vector<std::string> words;
  lexikulo::ForEachWord([&](std::string_view word) {
    words.emplace_back(word);
    // True asks for the next word; false would end the listing early.
    return true;
  });
  return words;
}

Bytes DictionaryOf(std::initializer_list<std::string_view> utf8_words) {
  std::vector<std::string> words;
  // In CP437 an umlaut is one byte, so each letter is one char; UTF-8 would give two.
  for (std::string_view word : utf8_words) words.push_back(cp437::FromUtf8(word));
  return lexikulo::WriteDictionary(words);
}

Bytes BitBytes(std::string_view bits) {
  Bytes bytes;
  int count = 0;
  for (char c : bits) {
    if (c != '0' && c != '1') continue;
    // Every eighth bit opens a zero byte, so only 1 bits need setting and the padding comes free.
    if (count % 8 == 0) bytes.push_back(0);
    // The first bit is the highest: "1000 011" becomes 0x86.
    if (c == '1') bytes.back() |= static_cast<std::uint8_t>(0x80 >> (count % 8));
    ++count;
  }
  return bytes;
}

Bytes Pattern(std::size_t size, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}

}  // namespace dicttest

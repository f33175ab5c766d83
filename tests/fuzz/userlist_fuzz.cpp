// Any bytes as the user word list lexikulo.neu, and a word accepted into
// it. The scan reads the lines that the text holds up to its first ^Z; the
// lookup finds each of them; after the append the scan reads the same lines
// and the word, the lookup finds the word, and every byte of the old file is
// still there, the text's own before the new line and those after its end
// behind it.
//
// Input: byte 0 gives the word's length (bits 0-2, 1 to 8 letters) and
// whether the list counts as missing (bit 3); the next bytes, one a letter,
// spell the word; the rest is the file.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/state.h"
#include "game/dictionary/dictionary.h"
#include "game/dictionary/userlist.h"
#include "tests/fuzz/sandbox.h"
#include "tests/fuzz/text_lines.h"

namespace {

using namespace lexikulo;
using fuzzsupport::Require;

constexpr std::size_t kRoom = 255;  // a line's room in the reader

// Whether the scan visits exactly `lines`, in order, and then `last` if it
// is given; compared as they come rather than copied.
bool ScansAs(const std::vector<std::string>& lines, const std::string* last = nullptr) {
  const std::size_t count = lines.size() + (last != nullptr ? 1 : 0);
  std::size_t seen = 0;
  bool same = true;
  ScanUserList([&](std::string_view line) {
    same = same && seen < count && (seen < lines.size() ? lines[seen] : *last) == line;
    ++seen;
    return true;
  });
  return same && seen == count;
}

// The old file's bytes around the new line: all before the text's end come
// first, all from it on come last, and the file grew by the line (and the
// line end that a last line without one needs).
void RequireKept(std::string_view before, std::string_view after, std::string_view line) {
  const std::size_t end = fuzzsupport::TextPart(before).size();
  Require(after.size() >= before.size() + line.size() &&
              after.size() <= before.size() + line.size() + 2,
          "the list grew by more than the line");
  Require(after.substr(0, end) == before.substr(0, end), "a byte of the text was changed");
  Require(after.substr(after.size() - (before.size() - end)) == before.substr(end),
          "a byte after the text's end was lost");
  Require(after.find(line, end) != std::string_view::npos, "the line is not in the list");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzzsupport::Sandbox();
  ResetAllState();
  const std::size_t length = std::min<std::size_t>(1 + (data[0] & 7), size - 1);
  std::string word;
  for (std::size_t i = 1; i <= length; ++i) word += LetterOf(data[i] % kLetterCount);
  const std::string_view before(reinterpret_cast<const char*>(data) + 1 + length,
                                size - 1 - length);
  fuzzsupport::WriteHostFile(kUserListName, before);
  const bool listed = (data[0] & 8) == 0;
  Work.UserListExists = listed;

  const std::vector<std::string> lines =
      listed ? fuzzsupport::TextLines(before, kRoom) : std::vector<std::string>{};
  Require(ScansAs(lines), "the scan differs from the text's lines");
  for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 8); ++i) {
    Require(IsUserWord(lines[i]), "a line of the list is not found");
  }

  Require(AppendUserWord(word) == TUserListAppend::kStored, "the word was not stored");
  Require(Work.UserListExists, "the list counts as missing after the append");
  const auto bytes = fuzzsupport::ReadHostFile(kUserListName);
  const std::string_view after(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  Require(ScansAs(lines, &word), "the scan after the append is not the old lines and the word");
  Require(IsUserWord(word), "the appended word is not found");
  if (!listed) {
    Require(after == word + "\r\n", "a new list holds more than the word");
  } else {
    RequireKept(before, after, word + "\r\n");
  }
  return 0;
}

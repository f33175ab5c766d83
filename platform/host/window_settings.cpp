// The window settings file (window_settings.h), read and written through
// the DOS layer, so that it lands where the program's other files are.
#include "platform/host/window_settings.h"

#include <charconv>
#include <string_view>

#include "platform/dos/dos.h"

namespace host::internal {
namespace {

constexpr int kMinWidth = 640, kMinHeight = 480, kMaxSide = 16384;
// The longest line that can be accepted, "16384 16384 fullscreen", has 22 characters.
constexpr std::size_t kMaxLine = 40;

// The next blank-separated word of `line`, consumed.
std::string_view NextWord(std::string_view& line) {
  std::size_t start = line.find_first_not_of(' ');
  // With nothing but blanks left, the word is empty and so is the rest of the line; callers see a
  // missing word as an empty one.
  if (start == std::string_view::npos) start = line.size();
  line.remove_prefix(start);
  std::size_t end = line.find(' ');
  if (end == std::string_view::npos) end = line.size();
  std::string_view word = line.substr(0, end);
  line.remove_prefix(end);
  return word;
}

// An empty word, a leading plus sign and a number too big for int all make from_chars fail; the
// end check refuses trailing characters, as in "640x".
std::optional<int> Side(std::string_view word, int min) {
  int value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < min || value > kMaxSide) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::string WindowSettingsFile(const std::string& program) {
  return program + ".win";
}

std::optional<TWindowSettings> ReadWindowSettings(const std::string& file) {
  dos::TFile in;
  if (in.Open(file, dos::OpenMode::kRead) != dos::kOk) return std::nullopt;
  std::string text;
  // The file must end with its first line, so anything after it voids the settings.
  if (in.ReadLine(text, kMaxLine) != dos::kOk || !in.Eof()) return std::nullopt;
  std::string_view line = text;
  // Each NextWord call shortens the line, so these three statements must stay in the file's order.
  std::optional<int> width = Side(NextWord(line), kMinWidth);
  std::optional<int> height = Side(NextWord(line), kMinHeight);
  std::string_view state = NextWord(line);
  // A fourth word is refused here; a missing third one leaves the state empty and fails the next
  // check.
  if (!width || !height || !NextWord(line).empty()) return std::nullopt;
  if (state != "window" && state != "fullscreen") return std::nullopt;
  return TWindowSettings{*width, *height, state == "fullscreen"};
}

std::string WriteWindowSettings(const std::string& file, const TWindowSettings& settings) {
  // Must stay in the form ReadWindowSettings accepts. The sizes are written unchecked, and one
  // outside the limits makes the next read give no settings.
  std::string line = std::to_string(settings.width) + " " + std::to_string(settings.height) +
                     (settings.fullscreen ? " fullscreen" : " window") + "\r\n";
  int code = dos::WriteWholeFile(file, line.data(), line.size());
  if (code == dos::kOk) return {};
  return file + ": DOS error " + std::to_string(code);
}

}  // namespace host::internal

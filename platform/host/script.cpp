// The parser of the headless machine's input script (the format is in
// script.h). Every command becomes one or more timed events; `click` and
// `type` are spelt out into their moves, buttons, keys and waits here, so
// that the machine only applies primitive events.
#include "platform/host/script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

#include "platform/cp437/cp437.h"
#include "platform/host/machine.h"

namespace host::internal {
namespace {

using TKind = TScriptEvent::TKind;

// Generous bounds that keep every sum of times and every coordinate far
// from overflowing.
constexpr std::uint64_t kMaxWait = 1'000'000'000;
constexpr long kMaxCoordinate = 100'000;
constexpr std::uint64_t kClickWait = 60;
constexpr std::uint64_t kTypeWait = 10;

struct TKeyName {
  std::string_view name;
  std::uint16_t key;
};
// The names are in lower case because Key lowers the word before it compares. Each is longer than
// one character, so none hides a character that could be typed.
constexpr std::array<TKeyName, 10> kKeyNames = {{
    {"enter", CharKey(13)},
    {"esc", CharKey(27)},
    {"backspace", CharKey(8)},
    {"tab", CharKey(9)},
    {"space", CharKey(' ')},
    {"left", ExtendedKey(scan::kLeft)},
    {"right", ExtendedKey(scan::kRight)},
    {"up", ExtendedKey(scan::kUp)},
    {"down", ExtendedKey(scan::kDown)},
    {"escape", CharKey(27)},
}};

TScriptEvent Event(TKind kind) {
  TScriptEvent event;
  event.kind = kind;
  return event;
}

TScriptEvent Button(TKind kind, unsigned button) {
  TScriptEvent event = Event(kind);
  event.button = button;
  return event;
}

TScriptEvent KeyEvent(std::uint16_t key) {
  TScriptEvent event = Event(TKind::kKey);
  event.key = key;
  return event;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string Lower(std::string_view word) {
  std::string out(word);
  // tolower is undefined for negative values, which the bytes of a UTF-8 character would be where
  // char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The blank-separated words of a line, into `words` (kept from line to
// line, so that a long script is not an allocation a line).
void Words(std::string_view line, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Blanks at the end of the line leave i at start, so no empty word is stored; callers rely on
    // that when they take front() of a word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
}

// The text behind `word` (a part of `line`) and the one blank after it.
std::string_view RestAfter(std::string_view line, std::string_view word) {
  // The word must be a view into the same line, since its place is found by subtracting pointers.
  // Only one blank is dropped: "type  hi" with two blanks leaves " hi", and a bare "type" leaves
  // nothing.
  std::size_t end = static_cast<std::size_t>(word.data() - line.data()) + word.size();
  return end < line.size() ? line.substr(end + 1) : std::string_view();
}

std::optional<long> Number(std::string_view word, long min, long max) {
  long value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up, so "12x" is refused, as is "+5", since from_chars takes no
  // plus sign.
  if (ec != std::errc() || end != word.data() + word.size() || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

std::optional<unsigned> ButtonNamed(std::string_view word) {
  std::string name = Lower(word);
  if (name == "left") return 1u;
  if (name == "right") return 2u;
  if (name == "middle") return 4u;
  return std::nullopt;
}

// A key name, or a single character of code page 437.
std::optional<std::uint16_t> Key(std::string_view word) {
  std::string name = Lower(word);
  for (const TKeyName& k : kKeyNames) {
    if (k.name == name) return k.key;
  }
  // The conversion starts from the word as written, not from the lowered name, so "A" stays 65. A
  // word of several characters that is no key name is refused, and so is a zero byte, which stands
  // for a character the code page lacks.
  std::string cp = cp437::FromUtf8(word, 0);
  if (cp.size() != 1 || cp[0] == 0) return std::nullopt;
  return CharKey(static_cast<unsigned char>(cp[0]));
}

// Feeds on one line at a time and collects the events, each stamped with the script's clock. Line
// is called in the order of the text until it returns false, then Take once, as it moves the
// result out. The name is kept as a view and must outlive the parser.
class TParser {
 public:
  explicit TParser(std::string_view name) : name_(name) {}

  // False (with the error set) when the line is not a command.
  bool Line(std::string_view line, int number) {
    number_ = number;
    std::vector<std::string_view>& words = words_;
    Words(line, words);
    if (words.empty() || words[0].front() == '#') return true;
    std::string command = Lower(words[0]);
    // This comes before the comment is cut off, because the text of `type` keeps its "#" and its
    // blanks.
    if (command == "type") return Type(RestAfter(line, words[0]));
    // A word that starts with "#" begins a comment, except as the key of `key`.
    std::size_t first = std::min<std::size_t>(command == "key" ? 2 : 1, words.size());
    // For `key` the search begins behind the key itself: "key # # note" types "#" and drops the
    // rest.
    auto comment = std::find_if(words.begin() + static_cast<std::ptrdiff_t>(first), words.end(),
                                [](std::string_view w) { return w.front() == '#'; });
    // The tail goes first, since erasing the front word would invalidate the iterator `comment`.
    words.erase(comment, words.end());
    words.erase(words.begin());
    return Command(command, words);
  }

  TScript Take() {
    // After an error the end time stays 0.
    if (script_.error.empty()) script_.end_time = time_;
    return std::move(script_);
  }

 private:
  // The handlers return false only by way of Error, so a false result comes with a message set.
  bool Command(const std::string& command, const std::vector<std::string_view>& args) {
    if (command == "wait") return Wait(args);
    if (command == "move") return Move(args);
    if (command == "down" || command == "up") return Press(command == "down", args);
    if (command == "click") return Click(args);
    if (command == "key") return KeyCommand(args);
    if (command == "shot") return Shot(args);
    if (command == "quit") return Expect(args, 0, "quit") && Add(Event(TKind::kQuit));
    return Error("unknown command \"" + command + "\"");
  }

  bool Wait(const std::vector<std::string_view>& args) {
    if (!Expect(args, 1, "wait MS")) return false;
    auto ms = Number(args[0], 0, kMaxWait);
    if (!ms) return Error("wait needs milliseconds from 0 to 1000000000");
    time_ += static_cast<std::uint64_t>(*ms);
    return true;
  }

  // Sets x and y only when both numbers parse. Negative and off-screen positions are accepted
  // here, and the bounds make the casts to int lossless.
  bool Position(std::string_view wx, std::string_view wy, int& x, int& y) {
    auto px = Number(wx, -kMaxCoordinate, kMaxCoordinate);
    auto py = Number(wy, -kMaxCoordinate, kMaxCoordinate);
    if (!px || !py) return Error("a position is two whole numbers X Y");
    x = static_cast<int>(*px);
    y = static_cast<int>(*py);
    return true;
  }

  bool Move(const std::vector<std::string_view>& args) {
    TScriptEvent event = Event(TKind::kMove);
    // The order matters: Expect makes sure that both arguments exist, and Position fills the event
    // before Add takes its copy.
    return Expect(args, 2, "move X Y") && Position(args[0], args[1], event.x, event.y) &&
           Add(event);
  }

  bool Press(bool down, const std::vector<std::string_view>& args) {
    if (!Expect(args, 1, down ? "down BUTTON" : "up BUTTON")) return false;
    auto button = ButtonNamed(args[0]);
    if (!button) return Error("a button is left, right or middle");
    return Add(Button(down ? TKind::kDown : TKind::kUp, *button));
  }

  // Everything is checked before the first Add. A click at time 100 gives the move and the press
  // at 100 and the release at 160, and leaves the clock at 220.
  bool Click(const std::vector<std::string_view>& args) {
    if (args.size() != 2 && args.size() != 3) return Error("usage: click X Y [BUTTON]");
    TScriptEvent move = Event(TKind::kMove);
    if (!Position(args[0], args[1], move.x, move.y)) return false;
    std::optional<unsigned> button = args.size() == 3 ? ButtonNamed(args[2]) : 1u;
    if (!button) return Error("a button is left, right or middle");
    Add(move);
    Add(Button(TKind::kDown, *button));
    time_ += kClickWait;
    Add(Button(TKind::kUp, *button));
    time_ += kClickWait;
    return true;
  }

  bool KeyCommand(const std::vector<std::string_view>& args) {
    if (!Expect(args, 1, "key K")) return false;
    auto key = Key(args[0]);
    if (!key) return Error("unknown key \"" + std::string(args[0]) + "\"");
    return Add(KeyEvent(*key));
  }

  // A carriage return left by a CR LF line end is not typed, but other blanks at the end are. "ab"
  // at time 0 gives "a" at 0 and "b" at 10, and leaves the clock at 20.
  bool Type(std::string_view text) {
    while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    std::string cp = cp437::FromUtf8(text, 0);
    if (cp.empty()) return Error("usage: type TEXT");
    if (cp.find('\0') != std::string::npos) {
      return Error("type: a character that code page 437 does not have");
    }
    for (char c : cp) {
      Add(KeyEvent(CharKey(static_cast<unsigned char>(c))));
      time_ += kTypeWait;
    }
    return true;
  }

  bool Shot(const std::vector<std::string_view>& args) {
    if (!Expect(args, 1, "shot FILE.png")) return false;
    TScriptEvent shot = Event(TKind::kShot);
    // The words are split at blanks, so a file name cannot contain one.
    shot.file = std::string(args[0]);
    return Add(shot);
  }

  bool Expect(const std::vector<std::string_view>& args, std::size_t count,
              std::string_view usage) {
    return args.size() == count || Error("usage: " + std::string(usage));
  }

  // Stamps the event with the current clock. The clock never runs backwards, so appending is
  // enough to keep the events in time order. It returns true so that handlers can end with it.
  bool Add(TScriptEvent event) {
    event.time = time_;
    script_.events.push_back(std::move(event));
    return true;
  }

  // Drops the events gathered so far, so a script with an error carries none. It returns false so
  // that a handler can report and leave in one statement.
  bool Error(const std::string& message) {
    script_.error = std::string(name_) + ":" + std::to_string(number_) + ": " + message;
    script_.events.clear();
    return false;
  }

  std::string_view name_;
  std::vector<std::string_view> words_;
  int number_ = 0;
  std::uint64_t time_ = 0;
  TScript script_;
};

}  // namespace

TScript ParseScript(std::string_view text, std::string_view name) {
  TParser parser(name);
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A newline at the very end leaves no text and so adds no extra line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Stops at the first bad line, so the error names that one. The number is raised for comments
    // and blank lines too, and so matches the line in the file.
    if (!parser.Line(line, ++number)) break;
  }
  return parser.Take();
}

}  // namespace host::internal

// The headless backend: the screen lives only in memory, the keys come from
// a script, and "dump" writes the screen as text, so that tests can drive
// the program and read what it shows.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/tv/screen.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// The keys a script names, besides Alt-LETTER.
int NamedKey(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const struct {
    const char* name;
    int key;
  } kKeys[] = {{"enter", kbEnter},       {"esc", kbEsc},        {"tab", kbTab},
               {"shifttab", kbShiftTab}, {"backspace", kbBack}, {"del", kbDel},
               {"home", kbHome},         {"end", kbEnd},        {"left", kbLeft},
               {"right", kbRight},       {"up", kbUp},          {"down", kbDown},
               {"space", ' '},           {"ctrl-c", kbCtrlC}};
  for (const auto& k : kKeys) {
    if (name == k.name) return k.key;
  }
  if (name.size() == 5 && name.compare(0, 4, "alt-") == 0 && std::isalpha(name[4])) {
    return AltKey(static_cast<char>(std::toupper(name[4])));
  }
  return kbNone;
}

class THeadless : public TBackend {
 public:
  THeadless(std::ifstream script, fs::path start_dir)
      : script_(std::move(script)), start_dir_(std::move(start_dir)) {}

  void Present(const TScreen& screen) override { shown_ = screen; }
  void Pause(unsigned /*ms*/) override {}

  TEvent WaitEvent() override {
    for (;;) {
      if (!typed_.empty()) {
        TEvent event;
        event.What = evKeyDown;
        event.Key = typed_.front();
        typed_.pop_front();
        return event;
      }
      if (!NextLine()) dos::Halt(3);
      TEvent event;
      if (Perform(Take(), event)) return event;
    }
  }

  std::optional<TEvent> PollEvent() override {
    if (!NextLine() || !IsPress(*next_)) return std::nullopt;
    TEvent event;
    Perform(Take(), event);
    return event;
  }

  void FlushInput() override {
    while (NextLine() && IsPress(*next_)) Take();
  }

 private:
  // Reads ahead to the next line that is no comment; false at the end.
  bool NextLine() {
    while (!next_) {
      std::string line;
      if (!std::getline(script_, line)) return false;
      ++line_number_;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::size_t start = line.find_first_not_of(" \t");
      if (start != std::string::npos && line[start] != '#') next_ = line.substr(start);
    }
    return true;
  }
  std::string Take() {
    std::string line = std::move(*next_);
    next_.reset();
    return line;
  }
  static bool IsPress(const std::string& line) { return line.compare(0, 6, "press ") == 0; }

  // Carries out one line; true when it gave an event.
  bool Perform(const std::string& line, TEvent& event) {
    std::size_t blank = line.find(' ');
    std::string command = line.substr(0, blank);
    std::string arg = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (command == "type") {
      for (char c : cp437::FromUtf8(arg)) typed_.push_back(static_cast<unsigned char>(c));
      return false;
    }
    if (command == "dump" && !arg.empty()) {
      Dump(arg);
      return false;
    }
    if ((command == "key" || command == "press") && NamedKey(arg) != kbNone) {
      event.What = evKeyDown;
      event.Key = NamedKey(arg);
      return true;
    }
    int x = 0, y = 0;
    char rest = 0;
    if (command == "click" && std::sscanf(arg.c_str(), "%d %d %c", &x, &y, &rest) == 2) {
      event.What = evMouseDown;
      event.Where = {x, y};
      return true;
    }
    std::fprintf(stderr, "setup: input script line %d not understood: %s\n", line_number_,
                 line.c_str());
    dos::Halt(2);
  }

  // The screen as 25 lines of UTF-8 text; the file is replaced only once it
  // is complete.
  void Dump(const std::string& name) {
    fs::path target = start_dir_ / name;
    fs::path temporary = target;
    temporary += ".part";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      for (int y = 0; y < kScreenHeight; ++y) out << shown_.RowText(y) << '\n';
      if (!out) return;
    }
    std::error_code ignored;
    fs::rename(temporary, target, ignored);
  }

  std::ifstream script_;
  fs::path start_dir_;
  std::optional<std::string> next_;  // read ahead, not yet carried out
  std::deque<int> typed_;
  TScreen shown_;
  int line_number_ = 0;
};

}  // namespace

std::unique_ptr<TBackend> OpenHeadless(const std::string& script_path) {
  std::ifstream script(script_path, std::ios::binary);
  if (!script) return nullptr;
  std::error_code ec;
  fs::path start_dir = fs::current_path(ec);
  return std::make_unique<THeadless>(std::move(script), std::move(start_dir));
}

}  // namespace tv

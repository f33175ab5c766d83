// The terminal backend, through ncursesw: the 80 x 25 screen centred in the
// terminal, the PC colours mapped onto the terminal's (or onto reverse,
// bold and underline without colours), code page 437 shown as Unicode, and
// keys and left clicks read back as events. The signals that end the
// program give the terminal back here too.
#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/tv/screen.h"
#include "platform/tv/views.h"

namespace tv {
namespace {

// What a signal handler needs to give the terminal back without curses:
// the modes the terminal had before, and the strings that reset its
// attributes, show the cursor and leave the program's screen.
struct TSavedTerminal {
  std::atomic<bool> saved{false};
  struct termios modes {};
  char leave[512] = {};
  std::size_t leave_size = 0;
};
TSavedTerminal g_saved;
static_assert(std::atomic<bool>::is_always_lock_free);

int CollectLeave(int ch) {
  if (g_saved.leave_size < sizeof g_saved.leave) {
    g_saved.leave[g_saved.leave_size++] = static_cast<char>(ch);
  }
  return ch;
}

void AddLeave(const char* capability) {
  char* text = tigetstr(capability);
  if (text != nullptr && text != reinterpret_cast<char*>(-1)) tputs(text, 1, CollectLeave);
}

// Called once curses has the terminal, whose modes were saved before.
void SaveLeaveStrings() {
  g_saved.leave_size = 0;
  for (const char* capability : {"sgr0", "cnorm", "rmkx"}) AddLeave(capability);
  char* mouse = tigetstr("kmous");
  if (mouse != nullptr && mouse != reinterpret_cast<char*>(-1) && *mouse != '\0') {
    for (char c : std::string_view("\033[?1006l\033[?1000l")) CollectLeave(c);
  }
  AddLeave("rmcup");
  g_saved.saved.store(true);
}

void (*g_cleanup)() = nullptr;

extern "C" void OnEndingSignal(int signal_number) {
  if (g_cleanup != nullptr) g_cleanup();
  if (g_saved.saved.load()) {
    (void)!::write(STDOUT_FILENO, g_saved.leave, g_saved.leave_size);
    ::tcsetattr(STDOUT_FILENO, TCSANOW, &g_saved.modes);
  }
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Whether the terminal can place the cursor anywhere; a dumb one cannot
// draw windows at all.
bool CanPlaceCursor() {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
  char* cup = tigetstr("cup");
  bool can = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return can;
}

// Without colours the attributes of the scheme become the terminal's video
// attributes, so that the focus still shows.
attr_t MonoAttributes(std::uint8_t attr) {
  switch (attr) {
    case colours::kButtonFocused:
      return A_REVERSE | A_BOLD;
    case colours::kInputSelected:
      return A_REVERSE;
    case colours::kInputNormal:
    case colours::kInputArrow:
      return A_UNDERLINE;
    case colours::kButtonHotKey:
      return A_UNDERLINE | A_BOLD;
    default:
      return (attr & 8) != 0 ? A_BOLD : A_NORMAL;
  }
}

// The PC's colour numbers (blue is 1, red 4) in curses' order.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The screen shows CP437 as Unicode, which needs a UTF-8 character type
// even when the environment names none.
void UseUtf8() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

class TTerminal : public TBackend {
 public:
  explicit TTerminal(SCREEN* screen) : screen_(screen) {
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr);
    mouseinterval(0);
    if (has_colors()) start_color();
    curs_set(0);
  }
  ~TTerminal() override {
    g_saved.saved.store(false);
    endwin();
    delscreen(screen_);
  }

  void Present(const TScreen& screen) override {
    shown_ = screen;
    Paint();
  }

  void Pause(unsigned ms) override { napms(static_cast<int>(ms)); }

  TEvent WaitEvent() override {
    for (;;) {
      wint_t ch = 0;
      int kind = wget_wch(stdscr, &ch);
      if (kind == ERR) {
        if (errno == EINTR) continue;
        dos::Halt(3);  // the terminal is gone
      }
      TEvent event;
      if (Translate(kind, ch, event)) return event;
    }
  }

  std::optional<TEvent> PollEvent() override {
    nodelay(stdscr, TRUE);
    std::optional<TEvent> found;
    for (;;) {
      wint_t ch = 0;
      int kind = wget_wch(stdscr, &ch);
      TEvent event;
      if (kind == ERR) break;
      if (Translate(kind, ch, event)) {
        found = event;
        break;
      }
    }
    nodelay(stdscr, FALSE);
    return found;
  }

  void FlushInput() override { flushinp(); }

 private:
  // What the user cannot see is not answered: input waits until the screen
  // was painted on a terminal large enough.
  bool Translate(int kind, wint_t ch, TEvent& event) {
    bool have = kind == KEY_CODE_YES ? FunctionKey(ch, event) : CharacterKey(ch, event);
    return have && !shown_too_small_;
  }

  bool FunctionKey(wint_t ch, TEvent& event) {
    static const std::pair<wint_t, int> kKeys[] = {
        {KEY_ENTER, kbEnter}, {KEY_BTAB, kbShiftTab}, {KEY_BACKSPACE, kbBack}, {KEY_DC, kbDel},
        {KEY_HOME, kbHome},   {KEY_END, kbEnd},       {KEY_LEFT, kbLeft},      {KEY_RIGHT, kbRight},
        {KEY_UP, kbUp},       {KEY_DOWN, kbDown}};
    if (ch == KEY_RESIZE) {
      erase();
      Paint();
      return false;
    }
    if (ch == KEY_MOUSE) {
      MEVENT m;
      if (getmouse(&m) != OK || (m.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) == 0) return false;
      event.What = evMouseDown;
      event.Where = {m.x - OffsetX(), m.y - OffsetY()};
      return true;
    }
    for (const auto& [code, key] : kKeys) {
      if (ch == code) {
        event.What = evKeyDown;
        event.Key = key;
        return true;
      }
    }
    return false;
  }

  bool CharacterKey(wint_t ch, TEvent& event) {
    event.What = evKeyDown;
    switch (ch) {
      case 27:
        event.Key = AltOrEscape();
        return event.Key != kbNone;
      case '\r':
      case '\n':
        event.Key = kbEnter;
        return true;
      case '\t':
        event.Key = kbTab;
        return true;
      case 8:
      case 127:
        event.Key = kbBack;
        return true;
      case 3:  // raw mode: Ctrl+C is a key, no signal
        event.Key = kbCtrlC;
        return true;
      default:
        break;
    }
    if (ch < 32) return false;
    unsigned char byte = cp437::FromUnicode(static_cast<char32_t>(ch), 0);
    event.Key = byte;
    return byte >= 32;
  }

  // A terminal sends Alt and a letter as Escape followed by the letter.
  // Anything else after it is a key of its own, read next; the wait for it
  // keeps the delay the caller set (PollEvent must not block).
  int AltOrEscape() {
    const int delay = wgetdelay(stdscr);
    wint_t next = 0;
    wtimeout(stdscr, 30);
    int kind = wget_wch(stdscr, &next);
    wtimeout(stdscr, delay);
    if (kind == ERR) return kbEsc;
    if (kind == OK && next < 128 && std::isalpha(static_cast<int>(next))) {
      return AltKey(static_cast<char>(std::toupper(static_cast<int>(next))));
    }
    if (kind == KEY_CODE_YES) {
      ungetch(static_cast<int>(next));
    } else {
      unget_wch(static_cast<wchar_t>(next));
    }
    return kbEsc;
  }

  int OffsetX() const { return COLS > kScreenWidth ? (COLS - kScreenWidth) / 2 : 0; }
  int OffsetY() const { return LINES > kScreenHeight ? (LINES - kScreenHeight) / 2 : 0; }

  bool TooSmall() const { return COLS < kScreenWidth || LINES < kScreenHeight; }

  // Says how large the terminal must be, wrapped at blanks.
  void PaintTooSmall() {
    erase();
    std::wstring text =
        L"Das Terminal ist zu klein: setup braucht " + std::to_wstring(kScreenWidth) + L" \u00D7 " +
        std::to_wstring(kScreenHeight) + L" Zeichen, es hat " + std::to_wstring(COLS) +
        L" \u00D7 " + std::to_wstring(LINES) + L". Bitte vergr\u00F6\u00DFern Sie es.";
    std::size_t at = 0;
    const auto width = static_cast<std::size_t>(std::max(COLS, 1));
    for (int y = 0; y < LINES && at < text.size(); ++y) {
      std::size_t take = std::min(width, text.size() - at);
      if (at + take < text.size()) {
        std::size_t blank = text.rfind(L' ', at + take);
        if (blank != std::wstring::npos && blank > at) take = blank - at;
      }
      mvaddnwstr(y, 0, text.c_str() + at, static_cast<int>(take));
      at += take;
      while (at < text.size() && text[at] == L' ') ++at;
    }
    curs_set(0);
    refresh();
  }

  void Paint() {
    shown_too_small_ = TooSmall();
    if (shown_too_small_) {
      PaintTooSmall();
      return;
    }
    const int ox = OffsetX(), oy = OffsetY();
    for (int y = 0; y < kScreenHeight && y + oy < LINES; ++y) {
      for (int x = 0; x < kScreenWidth && x + ox < COLS; ++x) {
        const TCell& cell = shown_.At(x, y);
        wchar_t text[2] = {static_cast<wchar_t>(cp437::ToUnicode(cell.Char, true)), 0};
        if (text[0] == 0) text[0] = L' ';
        attr_t attrs = A_NORMAL;
        short pair = ColourPair(cell.Attr, attrs);
        cchar_t c;
        setcchar(&c, text, attrs, pair, nullptr);
        mvadd_wch(y + oy, x + ox, &c);
      }
    }
    if (shown_.CursorVisible) {
      move(shown_.Cursor.y + oy, shown_.Cursor.x + ox);
      curs_set(1);
    } else {
      curs_set(0);
    }
    refresh();
  }

  // The curses colour pair of a PC attribute, made when first needed; a
  // bright foreground is the bright colour where the terminal has sixteen,
  // else bold.
  short ColourPair(std::uint8_t attr, attr_t& attrs) {
    if (!has_colors()) {
      attrs = MonoAttributes(attr);
      return 0;
    }
    short fg = kCursesColour[attr & 7], bg = kCursesColour[(attr >> 4) & 7];
    if ((attr & 8) != 0) {
      if (COLORS >= 16) {
        fg = static_cast<short>(fg + 8);
      } else {
        attrs |= A_BOLD;
      }
    }
    auto key = std::make_pair(fg, bg);
    auto it = pairs_.find(key);
    if (it != pairs_.end()) return it->second;
    if (next_pair_ >= COLOR_PAIRS || next_pair_ > 255) return 0;
    init_pair(next_pair_, fg, bg);
    pairs_[key] = next_pair_;
    return next_pair_++;
  }

  SCREEN* screen_;
  TScreen shown_;
  bool shown_too_small_ = false;  // the terminal showed only how large it must be
  std::map<std::pair<short, short>, short> pairs_;
  short next_pair_ = 1;
};

}  // namespace

std::unique_ptr<TBackend> OpenTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || !CanPlaceCursor()) return nullptr;
  UseUtf8();
  if (::tcgetattr(STDOUT_FILENO, &g_saved.modes) != 0) return nullptr;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) return nullptr;
  set_term(screen);
  auto terminal = std::make_unique<TTerminal>(screen);
  SaveLeaveStrings();
  return terminal;
}

void CatchEndingSignals(void (*cleanup)()) {
  g_cleanup = cleanup;
  static const int kEnding[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,
                                SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2};
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kEnding) sigaddset(&action.sa_mask, signal_number);
  for (int signal_number : kEnding) sigaction(signal_number, &action, nullptr);
}

}  // namespace tv

// The terminal backend, through ncursesw: the 80 x 25 screen centred in the
// terminal, the PC colours mapped onto the terminal's, code page 437 shown
// as Unicode, and keys and left clicks read back as events.
#include <langinfo.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <map>
#include <utility>

#include <ncursesw/curses.h>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/tv/screen.h"

namespace tv {
namespace {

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
      TEvent event;
      if (kind == ERR) {
        if (errno == EINTR) continue;
        dos::Halt(3);  // the terminal is gone
      }
      bool have = kind == KEY_CODE_YES ? FunctionKey(ch, event) : CharacterKey(ch, event);
      if (have) return event;
    }
  }

 private:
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
      default:
        break;
    }
    if (ch < 32) return false;
    unsigned char byte = cp437::FromUnicode(static_cast<char32_t>(ch), 0);
    event.Key = byte;
    return byte >= 32;
  }

  // A terminal sends Alt and a letter as Escape followed by the letter.
  int AltOrEscape() {
    wint_t next = 0;
    wtimeout(stdscr, 30);
    int kind = wget_wch(stdscr, &next);
    wtimeout(stdscr, -1);
    if (kind == ERR) return kbEsc;
    if (kind == OK && next < 128 && std::isalpha(static_cast<int>(next))) {
      return AltKey(static_cast<char>(std::toupper(static_cast<int>(next))));
    }
    return kbNone;
  }

  int OffsetX() const { return COLS > kScreenWidth ? (COLS - kScreenWidth) / 2 : 0; }
  int OffsetY() const { return LINES > kScreenHeight ? (LINES - kScreenHeight) / 2 : 0; }

  void Paint() {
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
    if (!has_colors()) return 0;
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
  std::map<std::pair<short, short>, short> pairs_;
  short next_pair_ = 1;
};

}  // namespace

std::unique_ptr<TBackend> OpenTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  UseUtf8();
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) return nullptr;
  set_term(screen);
  return std::make_unique<TTerminal>(screen);
}

}  // namespace tv

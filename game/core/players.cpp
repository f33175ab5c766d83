// The player entry dialog: first the count buttons, then the names one
// player after the other, typed on the keyboard or clicked on the keys at
// the bottom of the panel. Delete on an empty name goes back to the player
// before. The dialog draws in the left panel (x below 480) and leaves it
// clear; the caller redraws the board.
#include "game/core/players.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/state.h"
#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "game/ui/layout.h"
#include "platform/clock/clock.h"
#include "platform/graph/graph.h"
#include "platform/keyboard/keyboard.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {
namespace {

constexpr unsigned char kDelete = 8, kEnter = 13, kSpace = ' ';
constexpr unsigned char kAUmlaut = 142, kOUmlaut = 153, kUUmlaut = 154;
constexpr std::size_t kNameRoom = 10;

// What the dialog keeps when it is opened during a game.
struct TOldPlayers {
  std::array<TPlayerName, kPlayersMax + 1> names;
  std::array<std::uint16_t, kPlayersMax + 1> scores;
};

struct TKey {
  TRect rect;
  std::string caption;
};

void ClearPanel() {
  FillArea(0, 0, 490, graph::GetMaxY());
}

void DrawRect(const TRect& r, std::string_view caption, bool pressed = false) {
  Button(r, 6, caption, pressed);
}

// Texts and names are set in TriplexFont size 2; the buttons leave the small
// font behind, so the style is set for every text.
void PanelText(int x, int y, int colour, std::string_view text) {
  mouse::HideMouse();
  graph::SetTextStyle(graph::TriplexFont, graph::HorizDir, 2);
  graph::SetColor(colour);
  graph::OutTextXY(x, y, text);
  mouse::ShowMouse();
}

void Prompt(std::string_view text) {
  mouse::HideMouse();
  FillArea(0, 0, 490, 90);
  PanelText(5, 5, 6, text);
  mouse::ShowMouse();
}

// ---- The number of players ----

constexpr TRect kCancelButton = {20, 440, 100, 460};

TRect CountButton(int k) {
  return {100 * (k - 1) + 10, 100, 100 * (k - 1) + 90, 120};
}

std::string CountCaption(int k) {
  return Decimal(k) + " Spieler";
}

int CountAt(int x, int y) {
  if (y <= 100 || y >= 120) return 0;
  for (int k = 1; k <= kPlayersMax; ++k) {
    if (x >= CountButton(k).x1 && x <= CountButton(k).x2) return k;
  }
  return 0;
}

// Returns the number of players chosen, or 0 for "Abbruch".
int ChooseCount(bool duringGame) {
  mouse::HideMouse();
  ClearPanel();
  mouse::SetMouseWindow(0, 0, 480, 480);
  graph::SetBkColor(0);
  PanelText(5, 5, 6, "Bitte geben sie die Spieleranzahl an:");
  if (duringGame) DrawRect(kCancelButton, "Abbruch");
  mouse::ShowMouse();
  for (int k = 1; k <= kPlayersMax; ++k) DrawRect(CountButton(k), CountCaption(k));
  mouse::SetMousePos(200, 200);
  for (;;) {
    int button = WaitForClick();
    const int x = Work.MouseX, y = Work.MouseY;
    if (x > 20 && x < 100 && y > 440 && y < 460) button = 2;
    const int k = button == 1 ? CountAt(x, y) : 0;
    if (k != 0) {
      DrawRect(CountButton(k), CountCaption(k), true);
      return k;
    }
    if (button == 2 && duringGame) {
      DrawRect(kCancelButton, "Abbruch", true);
      return 0;
    }
  }
}

// ---- The on-screen keyboard ----

// The key of a character, if it has one ("ß" has none).
std::optional<TKey> KeyOf(unsigned char c) {
  const std::string letter(1, static_cast<char>(c));
  if (c >= 'A' && c <= 'O') return TKey{{30 * (c - 'A'), 400, 30 * (c - 'A') + 20, 420}, letter};
  if (c >= 'P' && c <= 'Z') return TKey{{30 * (c - 'P'), 430, 30 * (c - 'P') + 20, 450}, letter};
  switch (c) {
    case kAUmlaut:
      return TKey{{330, 430, 350, 450}, letter};
    case kOUmlaut:
      return TKey{{360, 430, 380, 450}, letter};
    case kUUmlaut:
      return TKey{{390, 430, 410, 450}, letter};
    case kSpace:
      return TKey{{420, 430, 440, 450}, letter};
    case kEnter:
      return TKey{{0, 460, 218, 480}, "O.K."};
    case kDelete:
      return TKey{{222, 460, 440, 480}, "     <-     "};
    default:
      return std::nullopt;
  }
}

void DrawKey(unsigned char c, bool pressed) {
  if (auto key = KeyOf(c)) DrawRect(key->rect, key->caption, pressed);
}

void DrawKeyboard() {
  mouse::HideMouse();
  FillArea(0, 400, 490, graph::GetMaxY());
  mouse::ShowMouse();
  for (unsigned char c = 'A'; c <= 'Z'; ++c) DrawKey(c, false);
  for (unsigned char c : {kAUmlaut, kOUmlaut, kUUmlaut, kSpace, kEnter, kDelete}) DrawKey(c, false);
}

// ---- Reading a character ----

bool IsNameInput(unsigned char c) {
  return c == kDelete || c == kEnter || IsNameCharacter(c);
}

// A keystroke: umlauts of either case give the capital, "a" to "z" are
// turned to upper case. The scan code of an extended key is taken with its
// 0, so that an arrow key does not type the letter of its scan code.
unsigned char FromKeyboard() {
  const unsigned char c = keyboard::ReadKey();
  switch (c) {
    case 0:
      keyboard::ReadKey();
      return 0;
    case 132:
      return kAUmlaut;
    case 148:
      return kOUmlaut;
    case 129:
      return kUUmlaut;
    default:
      return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
  }
}

unsigned char KeyCode(long code) {
  return code > 0 && code < 256 ? static_cast<unsigned char>(code) : 0;
}

// A click released at (x, y): a key's code follows from x by rounding, so
// that the left pixels of a key give the key before it; a right click is
// Enter. Anything else gives 0.
unsigned char FromClick(int button, int x, int y) {
  if (button == 2) return kEnter;
  if (y >= 400 && y <= 420) return KeyCode(RoundHalfEven(x + 10, 30) + 64);
  if (y >= 430 && y <= 450) {
    if (x <= 320) return KeyCode(RoundHalfEven(x + 10, 30) + 79);
    if (x >= 330 && x <= 350) return kAUmlaut;
    if (x >= 360 && x <= 380) return kOUmlaut;
    if (x >= 390 && x <= 410) return kUUmlaut;
    if (x >= 420 && x <= 440) return kSpace;
  }
  if (y >= 460 && y <= 480) {
    if (x >= 0 && x <= 218) return kEnter;
    if (x >= 224 && x <= 440) return kDelete;
  }
  return 0;
}

// Waits for a keystroke or a click that gives a character a name can take,
// delete or Enter.
unsigned char ReadNameInput() {
  for (;;) {
    unsigned char c = 0;
    if (keyboard::KeyPressed()) {
      c = FromKeyboard();
    } else {
      ReadMouseState();
      if (Work.MouseButtons == 0) continue;
      const int press = Work.MouseButtons;
      do ReadMouseState();
      while (Work.MouseButtons != 0);
      c = FromClick(press, Work.MouseX, Work.MouseY);
    }
    if (IsNameInput(c)) return c;
  }
}

// ---- The names ----

// Player q's name stands at (NameLeft(), NameRow(q)); the cursor "_"
// follows its last letter.
struct TNameCursor {
  int q = 1;
  int x = 0;
};

int NameLeft() {
  return 100 * (Game.PlayerCount - 1) + 10;
}

int NameRow(int q) {
  return 30 * q + 90;
}

int Advance(char letter) {
  graph::SetTextStyle(graph::TriplexFont, graph::HorizDir, 2);
  return graph::TextWidth(std::string_view(&letter, 1)) + 3;
}

void ShowNamePrompt(int q) {
  Prompt("Bitte geben sie den Namen des " + Decimal(q) + ". Spielers an:");
}

void DrawCursor(const TNameCursor& cursor, int colour) {
  PanelText(cursor.x, NameRow(cursor.q), colour, "_");
}

// The name a player left without one gets: "2.SPIELER".
bool IsDefaultName(const TPlayerName& name) {
  return name.View().size() >= 9 && name.View().substr(2, 7) == "SPIELER";
}

// Delete on an empty name: back to the previous player, whose default name
// is wiped out whole; any other name gets the cursor behind its last letter.
void GoBack(TNameCursor& cursor) {
  DrawCursor(cursor, 0);
  --cursor.q;
  ShowNamePrompt(cursor.q);
  cursor.x = NameLeft();
  TPlayerName& name = Game.PlayerNames[cursor.q];
  if (IsDefaultName(name)) {
    PanelText(cursor.x, NameRow(cursor.q), 0, name.View());
    name.Assign("");
    DrawCursor(cursor, 6);
  } else {
    for (char letter : name.View()) cursor.x += Advance(letter);
  }
}

void DeleteLetter(TNameCursor& cursor) {
  if (Game.PlayerNames[cursor.q].Empty() && cursor.q > 1) GoBack(cursor);
  TPlayerName& name = Game.PlayerNames[cursor.q];
  if (name.Empty()) return;
  std::string text = name.Str();
  const char last = text.back();
  text.pop_back();
  DrawCursor(cursor, 0);
  cursor.x -= Advance(last);
  PanelText(cursor.x, NameRow(cursor.q), 0, std::string(1, last));
  DrawCursor(cursor, 6);
  name.Assign(text);
}

void AppendLetter(TNameCursor& cursor, unsigned char c) {
  const char letter = static_cast<char>(c);
  TPlayerName& name = Game.PlayerNames[cursor.q];
  name.Assign(name.Str() + letter);
  DrawCursor(cursor, 0);
  PanelText(cursor.x, NameRow(cursor.q), 6, std::string(1, letter));
  cursor.x += Advance(letter);
  DrawCursor(cursor, 6);
}

// Takes characters into the cursor's name until Enter or its tenth
// character; delete may move the cursor back to the previous player.
void EditName(TNameCursor& cursor) {
  for (;;) {
    const unsigned char c = ReadNameInput();
    DrawKey(c, true);
    mouse::HideMouse();
    if (c == kDelete) {
      DeleteLetter(cursor);
    } else if (c != kEnter) {
      AppendLetter(cursor, c);
    }
    mouse::ShowMouse();
    if (c == kEnter || Game.PlayerNames[cursor.q].View().size() >= kNameRoom) return;
  }
}

// An empty name becomes the default one; the score stays only for a name
// that is the same as when the dialog was opened during a game.
void FinishName(const TNameCursor& cursor, const std::optional<TOldPlayers>& old) {
  DrawCursor(cursor, 0);
  TPlayerName& name = Game.PlayerNames[cursor.q];
  if (name.Empty()) {
    name.Assign(Decimal(cursor.q) + ".SPIELER");
    PanelText(cursor.x, NameRow(cursor.q), 6, name.View());
  }
  const bool same = old && name == old->names[cursor.q].View();
  Game.Scores[cursor.q] = same ? old->scores[cursor.q] : 0;
}

void EnterNames(const std::optional<TOldPlayers>& old) {
  TNameCursor cursor;
  for (cursor.q = 1; cursor.q <= Game.PlayerCount; ++cursor.q) {
    ShowNamePrompt(cursor.q);
    Game.PlayerNames[cursor.q].Assign("");
    cursor.x = NameLeft();
    DrawCursor(cursor, 6);
    keyboard::FlushKeyboard();
    EditName(cursor);
    FinishName(cursor, old);
  }
}

void AddComputerOpponent() {
  Game.PlayerCount = 2;
  if (!(Game.PlayerNames[2] == "COMPUTER")) Game.Scores[2] = 0;
  Game.PlayerNames[2].Assign("COMPUTER");
  PanelText(10, 160, 6, "COMPUTER");
  timing::Delay(500);
}

}  // namespace

void EnterPlayers() {
  const bool duringGame = !Game.PlayerNames[1].Empty();
  const int count = ChooseCount(duringGame);
  if (count == 0) return;
  std::optional<TOldPlayers> old;
  if (duringGame) old = TOldPlayers{Game.PlayerNames, Game.Scores};
  Game.PlayerCount = static_cast<std::uint8_t>(count);
  DrawKeyboard();
  EnterNames(old);
  if (Game.PlayerCount == 1) AddComputerOpponent();
  for (int p = Game.PlayerCount + 1; p <= kPlayersMax; ++p) Game.PlayerNames[p].Assign("");
  // Fewer players than before: the turn goes to a player who is still there.
  if (Game.CurrentPlayer > Game.PlayerCount) Game.CurrentPlayer = 1;
  mouse::HideMouse();
  mouse::SetMouseWindow(0, 0, static_cast<std::int16_t>(graph::GetMaxX()),
                        static_cast<std::int16_t>(graph::GetMaxY()));
  ClearPanel();
  mouse::ShowMouse();
}

}  // namespace lexikulo

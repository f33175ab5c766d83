// The saved games' panel: the listing in four columns, saving under a name
// typed on the on-screen keyboard (or the date), loading with the turn's
// state set afresh, and deleting after a confirmation.
#include "game/storage/savedgamesdialog.h"

#include <algorithm>
#include <optional>

#include "game/core/rack.h"
#include "game/core/state.h"
#include "game/storage/savedgames.h"
#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "game/ui/layout.h"
#include "game/ui/sound.h"
#include "game/ui/textfield.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/keyboard/keyboard.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {
namespace {

constexpr int kRows = 13;
constexpr int kPanelRight = 490;
constexpr std::int64_t kRoomToSave = 28000;
constexpr unsigned char kErase = 8, kEnter = 13;

enum class TCommand { kEnd, kSave, kDelete, kLoad, kNothing };

// A game can be saved only between moves: tiles laid this turn would come
// back neither laid nor committed.
bool SaveOffered() {
  return Work.LaidCount == 0;
}

void ClearPanel() {
  mouse::HideMouse();
  graph::ClearViewPort();
  mouse::ShowMouse();
}

// A prompt on the strip at the top of the panel.
void Prompt(std::string_view text, int colour, int stripBottom) {
  FillArea(0, 0, kPanelRight, stripBottom, 0, true);
  mouse::HideMouse();
  graph::SetTextStyle(graph::TriplexFont, graph::HorizDir, 1);
  graph::SetColor(colour);
  graph::OutTextXY(5, 5, text);
  mouse::ShowMouse();
}

// Entry n (0-based) lies in column n / 13, row n % 13.
void DrawEntry(const std::vector<TSavedGame>& games, std::size_t n, int colour) {
  const int c = static_cast<int>(n) / kRows, r = static_cast<int>(n) % kRows;
  DrawTextField(15 + 120 * c, 41 + 20 * r, 110 + 120 * c, 59 + 20 * r, colour, games[n].Name, 0);
}

void DrawCommandButtons(int colour) {
  Button(400, 320, 480, 340, colour, "Löschen"_cp437);
  Button(400, 360, 480, 380, SaveOffered() ? colour : 0, "Speichern");
  Button(400, 400, 480, 420, colour, "Laden");
  Button(400, 440, 480, 460, colour, "Ende");
}

void DrawDialog(const std::vector<TSavedGame>& games) {
  ClearPanel();
  for (std::size_t n = 0; n < games.size(); ++n) DrawEntry(games, n, 14);
  if (games.size() >= 50) {
    // In the small font as the last name field left it.
    mouse::HideMouse();
    graph::SetColor(14);
    graph::OutTextXY(5, 5, "Sie sollten einige Dateien löschen !"_cp437);
    mouse::ShowMouse();
    ListWarning();
  }
  DrawCommandButtons(6);
}

bool TakesCommand(int button, int x, int y) {
  if (button == 2) return true;
  if (!(x > 400 && x < 480 && y > 320 && y < 460)) return false;
  return SaveOffered() || !(y > 360 && y < 380);
}

TCommand ChooseCommand() {
  mouse::ShowMouse();
  int button;
  do button = WaitForClick();
  while (!TakesCommand(button, Work.MouseX, Work.MouseY));
  mouse::HideMouse();
  const int y = Work.MouseY;
  if (button == 2 || (y > 440 && y < 460)) return TCommand::kEnd;
  if (y > 360 && y < 380) return TCommand::kSave;
  if (y > 320 && y < 340) return TCommand::kDelete;
  if (y >= 340 && y <= 419) return TCommand::kLoad;
  return TCommand::kNothing;
}

// ---- Saving ----

// The key under x: halves go to the even neighbour.
int KeyOffset(int x) {
  return static_cast<int>(RoundHalfEven(x + 10, 30));
}

void DrawKeyboard() {
  for (int k = 0; k < 13; ++k) {
    Button(30 * k, 360, 30 * k + 20, 380, 6, std::string(1, static_cast<char>('A' + k)));
    Button(30 * k, 400, 30 * k + 20, 420, 6, std::string(1, static_cast<char>('N' + k)));
  }
  Button(0, 440, 180, 460, 6, "O.K.");
  Button(200, 440, 380, 460, 6, "     <-     ");
}

void AnimateKey(unsigned char ch) {
  if (ch == kEnter) {
    Button(0, 440, 180, 460, 6, "O.K.", true);
  } else if (ch == kErase) {
    Button(200, 440, 380, 460, 6, "     <-     ", true);
  } else {
    const bool firstRow = ch <= 'M';
    const int k = ch - (firstRow ? 'A' : 'N');
    Button(30 * k, firstRow ? 360 : 400, 30 * k + 20, firstRow ? 380 : 420, 6,
           std::string(1, static_cast<char>(ch)), true);
  }
}

// The character of a click on the on-screen keyboard, at its release.
unsigned char ClickedCharacter(int button) {
  if (button == 2) return kEnter;
  const int x = Work.MouseX, y = Work.MouseY;
  if (y >= 360 && y <= 380) return static_cast<unsigned char>(64 + KeyOffset(x));
  if (y >= 400 && y <= 420) return static_cast<unsigned char>(77 + KeyOffset(x));
  if (y >= 440 && y <= 460) {
    if (x <= 180) return kEnter;
    if (x >= 200 && x <= 380) return kErase;
  }
  return 0;
}

// Waits for a keystroke or a click on the keyboard.
unsigned char ReadNameInput() {
  for (;;) {
    if (keyboard::KeyPressed()) {
      const unsigned char ch = keyboard::ReadKey();
      return ch >= 'a' && ch <= 'z' ? static_cast<unsigned char>(ch - 'a' + 'A') : ch;
    }
    ReadMouseState();
    if (Work.MouseButtons == 1 || Work.MouseButtons == 2) break;
  }
  const int button = Work.MouseButtons;
  do ReadMouseState();
  while (Work.MouseButtons != 0);
  return ClickedCharacter(button);
}

// The name as it is typed at (x, y), with the cursor behind it. The letters
// keep one font, so that erasing steps back by the width they were drawn in.
struct TNameLine {
  std::string Name;
  int X = 150, Y = 330;

  void Write(std::string_view text, int colour) const {
    mouse::HideMouse();
    graph::SetTextStyle(graph::TriplexFont, graph::HorizDir, 1);
    graph::SetColor(colour);
    graph::OutTextXY(X, Y, text);
    mouse::ShowMouse();
  }
  int Advance(char letter) const {
    graph::SetTextStyle(graph::TriplexFont, graph::HorizDir, 1);
    return graph::TextWidth(std::string(1, letter)) + 3;
  }
  void Append(char letter) {
    Write("_", 0);
    Write(std::string(1, letter), 6);
    X += Advance(letter);
    Name += letter;
    Write("_", 6);
  }
  void EraseLast() {
    const char letter = Name.back();
    Write("_", 0);
    X -= Advance(letter);
    Write(std::string(1, letter), 0);
    Write("_", 6);
    Name.pop_back();
  }
};

std::string EnterGameName() {
  TNameLine line;
  line.Write("_", 6);
  int count = 0;
  unsigned char ch = 0;
  do {
    keyboard::FlushKeyboard();
    mouse::SetMouseWindow(0, 360, 380, 460);
    mouse::ShowMouse();
    ch = ReadNameInput();
    mouse::HideMouse();
    mouse::SetMouseWindow(0, 0, kPanelRight, 480);
    if (ch != kErase && ch != kEnter && !(ch >= 'A' && ch <= 'Z')) continue;
    AnimateKey(ch);
    ++count;
    if (ch == kErase) {
      count -= line.Name.empty() ? 1 : 2;
      if (!line.Name.empty()) line.EraseLast();
    } else if (ch != kEnter) {
      line.Append(static_cast<char>(ch));
    }
  } while (ch != kEnter && count < static_cast<int>(kGameNameRoom));
  line.Write("_", 0);
  if (line.Name.empty()) {
    line.Name = DateGameName();
    line.Write(line.Name, 6);
  }
  return line.Name;
}

void ReportWriteProtected() {
  ClearPanel();
  Button(28, 454, 448, 480, 4, "Medium schreibgeschützt"_cp437);
  mouse::ShowMouse();
  WaitForClick();
  mouse::HideMouse();
  ClearPanel();
}

bool SaveWithName() {
  Button(400, 360, 480, 380, 6, "Speichern", true);
  keyboard::FlushKeyboard();
  if (dos::DiskFree(0) < kRoomToSave) {
    Message("Nicht genug Speicherplatz vorhanden !");
    return true;
  }
  DrawKeyboard();
  Prompt("Bitte geben sie einen Dateinamen an:", 14, 30);
  if (SaveGame(EnterGameName()) != dos::kOk) ReportWriteProtected();
  return true;
}

// ---- Choosing a listed game ----

int ColumnAt(int x) {
  if (x >= 10 && x <= 120) return 0;
  if (x >= 130 && x <= 240) return 1;
  if (x > 250 && x < 360) return 2;
  if (x > 370 && x < 480) return 3;
  return -1;
}

std::optional<std::size_t> SelectGame(const std::vector<TSavedGame>& games) {
  Prompt("Wählen Sie eine Datei aus:"_cp437, 6, 30);
  mouse::SetMousePos(100, 100);
  mouse::ShowMouse();
  WaitForClick();
  mouse::HideMouse();
  const int column = ColumnAt(Work.MouseX);
  const int row = (Work.MouseY + 20) / 20 - 2;
  if (column < 0 || row < 1 || row > kRows) return std::nullopt;
  const auto n = static_cast<std::size_t>(kRows * column + row - 1);
  if (n >= games.size()) return std::nullopt;
  DrawEntry(games, n, 4);
  return n;
}

void ConfirmDelete(const TSavedGame& game) {
  Prompt("Die Datei  " + game.Name + "  soll gelöscht werden ?"_cp437, 6, 25);
  DrawCommandButtons(0);
  Button(400, 280, 480, 300, 6, "Bestätigung"_cp437);
  mouse::ShowMouse();
  const int button = WaitForClick();
  mouse::HideMouse();
  const int x = Work.MouseX, y = Work.MouseY;
  if (button == 1 && x > 400 && x < 480 && y > 280 && y < 300) {
    Button(400, 280, 480, 300, 6, "Bestätigung"_cp437, true);
    dos::Erase(game.FileName);  // a failure is not reported
  }
}

// ---- Loading ----

// The right-hand panel of the game in memory, outside the panel's viewport.
void RedrawGamePanel() {
  graph::SetViewPort(0, 0, graph::GetMaxX(), graph::GetMaxY(), graph::ClipOn);
  FillArea(494, 179, 640, 383, 0, true);
  for (int s = 1; s <= kRackSlots; ++s) {
    if (Game.RackFilled[s]) DrawRackTile(s);
  }
  DrawLevelLine(Settings.Level());
  Button(kWeiterButton, 6, "WEITER");
  DrawPlayerButton();
  Button(500, 90, 580, 110, 6, "Hilfe");
  graph::SetViewPort(0, 0, kPanelRight, graph::GetMaxY(), graph::ClipOn);
}

bool LoadChosenGame(const TSavedGame& game) {
  switch (LoadGame(game.FileName)) {
    case TLoadResult::kUnsound:
      Message("Diese Datei ist kein gültiger Spielstand !"_cp437);
      return true;
    case TLoadResult::kLoaded:
      StartLoadedTurn();
      mouse::MouseLatch = 0;  // a click before the load is not one of the new game
      break;
    case TLoadResult::kNotOpened:  // gone since the listing: the game goes on as it was
      break;
  }
  RedrawGamePanel();
  return false;
}

bool RunCommand(const std::vector<TSavedGame>& games) {
  switch (ChooseCommand()) {
    case TCommand::kEnd:
      Button(400, 440, 480, 460, 6, "Ende", true);
      return false;
    case TCommand::kSave:
      return SaveWithName();
    case TCommand::kDelete: {
      Button(400, 320, 480, 340, 6, "Löschen"_cp437, true);
      if (auto n = SelectGame(games)) ConfirmDelete(games[*n]);
      return true;
    }
    case TCommand::kLoad: {
      Button(400, 400, 480, 420, 6, "Laden", true);
      auto n = SelectGame(games);
      return n ? LoadChosenGame(games[*n]) : true;
    }
    case TCommand::kNothing:
      break;
  }
  return false;
}

}  // namespace

bool SavedGamesDialog() {
  const std::vector<TSavedGame> games = ListSavedGames();
  DrawDialog(games);
  const bool again = RunCommand(games);
  mouse::ShowMouse();  // the panel leaves the pointer as it found it
  return again;
}

}  // namespace lexikulo

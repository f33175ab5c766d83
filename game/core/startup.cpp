// The game's main flow: start-up in its fixed order, the documentation
// pager, the title, the board set-up, the loop over games and the shutdown.
#include "game/core/startup.h"

#include <array>

#include "game/computer/control.h"
#include "game/core/evaluation.h"
#include "game/core/players.h"
#include "game/core/rack.h"
#include "game/core/random.h"
#include "game/core/state.h"
#include "game/core/turns.h"
#include "game/core/view.h"
#include "game/dictionary/dictionary.h"
#include "game/storage/highscorechart.h"
#include "game/storage/savedgames.h"
#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "game/ui/palette.h"
#include "game/ui/screenview.h"
#include "platform/clock/clock.h"
#include "platform/console/console.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/keyboard/keyboard.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {
namespace {

// A failure only clears ok and nothing here sets it again, so InitGraphics can try all five
// registrations and report each failure before it ends the program.
void ReportRegistration(int result, std::string_view message, bool& ok) {
  if (result >= 0) return;
  ok = false;
  console::WriteLn();
  console::WriteLn(message);
  console::WriteLn(GraphErrorText(graph::GraphResult()));
  console::WriteLn();
}

// Entries 1 to 5 as the fade sets them; each component set is also written
// into CurrentPalette.
void FadeEntry(int entry, int r, int g, int b, bool setR, bool setG, bool setB) {
  TRGB& c = CurrentPalette[entry];
  // The flags decide only what CurrentPalette keeps; the screen gets all three values in any case.
  if (setR) c.R = static_cast<std::uint8_t>(r);
  if (setG) c.G = static_cast<std::uint8_t>(g);
  if (setB) c.B = static_cast<std::uint8_t>(b);
  graph::SetRGBPalette(entry, r, g, b);
}

// Entries 1 to 5 rise together from 20 to 63, then entry 3 turns from red to a lighter red, and
// entries 4, 2 and 1 sink back to 40. The end values are (0,0,40), (0,40,0), (63,30,30), (40,0,0)
// and (0,63,63).
void FadeInPremiumColours() {
  for (int v = 20; v <= 63; ++v) {
    FadeEntry(1, 0, 0, v, false, false, true);
    FadeEntry(2, 0, v, 0, false, true, false);
    FadeEntry(3, v, 0, 0, true, false, false);
    FadeEntry(4, v, 0, 0, true, false, false);
    FadeEntry(5, 0, v, v, false, true, true);
  }
  for (int v = 10; v <= 30; ++v) FadeEntry(3, 63, v, v, false, true, true);
  for (int v = 63; v >= 40; --v) {
    FadeEntry(4, v, 0, 0, true, false, false);
    FadeEntry(2, 0, v, 0, false, true, false);
    FadeEntry(1, 0, 0, v, false, false, true);
  }
}

// After "Zurück" on a game without tiles, the turn goes to the next human.
void MoveToNextHuman() {
  for (int k = 1; k <= Game.PlayerCount; ++k) {
    // Starts with the player after the current one and tries the current one last: with 3 players
    // and player 2 to move, the order is 3, 1, 2. If all are computers, the turn stays where it
    // is.
    int p = (Game.CurrentPlayer + k - 1) % Game.PlayerCount + 1;
    if (!IsComputer(p)) {
      Game.CurrentPlayer = static_cast<std::uint8_t>(p);
      return;
    }
  }
}

void WaitForButtonsReleased() {
  // Reads before it tests, since MouseButtons may be out of date. The right click that skips the
  // title can still be held down here, and the turns would otherwise begin with it.
  do ReadMouseState();
  while (Work.MouseButtons != 0);
}

// What closing the window does while the board's game runs: the players'
// game is kept under the date name, as "Speichern" keeps a game given no
// name; a game that cannot be kept is reported, not passed off as kept.
void KeepPlayersGameOnClose() {
  // The order matters: the game is checked only after it has been taken back, and written only if
  // it is sound. Any step that fails leads to the report below.
  if (TakeBackPlayersGame() && ImageIsSound(Game) && SaveGame(DateGameName()) == dos::kOk) return;
  graph::CloseGraph();  // the report goes to the text screen, as at start-up
  console::WriteLn();
  console::WriteLn("Das Spiel konnte nicht gespeichert werden !");
}

void RunTurnsKeepingTheGame() {
  // Has to be a named local, so that it lives until RunTurns returns; an unnamed temporary would
  // be gone before the turns began.
  const TCloseAction keep(KeepPlayersGameOnClose);
  RunTurns();
}

// The outer loop runs once for each new game, the inner one once for each stretch of turns, since
// the evaluation can send the players back to the same board.
void PlayGames() {
  do {
    EnterPlayers();
    ShowTitle();
    SetUpBoard();
    if (mouse::MouseLatch != 0) {
      mouse::ShowMouse();
      WaitForButtonsReleased();
    }
    do {
      RunTurnsKeepingTheGame();
      // Set before the evaluation, so that the game counts as finished unless the flag is false
      // again afterwards; then the inner loop goes back to the turns.
      Work.GameFinished = true;
      mouse::HideMouse();
      graph::ClearDevice();
      // Cleared before the evaluation and the high scores, so that a request left over from the
      // turns does not start another game.
      Work.NewGameRequested = false;
      mouse::ShowMouse();
      ShowEvaluation();
      if (Work.GameOver && !Work.GameFinished) MoveToNextHuman();
    } while (!Work.GameFinished);
    HighScores();
    // The empty first name tells EnterPlayers that no game is running, so that it clears the
    // scores.
    Game.PlayerNames[1].Assign("");
  } while (Work.NewGameRequested);
}

// Without a mouse the computer plays one game against itself.
void PlayDemonstrationGame() {
  ShowTitle();
  SetUpBoard();
  // IsComputer compares with exactly this name, so both players are moved by the computer.
  Game.PlayerNames[1].Assign("COMPUTER");
  Game.PlayerNames[2].Assign("COMPUTER");
  Game.PlayerCount = 2;
  RunTurns();
  graph::ClearDevice();
}

}  // namespace

std::string GraphErrorText(int code) {
  static const std::array<const char*, 15> kTexts = {
      "Fehlerfreie Ausführung",
      "Grafiktreiber (.BGI) nicht geladen",
      "Kein grafikfähiger Adapter vorhanden",
      "Grafiktreiber-Datei nicht gefunden",
      "Grafiktreiber-Programm defekt",
      "Nicht genug Platz im Hauptspeicher für den Grafiktreiber",
      "Nicht genug Speicher (Bar, FillPoly, PieSlice, Sector)",
      "Nicht genug Speicher (FloodFill)",
      "Schrift-Datei nicht gefunden",
      "Nicht genug Platz im Speicher für die Schrift",
      "Grafikmodus wird vom Treiber nicht unterstützt",
      "Nicht näher klassifizierbarer Fehler",
      "Ein-/Ausgabefehler beim Laden von Dateien",
      "Schrift-Datei ungültig",
      "Kennziffer für Zeichensatz nicht definiert",
  };
  // Codes run from 0 down to -14 and the negated code is the index, so -8 gives "Schrift-Datei
  // nicht gefunden". The check keeps the index inside the table's 15 entries.
  if (code > 0 || code < -14) return "";
  return cp437::FromUtf8(kTexts[static_cast<std::size_t>(-code)]);
}

bool InitGraphics() {
  bool ok = true;
  ReportRegistration(graph::RegisterBGIdriver(graph::EgaVgaDriverImage()),
                     "EGA-VGA-Graphic-Treiber-Registrier-Fehler: ", ok);
  ReportRegistration(graph::RegisterBGIfont(graph::GothicFontImage()),
                     "GOTH-Schrifart-Treiber-Registrier-Fehler: ", ok);
  ReportRegistration(graph::RegisterBGIfont(graph::SansSerifFontImage()),
                     "SANS-Schriftart-Treiber-Registrier-Fehler: ", ok);
  ReportRegistration(graph::RegisterBGIfont(graph::SmallFontImage()),
                     "LITT-Schriftart-Treiber-Registrier-Fehler: ", ok);
  ReportRegistration(graph::RegisterBGIfont(graph::TriplexFontImage()),
                     "TRIP-Schriftart-Treiber-Registrier-Fehler: ", ok);
  if (!ok) dos::Halt(0);
  int driver = graph::Detect, mode = 0;
  graph::InitGraph(driver, mode, "");
  // Kept in a variable because reading GraphResult resets it in the BGI; a second call for the
  // report would find no error.
  const int result = graph::GraphResult();
  if (result != graph::grOk) {
    console::WriteLn();
    console::WriteLn("Graphiktreiber-Installations-Fehler: ");
    console::WriteLn(GraphErrorText(result));
    CloseDictionary();
    dos::Halt(0);
  }
  return true;
}

void ShowDocumentation() {
  dos::TFile doc;
  dos::Check(doc.Open("lexikulo.doc", dos::OpenMode::kRead));
  console::ClrScr();
  unsigned char kept = 0;
  do {
    // Always writes 23 lines, blank ones after the end of the text, so that a short last page
    // still pushes the previous one up.
    for (int i = 0; i < 23; ++i) {
      std::string line;
      if (!doc.Eof()) dos::Check(doc.ReadLine(line));
      console::WriteLn(line);
    }
    keyboard::ReadKey();  // an ordinary key has to be pressed twice
    // Only this second key is tested for Esc (27). A special key delivers two codes, 0 and its
    // scan code, and so turns the page with one press.
    kept = keyboard::ReadKey();
  } while (!doc.Eof() && kept != 27);
  console::Write("Spielen j/n");
  const unsigned char answer = keyboard::ReadKey();
  if (answer != 'J' && answer != 'j') dos::Halt(0);
  keyboard::FlushKeyboard();
}

void ShowTitle() {
  mouse::HideMouse();
  graph::ClearDevice();
  graph::SetTextStyle(graph::GothicFont, graph::HorizDir, 9);
  graph::SetColor(2);
  // The text is drawn in colour 2 and brightened through that palette entry; the mouse is read at
  // every step so that a right click (2) can break off the fade.
  for (int v = 20; v <= 63; ++v) {
    ReadMouseState();
    graph::SetRGBPalette(2, 0, v, 0);
    graph::OutTextXY(70, 149, "LEXIKULO");
    if (Work.MouseButtons == 2) {
      graph::SetRGBPalette(2, 0, 0, 0);
      graph::ClearDevice();
      return;  // the pointer stays hidden; the main loop shows it again
    }
  }
  graph::SetTextStyle(graph::GothicFont, graph::HorizDir, 3);
  graph::OutTextXY(50, 300, "Version 1.3 - Morvandel");
  timing::Delay(1000);
  for (int v = 63; v >= 10 && Work.MouseButtons != 2; --v) {
    ReadMouseState();
    graph::SetRGBPalette(2, 0, v, 0);
  }
  graph::SetRGBPalette(2, 0, 0, 0);
  graph::ClearDevice();
  mouse::ShowMouse();
}

void SetUpBoard() {
  mouse::HideMouse();
  const auto now = timing::TimeOfDay();
  // Comes before any drawing, because the squares, the rack and the level line show the state it
  // resets.
  NewGameState(ClockSeed(now.Hour, now.Minute, now.Second, now.Hundredths));
  graph::SetBkColor(0);
  // Entries 1 to 8 are black while the squares are drawn, so that their colours appear only with
  // the palette or the fade below.
  for (int i = 1; i <= 8; ++i) graph::SetRGBPalette(i, 0, 0, 0);
  for (int x = 1; x <= kBoardSize; ++x)
    for (int y = 1; y <= kBoardSize; ++y) DrawSquare(x, y);
  if (mouse::MouseLatch != 0) {
    ShowPalette(GamePalette);
    // Keeps the record equal to the screen; in the other branch FadeEntry does this itself.
    CurrentPalette = GamePalette;
  } else {
    FadeInPremiumColours();
  }
  DrawSidePanel();
  DrawLegend();
  // RefillRack would deal nothing here, since NewGameState has marked every slot as filled. The
  // bag is full, so each draw succeeds.
  for (int slot = 1; slot <= kRackSlots; ++slot) RefillRackSlot(slot);
  mouse::SetMouseCursor(3);
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::Bar(495, 445, 640, 480);
  DrawPlayerButton();
  DrawLevelLine(Settings.Level());
  mouse::ShowMouse();
}

void CloseDownAnimation() {
  const int maxX = 639, maxY = 479, midY = maxY / 2;
  mouse::HideMouse();
  const int background = graph::GetBkColor();
  graph::SetColor(background);
  graph::SetLineStyle(graph::SolidLn, 0, graph::ThickWidth);
  // Steps by 3 because a thick line is 3 pixels wide. The two edges start at 0 and 479 and close
  // in over 80 passes, the last at 237 and 242.
  for (int top = 0, bottom = maxY; bottom >= top; top += 3, bottom -= 3) {
    graph::Line(0, top, maxX, top);
    graph::Line(0, bottom, maxX, bottom);
  }
  graph::SetLineStyle(graph::SolidLn, 0, graph::NormWidth);
  graph::SetColor(15);
  graph::Line(0, midY, maxX, midY);
  int left = 0, right = maxX;
  do {
    ++left;
    --right;
    // True once, at left = 200, when right is 439: just the part still lit is drawn again,
    // thicker. The thick style then stays on, so that the erasing lines below cover it.
    if (left % 200 == 0) {
      graph::SetLineStyle(graph::SolidLn, 0, graph::ThickWidth);
      graph::SetColor(15);
      graph::Line(200, midY, 439, midY);
    }
    graph::SetColor(background);
    graph::Line(0, midY, left, midY);
    graph::Line(right, midY, maxX, midY);
    // The gap is 639 less 2 for each pass, so it stays odd and ends at 1, never 0 as a divisor.
    // The wait is 0 above 100, then grows: 1 ms at 99, 9 ms at 11, 100 ms at 1.
    timing::Delay(static_cast<unsigned>(100 / (right - left)));
  } while (right - left > 1);
  graph::SetColor(15);
  const int midX = maxX / 2;
  graph::Line(midX, midY - 100, midX, midY + 100);
  for (int d : {3, -3}) graph::Line(midX + d, midY - 10, midX + d, midY + 10);
  for (int d : {6, -6}) graph::Line(midX + d, midY - 2, midX + d, midY + 2);
  timing::Delay(2);
  mouse::ShowMouse();
}

void Shutdown() {
  // The animation draws in graphics mode, so it has to run before CloseGraph.
  CloseDownAnimation();
  graph::CloseGraph();
  CloseDictionary();
  keyboard::FlushKeyboard();
  dos::Halt(0);
}

namespace {

// The game does not start without a sound dictionary: the report goes to
// the text screen, before any graphics.
void OpenDictionaryOrEnd() {
  const TDictionaryOpen opened = OpenDictionary();
  if (opened == TDictionaryOpen::kOpened) return;
  console::WriteLn();
  // Every result but kOpened and kMissing is reported as damage.
  console::WriteLn(opened == TDictionaryOpen::kMissing
                       ? "Das Wörterbuch lexikulo.BIT muß im aktuellen Pfad stehen !"_cp437
                       : "Das Wörterbuch lexikulo.BIT ist beschädigt !"_cp437);
  dos::Halt(0);
}

}  // namespace

void InstallGameView() {
  TView view = ScreenView();
  AddSearchControl(view);
  SetView(view);
}

int Main(int argc, char** argv) {
  InstallGameView();
  host::Start();
  mouse::MouseInit();
  OpenDictionaryOrEnd();
  // Any argument that is not empty opens the pager, which writes to the text screen and so has to
  // come before InitGraphics.
  if (argc > 1 && argv[1][0] != '\0') ShowDocumentation();
  InitGraphics();
  Game.PlayerNames[1].Assign("");
  mouse::MouseLatch = 0;
  mouse::ShowMouse();
  if (mouse::MousePresent()) {
    PlayGames();
  } else {
    PlayDemonstrationGame();
  }
  // Does not return, so Main needs no return statement; the exit code comes from the Halt in
  // Shutdown.
  Shutdown();
}

}  // namespace lexikulo

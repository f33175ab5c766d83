// The story's input scripts (story.h). The moves are designed from the
// tiles the fixed clocks deal: the first rack is A R E N T H F, and every
// later rack follows from it, from the clock at each redraw of the board in
// random order, and from the script's timing before them; the rack after
// the paid hint also from the move search's first proposal (FUGTEN). A
// change of the timing before a move, or of the search's order, needs the
// moves after it designed again from a shot of their rack. Waits are
// generous where the computer searches, so that the next click finds the
// program waiting for it.
#include "tests/e2e/story.h"

#include <string_view>

#include "platform/host/script.h"
#include "tests/game/play_fixture.h"

namespace lexikulo::e2e {
namespace {
using testing::Answer;
using testing::Click;
using testing::Dismiss;
using testing::DragFromSlot;
using testing::PressStop;
using testing::PressWeiter;

std::string Line(std::string_view command, int x, int y) {
  return std::string(command) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string Wait(int ms) {
  return "wait " + std::to_string(ms) + "\n";
}

std::string Shot(std::string_view file) {
  return "shot " + std::string(file) + "\n";
}

// Typed one key at a time: every key is shown pressed for 250 ms, and a
// name's entry empties the keyboard buffer when it starts.
std::string Key(std::string_view key, int wait = 400) {
  return "key " + std::string(key) + "\n" + Wait(wait);
}

std::string Keys(std::string_view text) {
  std::string script;
  for (char c : text) script += Key(std::string(1, c));
  return script;
}

// A letter of the player entry's first row of keys, "A" to "O".
std::string OnScreenKey(char letter) {
  return Click(30 * (letter - 'A') + 10, 410, false, 500);
}

// Off the strips and the panel, where a resting pointer opens nothing.
std::string Away(int wait = 1500) {
  return Line("move", 470, 250) + Wait(wait);
}

std::string TopItem(int x) {
  return Line("move", x, 10) + Wait(300) + Click(x, 10, false, 1500);
}

std::string BottomItem(int x) {
  return Line("move", x, 460) + Wait(300) + Click(x, 460, false, 1500);
}

// A rack tile dragged onto a square with a shot while the button is held.
std::string DragWithShot(int slot, int column, int row, std::string_view shot) {
  return Line("move", 510, 161 + 30 * slot) + "down left\n" + Wait(100) +
         Line("move", 28 * column + 5, 28 * row + 5) + Wait(100) + Shot(shot) + "up left\n" +
         Wait(500);
}

// A slider or a colour track held at (x, from) and moved to (x, to).
std::string Slide(int x, int from, int to) {
  return Line("move", x, from) + "down left\n" + Wait(100) + Line("move", x, to) + Wait(100) +
         "up left\n" + Wait(300);
}

// "Spielstand ", "Speichern", the name typed, "Ende". `shot` is taken once
// four letters stand, with the games listed above the keyboard.
std::string SaveGame(std::string_view name, std::string_view shot = "") {
  std::string script = TopItem(160) + Click(440, 370, false, 800);
  script += Keys(name.substr(0, 4));
  if (!shot.empty()) script += Shot(shot);
  script += Keys(name.substr(4)) + Key("Enter", 1500);
  return script + Click(440, 450, false, 3000) + Away();
}

std::uint64_t ScriptClock(const std::string& script) {
  return host::internal::ParseScript(script, "story").end_time;
}

std::string EntryTitleAndBoard() {
  std::string s = Wait(500) + Click(150, 110, false, 800);  // "2 Spieler"
  for (char letter : std::string_view("ANNA")) s += OnScreenKey(letter);
  s += Shot("player-entry.png") + Click(100, 470, false, 800);  // "O.K."
  s += Line("move", 250, 250) + Keys("Bernd") + Key("Enter", 1000);
  return s + Shot("title.png") + Wait(8000) + Shot("board.png");
}

// ANNA's tiles across two lines are rejected; then FAHRTEN laid in row 8.
std::string AnnasFahrtenLaid() {
  std::string s = DragFromSlot(1, 7, 8) + DragFromSlot(2, 9, 9);
  s += Click(540, 410, false, 1500) + Shot("message.png") + Dismiss() + Shot("rejected.png");
  for (auto [slot, column] : {std::pair{7, 5}, {1, 6}, {6, 7}, {2, 8}, {5, 9}, {3, 10}}) {
    s += DragFromSlot(slot, column, 8);
  }
  return s + DragWithShot(4, 11, 8, "drag.png");
}

std::string AnnasFirstMoves() {
  return AnnasFahrtenLaid() + PressWeiter() + Shot("fahrten.png");
}

// BERND, rack S B V N U E W: WESB down column 10 through the E, a word the
// dictionary lacks; the script ends with the question asked.
std::string BerndAskedForWesb() {
  std::string s = DragFromSlot(7, 10, 7) + DragFromSlot(1, 10, 9) + DragFromSlot(2, 10, 10);
  return s + Click(540, 410, false, 1500) + Shot("unknown.png") + Dismiss() + Shot("question.png");
}

std::string FirstMoves() {
  return AnnasFirstMoves() + BerndAskedForWesb() + Answer(true, 6000);
}

// ANNA's turn: the colour editor (entry 1's red up, "ALT", entry 9's green
// up and kept), the rules page by page, the credits to their end.
std::string TopMenuVisits() {
  std::string s = Line("move", 50, 10) + Wait(300) + Shot("menu-top.png");
  s += Click(50, 10, false, 1500) + Slide(109, 100, 219) + Shot("colours.png");
  s += Click(53, 218, false, 800) + Shot("colours-alt.png");
  s += Click(63, 63, false, 300) + Slide(159, 100, 150) + Click(200, 200, true, 1500) + Away();
  s += TopItem(260) + Shot("rules.png");
  for (int page = 1; page < 6; ++page) s += Click(245, 430, false, 800);
  s += Shot("rules-last.png") + Click(245, 430, false, 800) + Wait(2000) + Away();
  s += Shot("after-rules.png");
  s += TopItem(360) + Wait(3000) + Shot("credits.png") + Wait(12000) + Away();
  return s + Shot("after-credits.png");
}

}  // namespace

TFirstRun FirstRun() {
  TFirstRun run;
  std::string& s = run.Script;
  s = EntryTitleAndBoard() + FirstMoves() + Shot("wesb.png") + TopMenuVisits();
  // The bottom menu: the high-score table's first call, the sound, the
  // level ("Komplexität" to 15: level 250).
  s += BottomItem(160) + Away();
  s += Line("move", 260, 460) + Wait(300) + Shot("menu-bottom.png");
  run.MusicOffAt = ScriptClock(s);
  s += Click(260, 460, false, 1000) + Line("move", 260, 460) + Wait(300) + Shot("music-off.png");
  s += Away() + BottomItem(360) + Slide(302, 370, 270) + Line("move", 400, 400);
  s += Shot("level.png");
  s += Click(350, 350, true, 1500) + Away();
  s += Click(540, 20, false, 1500) + Shot("statistics.png") + Click(440, 410, false, 3000) + Away();
  // ANNA buys a hint and takes its first proposal.
  s += Click(540, 100, false, 1500) + Shot("price.png") + Answer(true, 20000) + Shot("hint.png");
  s += Answer(true, 3000) + PressWeiter() + Shot("after-hint.png");
  // BERND: a demonstration between two saves.
  s += SaveGame("VORDEMO") + Shot("before-demo.png");
  s += Click(540, 140, false, 30000) + Shot("demo.png");
  s += Click(540, 60, false, 5000) + Shot("demostop.png");
  s += SaveGame("NACHDEMO", "saved-games.png");
  // Rack I M V R G C O: WIR in row 7 from the W, with IN down column 11.
  s += DragFromSlot(1, 11, 7) + DragFromSlot(4, 12, 7);
  s += PressWeiter() + Shot("wir.png");
  // ANNA stops; both pages; back to the game, where she lays SMOG (rack
  // S M V G G C O) in row 10 to the G of FUGTEN.
  s += Click(540, 60, false, 3000) + Shot("evaluation.png");
  s += Click(440, 370, false, 1500) + Shot("words.png") + Click(440, 370, false, 1500);
  s += Click(440, 290, false, 4000) + Away() + Shot("zurueck.png");
  s += DragFromSlot(1, 2, 10) + DragFromSlot(2, 3, 10) + DragFromSlot(7, 4, 10);
  s += PressWeiter() + Shot("smog.png");
  // BERND stops and ends. The closing picture stands for 2 ms at the end
  // of the animation, about 1.6 s after the click on "Beenden": shots every
  // 2 ms around it, the last one written shows it.
  s += PressStop() + Shot("the-end.png") + Line("click", 440, 410) + Wait(400);
  s += Shot("new-high-score.png") + Wait(1020);
  for (run.ClosingShots = 0; run.ClosingShots < 40; ++run.ClosingShots) {
    s += Wait(2) + Shot("closing-" + std::to_string(run.ClosingShots) + ".png");
  }
  return run;
}

std::string FullDiskRun() {
  std::string s = EntryTitleAndBoard() + FirstMoves() + Shot("not-stored.png") + Dismiss();
  return s + Shot("wesb.png") + SaveGame("VOLL") + "quit\n";
}

std::string ClosedRun(TCloseAt at) {
  std::string s;
  switch (at) {
    case TCloseAt::kPlayerEntry:
      s = Wait(500) + Click(150, 110, false, 800);
      break;
    case TCloseAt::kTitle:
      s = EntryTitleAndBoard();
      s = s.substr(0, s.find(Shot("title.png"))) + Wait(500);
      break;
    case TCloseAt::kRules:
      s = EntryTitleAndBoard() + TopItem(260);
      break;
    case TCloseAt::kTileLaid:
      s = EntryTitleAndBoard() + SaveGame("VORHER") + DragFromSlot(1, 7, 8);
      break;
    case TCloseAt::kTileHeld:
      s = EntryTitleAndBoard() + SaveGame("VORHER") + Line("move", 510, 191) + "down left\n";
      s += Wait(100) + Line("move", 200, 200) + Wait(100);
      break;
    case TCloseAt::kQuestion:
      s = EntryTitleAndBoard() + AnnasFirstMoves() + SaveGame("VORHER") + BerndAskedForWesb();
      break;
    case TCloseAt::kDemonstration:
      s = EntryTitleAndBoard() + SaveGame("VORHER") + Click(540, 140, false, 5000);
      break;
    case TCloseAt::kMoveSubmitted:
      s = EntryTitleAndBoard() + AnnasFahrtenLaid() + Line("move", 300, 300) + "down right\n";
      s += Wait(6000);
      break;
    case TCloseAt::kComputerMove:
      s = Wait(500) + Click(50, 110, false, 800) + Keys("ANNA") + Key("Enter", 9000);
      s += SaveGame("VORHER") + Click(540, 410, false, 300);
      break;
  }
  return s + Shot("closing-moment.png") + "quit\n";
}

std::string SecondRun() {
  std::string s = Wait(500) + Click(150, 110, false, 800) + Line("move", 250, 250);
  s += Keys("anna") + Key("Enter", 800) + Keys("bernd") + Key("Enter", 300);
  s += Click(300, 300, true, 500) + Shot("skipped.png") + Wait(1000);
  // NACHDEMO is the first game listed; saved again under the date at once.
  s += TopItem(160) + Click(440, 410, false, 1000) + Shot("choose.png");
  s += Click(60, 50, false, 3000) + Away() + Shot("loaded.png");
  s += TopItem(160) + Click(440, 370, false, 800) + Key("Enter", 1500);
  s += Click(440, 450, false, 3000) + Away();
  s += BottomItem(160) + Shot("high-scores.png") + Click(160, 300, false, 3000) + Away();
  s += TopItem(360) + Wait(1000) + Shot("credits-running.png") + Click(300, 200, false, 3000);
  s += Away() + Shot("credits-ended.png");
  s += TopItem(50) + Shot("colours-from-file.png") + Click(200, 200, true, 1500) + Away();
  return s + Click(540, 140, false, 20000) + Shot("demo-running.png") + "quit\n";
}

}  // namespace lexikulo::e2e

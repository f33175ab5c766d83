// The control around the move search: the thinking bars, the panel while
// the computer thinks, the interruption check, the end of a computer move,
// the demonstration and its swap file.
#include "game/computer/control.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "game/computer/computerturn.h"
#include "game/computer/movesearch.h"
#include "game/core/rack.h"
#include "game/core/scoring.h"
#include "game/core/state.h"
#include "game/core/view.h"
#include "game/dictionary/dictionary.h"
#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "game/ui/layout.h"
#include "game/ui/menus.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/keyboard/keyboard.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {

bool Abort = false;

namespace {

constexpr int kUndrawn = 383;  // the bar has not been drawn since it was marked
constexpr int kNotOwed = -1;   // no update waits to be drawn

// Rows of a bar, inclusive.
struct TRows {
  int First, Last;
};

struct TBar {
  int Colour, X1;
  int Top = kUndrawn;
  // The top of the newest update while it waits to be drawn; whether that
  // update rose (a rise fills the top row, a fall clears it); and the rows
  // the updates owed since the bar was last drawn draw over, which may hold
  // other drawing that those updates would have drawn over.
  int Owed = kNotOwed;
  bool Rose = false;
  TRows Span{0, -1};
  // Marked for redraw after the owed update: that update is drawn as it is
  // unless another follows, which draws the whole bar afresh over it.
  bool MarkedAfter = false;
  // The drawing generation after which the bar's pixels are still as its
  // last update left them, and the viewport it drew in.
  std::uint64_t Intact = 0;
  graph::TViewPortSettings View{};
};
TBar Bars[] = {{14, 551}, {2, 561}, {1, 571}};

TBar* BarOf(int colour) {
  for (auto& bar : Bars) {
    if (bar.Colour == colour) return &bar;
  }
  return nullptr;
}

bool SameView(const graph::TViewPortSettings& a, const graph::TViewPortSettings& b) {
  return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2 && a.Clip == b.Clip;
}

// Whether nothing but bar updates was drawn, in this viewport, since the
// bar's last one. A bar draws only within its own columns, so another bar's
// update leaves it intact.
bool BarIntact(const TBar& bar, const graph::TViewPortSettings& view) {
  return bar.Top != kUndrawn && bar.Intact == graph::Generation() && SameView(bar.View, view);
}

// After `bar` drew from generation `before` on: the bars that were intact
// then still are.
void NoteBarDrawn(TBar& bar, std::uint64_t before, const graph::TViewPortSettings& view) {
  const std::uint64_t now = graph::Generation();
  for (auto& other : Bars) {
    if (other.Intact == before && SameView(other.View, view)) other.Intact = now;
  }
  bar.Intact = now;
  bar.View = view;
}

constexpr int kBarWidth = 6, kBarTop = 179, kBarBottom = 382;
constexpr int kMaxBarRows = kBarBottom - 177;  // from two above the highest top down

// The bar's left edge and its highlight row.
std::uint8_t LightOf(int colour) {
  return static_cast<std::uint8_t>(colour >= 8 ? 15 : colour + 8);
}

// Row `r` of a bar with its top at `t`, as its updates leave it: above
// `t` the frame's sides with nothing between; row `t` filled in the bar's
// colour when the update that put it there rose (a rise fills the rows
// from the new top down, a fall clears those down to it), the rows below
// filled; then the light left edge from `t` down, the light row below
// `t`, the dark bottom row and the dark right edge from `t` down, each over
// the ones before. An update after a jump puts two hundred rows, so a
// row's six pixels are made as one word, pixel k in byte k.
std::uint64_t BarRow(int colour, int t, bool rose, int r) {
  constexpr std::uint64_t kEach = 0x0101'0101'0101;  // 1 in each of bytes 0 to 5
  constexpr std::uint64_t kMiddle = kEach & ~0xFFULL & ~(0xFFULL << 40);  // bytes 1 to 4
  const std::uint64_t light = LightOf(colour), dark = 8;
  if (r == kBarBottom) return dark * kEach;
  if (r == t + 1) return (light * (kEach >> 8)) | (dark << 40);
  const std::uint64_t fill = r > t || (r == t && rose) ? colour : 0;
  const std::uint64_t left = r >= t ? light : colour, right = r >= t ? dark : colour;
  return (fill * kMiddle) | left | (right << 40);
}

// Stores a row made by BarRow, lowest byte first, and two bytes beyond it.
void StoreBarRow(std::uint64_t row, std::uint8_t* pixels) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(pixels, &row, sizeof row);
  } else {
    for (int k = 0; k < 8; ++k) pixels[k] = static_cast<std::uint8_t>(row >> (8 * k));
  }
}

// The rows that an update from `top` to `t` draws over all of their width:
// those filled or cleared, two beyond the old top, and the light row.
TRows UpdateRows(int top, int t) {
  if (top > t) return {t, std::min(top + 2, kBarBottom)};
  return {top - 2, std::max(std::min(t + 1, kBarBottom - 1), t)};
}

TRows Union(TRows a, TRows b) {
  return {std::min(a.First, b.First), std::max(a.Last, b.Last)};
}

// Puts the rows that the bar's owed updates draw over, and those of an
// update from its drawn top straight to `t`; the lowest of them.
int PutBarRows(const TBar& bar, int t) {
  const TRows span = Union(bar.Span, UpdateRows(bar.Top, t));
  const int first = span.First, rows = span.Last - span.First + 1;
  // Room for the last row's whole word beyond its six pixels.
  std::array<std::uint8_t, 4 + kBarWidth * kMaxBarRows + 2> image;
  image[0] = kBarWidth - 1;
  image[1] = 0;
  image[2] = static_cast<std::uint8_t>(rows - 1);
  image[3] = 0;
  std::uint8_t* pixel = image.data() + 4;
  for (int r = first; r < first + rows; ++r, pixel += kBarWidth) {
    StoreBarRow(BarRow(bar.Colour, t, bar.Rose, r), pixel);
  }
  graph::PutImage(bar.X1, first, image, graph::CopyPut);
  return first + rows - 1;
}

// Draws a bar marked for redraw with its frame, or one that may have been
// drawn over: the rows below those of the update get the edges and the
// bottom row as well.
void DrawBarAfresh(TBar& bar, int t) {
  const int x1 = bar.X1, x2 = x1 + kBarWidth - 1;
  if (bar.Top == kUndrawn) {
    FillArea(x1, kBarTop, x2, kBarBottom, 0);
    graph::SetColor(bar.Colour);
    graph::Rectangle(x1, kBarTop, x2, kBarBottom);
    bar.Top = kBarBottom;
  }
  const int last = PutBarRows(bar, t);
  if (last < kBarBottom) {
    graph::SetColor(LightOf(bar.Colour));
    graph::Line(x1, last + 1, x1, kBarBottom);
    graph::SetColor(8);
    graph::Line(x1, kBarBottom, x2, kBarBottom);
    graph::Line(x2, last + 1, x2, kBarBottom);
  }
}

// Draws a bar from its last drawn top straight to `t`, the updates between
// skipped: an intact bar's rows depend on its top and the last update's
// direction alone, and the rows those updates would have drawn over are
// put as well. Below those rows, the light left and dark right edge and
// the dark bottom of an intact bar already are as an update would draw
// them, so they are drawn only when the bar may have been drawn over.
void DrawBarAt(TBar& bar, int t, const graph::TViewPortSettings& view) {
  const std::uint64_t before = graph::Generation();
  if (BarIntact(bar, view)) {
    PutBarRows(bar, t);
  } else {
    DrawBarAfresh(bar, t);
  }
  bar.Top = t;
  NoteBarDrawn(bar, before, view);
}

// The graphics layer runs this, with the settings of the updates, before
// anything looks at or draws on the page.
void DrawOwedBars() {
  graph::TViewPortSettings view;
  graph::GetViewSettings(view);
  for (auto& bar : Bars) {
    if (bar.Owed == kNotOwed) continue;
    DrawBarAt(bar, std::exchange(bar.Owed, kNotOwed), view);
    if (std::exchange(bar.MarkedAfter, false)) bar.Top = kUndrawn;
  }
}

// Sets a bar to `value` pixels (at most 200); a bar marked for redraw is
// drawn afresh, frame included. Hundreds of updates a move are never looked
// at one by one, so the bar is drawn only when the page is next looked at
// or drawn on, from its last drawn top straight to the newest.
void DrawBar(int colour, int value) {
  TBar* bar = BarOf(colour);
  if (bar == nullptr) return;
  value = std::clamp(value, 0, 200);
  graph::TViewPortSettings view;
  graph::GetViewSettings(view);
  // The pointer is hidden only when it is over the bar, while the show's
  // latch of a click for the search still runs at every update.
  const bool hidden = mouse::HideMouseOver(view.X1 + bar->X1, view.Y1 + kBarTop,
                                           view.X1 + bar->X1 + kBarWidth - 1, view.Y1 + kBarBottom);
  graph::SetLineStyle(graph::SolidLn, 0, graph::NormWidth);
  // Updates owed under other settings are drawn first, so that this one
  // waits under its own.
  graph::SetPendingDraw(DrawOwedBars);
  if (std::exchange(bar->MarkedAfter, false)) {  // the same settings: drawn over anyway
    bar->Owed = kNotOwed;
    bar->Top = kUndrawn;
  }
  const int t = kBarBottom - value;
  const bool owed = bar->Owed != kNotOwed;
  const int from = owed ? bar->Owed : std::min(bar->Top, kBarBottom);
  const TRows rows = UpdateRows(from, t);
  bar->Span = owed ? Union(bar->Span, rows) : rows;
  bar->Rose = from > t;
  bar->Owed = t;
  mouse::ShowMouseAfter(hidden);
}

// Once for every trial of the search, mostly while an update is owed.
void MarkBarForRedraw(int colour) {
  TBar* bar = BarOf(colour);
  if (bar == nullptr) return;
  if (bar->Owed != kNotOwed) {
    bar->MarkedAfter = true;
  } else {
    bar->Top = kUndrawn;
  }
}

void ResetBars() {
  for (auto& bar : Bars) bar = TBar{bar.Colour, bar.X1};
}

// ---- The candidates' bar ----

void DrawCandidateProgress(int n) {
  if (Work.HintMode || Game.Board[8][8] == kEmptySquare) {
    DrawBar(2, static_cast<int>(std::lround(203.0 * n / 200)));
    return;
  }
  const int depth = std::max<int>(Settings.SearchDepth, 1);
  const int step = 200 / depth;
  if (depth < 50 && n > 0) {  // a small animation per candidate
    int v = (n - 1) * step;
    do {
      v += 4;
      DrawBar(2, v);
    } while (v < step * n);
  } else {
    DrawBar(2, 203 * n / depth);
  }
}

}  // namespace

// ---- The panel during the search ----

namespace {

void NoMouseNotices() {
  Work.ComputerMoving = false;
  Work.QuietMode = false;
  Work.HintMode = false;
  Button(26, 1, 450, 26, 4, "Dieses Spiel funktioniert leider nur mit Maus");
  Button(26, 452, 450, 480, 4, "Drücken sie eine beliebige Taste um abzubrechen"_cp437);
}

}  // namespace

void ShowSearchPanel() {
  keyboard::FlushKeyboard();
  mouse::MouseLatch = 0;
  if (!mouse::MousePresent()) {
    NoMouseNotices();
    return;
  }
  Button(kWeiterButton, 0, "WEITER");
  if (Work.HintMode) {
    Button(500, 130, 580, 150, 0, "Demo ");
    Button(500, 90, 580, 110, 2, "Hilfe ");
    Button(500, 10, 580, 30, 0, "Statistik");
  } else if (!Work.QuietMode && !Work.ComputerMoving) {  // the first move of a demonstration
    Button(500, 90, 580, 110, 0, "Hilfe ");
    Button(500, 130, 580, 150, 2, "Demo ");
    Button(500, 10, 580, 30, 6, "Statistik");
    Button(500, 50, 580, 70, 6, "Demostop");
  } else if (Work.QuietMode && Work.ComputerMoving) {
    Button(500, 130, 580, 150, 0, "Demo ");
    Button(500, 90, 580, 110, 0, "Hilfe ");
    Button(500, 10, 580, 30, 0, "Statistik");
    Button(500, 50, 580, 70, 6, "Stop");
  }
}

// ---- The swap file ----

namespace {

// Where the running demonstration wrote its swap file, until it has read the
// players' game back. The restore reads that file and no other, so that a
// stale swap file elsewhere can never come back as the game.
std::string SwapPath;

// Exchanges of the running demonstration (see FinishComputerMove).
int DemonstrationExchanges = 0;
bool DemonstrationRunning = false;

void ResetControl() {
  Abort = false;
  graph::DropPendingDraw();
  ResetBars();
  SwapPath.clear();
  DemonstrationExchanges = 0;
  DemonstrationRunning = false;
}
[[maybe_unused]] const bool kControlReset = (AddStateReset(ResetControl), true);

bool WriteSwapFile() {
  const TGameImage image = SerializeGameState(Game);
  for (const std::string& path : {std::string(kSwapName), FindSwapPath()}) {
    if (!path.empty() && dos::WriteWholeFile(path, image.data(), image.size()) == dos::kOk) {
      SwapPath = path;
      return true;
    }
  }
  return false;
}

// The game cannot be restored: the program ends.
[[noreturn]] void SwapFileLost() {
  Message("Fehler an Auslagerungsdatei ! ");
  keyboard::ReadKey();
  CloseDictionary();
  dos::Halt(0);
}

// The game in the swap file; nothing when the file cannot be opened or
// holds no sound game (it was changed meanwhile: playing on it could break
// the game). A failed read or close is `error`, a DOS result.
std::optional<TGameState> ReadSwapFile(int& error) {
  error = dos::kOk;
  dos::TFile file;
  if (SwapPath.empty() || file.Open(SwapPath, dos::OpenMode::kRead) != dos::kOk) return {};
  TGameImage image;
  std::size_t done = 0;
  error = file.Read(image.data(), image.size(), done);
  if (error == dos::kOk && done < image.size()) error = dos::kDiskReadError;
  if (error == dos::kOk) error = file.Close();
  if (error != dos::kOk) return {};
  TGameState restored;
  DeserializeGameState(image.data(), restored);
  if (!ImageIsSound(restored)) return {};
  return restored;
}

// The game as it was when the demonstration started; the file is deleted.
// A lost file ends the program, a read error as an unchecked one does.
void RestoreSwappedGame() {
  int error = dos::kOk;
  const std::optional<TGameState> restored = ReadSwapFile(error);
  dos::Check(error);
  if (!restored) SwapFileLost();
  dos::Check(dos::Erase(SwapPath));
  SwapPath.clear();
  Game = *restored;
}

std::string ValueOf(const std::string& entry) {
  const std::size_t equals = entry.find('=');
  return equals == std::string::npos ? std::string() : entry.substr(equals + 1);
}

}  // namespace

std::string FindSwapPath() {
  std::string path;
  for (const std::string& entry : dos::EnvStrings()) {
    const std::string value = ValueOf(entry);
    if (entry.starts_with("COMSPEC")) {
      path = value.substr(0, 2) + std::string(kSwapName);
    } else if (entry.starts_with("TEMP") || entry.starts_with("TMP")) {
      path = value + "\\" + std::string(kSwapName);
    }
  }
  path.erase(0, path.find_first_not_of(' '));
  return path;
}

bool TakeBackPlayersGame() {
  if (SwapPath.empty()) {
    TakeBackLaidTiles();
    // A turn that is over (its right button still held) goes on to the next
    // player, as the turn loop would have passed it.
    if (Work.TurnDone) PassTurn();
    return true;
  }
  int error = dos::kOk;
  const std::optional<TGameState> restored = ReadSwapFile(error);
  if (!restored) return false;
  dos::Erase(SwapPath);  // should it stay, it holds the same game
  SwapPath.clear();
  Game = *restored;
  return true;
}

// ---- The interruption ----

namespace {

bool OnStop(int y) {
  return 50 <= y && y <= 70;
}

void PressStop() {
  Button(500, 50, 580, 70, 6, "Stop", true);
  Abort = false;
  if (Work.ComputerMoving) {  // the game ends, the move in progress abandoned
    Work.BagEmpty = true;
    Work.GameOver = true;
    Work.QuietMode = false;
    FinishComputerMove();
    Work.BagEmpty = true;
    Work.GameOver = true;
    Abort = true;
  } else {
    mouse::MouseLatch = 2;
  }
  if (Work.HintMode) {
    Work.HintMode = false;
    Abort = true;
  }
}

// A demonstration stopped (the game restored) or a hint stopped (Abort is
// then set and nothing is restored).
void EndDemonstrationOrHint() {
  if (!Abort) RestoreSwappedGame();
  RedrawBoard();
  FillArea(495, 179, 640, 383, 0);
  for (int s = 1; s <= kRackSlots; ++s) {
    if (Game.RackFilled[s]) DrawRackTile(s);
  }
  Work.BagEmpty = TilesInBag() == 0;
  if (Work.BagEmpty) Work.SavedRackFilled = Game.RackFilled;
  Button(kWeiterButton, 6, "WEITER");
  FillArea(27, 451, 453, 480, 0);
  DrawLegend();
  Work.QuietMode = false;
  FinishComputerMove();
  Abort = true;
}

}  // namespace

// With a mouse, waiting keys are dropped and stop nothing; without one a
// key ends the program, so a key never reaches the demonstration's stop.
void CheckInterrupt() {
  if (mouse::MouseLatch == 1) ReadMouseState();
  if (mouse::MousePresent()) {
    keyboard::FlushKeyboard();
  } else if (keyboard::KeyPressed()) {
    graph::CloseGraph();
    CloseDictionary();
    dos::Halt(0);
  }
  if (mouse::MouseLatch <= 1 && Work.MouseX > 500 && Work.MouseX < 580) {
    if (OnStop(Work.MouseY)) {
      PressStop();
    } else if (10 <= Work.MouseY && Work.MouseY <= 30 && !Work.HintMode && !Work.ComputerMoving) {
      Button(500, 10, 580, 30, 6, "Statistik", true);
      OpenPanel(kStatisticsPanel);
    }
  }
  if (mouse::MouseLatch == 2 && !Work.HintMode && !Work.ComputerMoving) EndDemonstrationOrHint();
  mouse::MouseLatch = 0;
}

// ---- The end of a move ----

namespace {

// A demonstration may exchange again while its exchanges stay below the
// tiles left in the bag; the count starts over after 10.
void AllowDemonstrationExchange() {
  if (DemonstrationExchanges > 10) DemonstrationExchanges = 0;
  if (!Work.ExchangeAllowed) ++DemonstrationExchanges;
  if (DemonstrationExchanges < TilesInBag()) Work.ExchangeAllowed = true;
}

void MoveCommitted() {
  if (!Work.ComputerMoving && DemonstrationRunning) AllowDemonstrationExchange();
  FillArea(550, 179, 640, 382, 0);
}

// A left click on "Stop" latched since the last check of the search.
bool StopPending() {
  return mouse::MouseLatch == 1 && Work.MouseX > 500 && Work.MouseX < 580 && OnStop(Work.MouseY);
}

void HintEnded() {
  RedrawBoard();
  Button(500, 130, 580, 150, 6, "Demo ");
  Button(500, 90, 580, 110, 6, "Hilfe ");
  Button(500, 10, 580, 30, 6, "Statistik");
  Button(kWeiterButton, 6, "WEITER");
}

void RestorePanel() {
  Button(500, 10, 580, 30, 6, "Statistik");
  Button(500, 130, 580, 150, 6, "Demo ");
  Button(500, 50, 580, 70, 6, "Stop");
  DrawPlayerButton();
  Button(500, 90, 580, 110, IsComputer(Game.CurrentPlayer) ? 0 : 6, "Hilfe");
  Button(kWeiterButton, 6, "WEITER", true);
  DrawLegend();
}

// The panel stays as the search left it while a demonstration plays on.
void MoveFinished() {
  if (!(Work.QuietMode && !IsComputer(Game.CurrentPlayer))) RestorePanel();
  FillArea(550, 178, 640, 383, 0);
}

}  // namespace

// ---- The demonstration ----

void RestartDemonstrationGame() {
  if (!Work.BagEmpty || Work.ComputerMoving || Work.HintMode) return;
  for (int n = 1; n <= kTileCount; ++n) Game.InBag[n] = 1;
  for (auto& entry : Game.WordLog) entry.Word.Assign("");
  for (int x = 1; x <= kBoardSize; ++x) {
    for (int y = 1; y <= kBoardSize; ++y) {
      Game.Board[x][y] = kEmptySquare;
      Game.Committed[x][y] = 0;
      DrawSquare(x, y);
    }
  }
  for (int s = 1; s <= kRackSlots; ++s) RefillRackSlot(s);
  Button(kWeiterButton, 0, "WEITER");
  Game.Scores[1] = 0;
  Work.BagEmpty = false;
}

// Tiles laid but not submitted would be neither on the rack nor committed
// while the demonstration plays, and would be committed unscored when it
// ends; so, as for the hint, the demonstration starts only without them.
// The exchange already used (or not) in this turn is the player's again
// afterwards.
void RunDemonstration() {
  Button(500, 130, 580, 150, 6, "Demo", true);
  if (Work.LaidCount > 0) {
    Message("Sie haben schon Buchstaben gelegt !");
    return;
  }
  if (dos::DiskFree(0) < 28000) {
    Message("Nicht genug Speicherplatz vorhanden !");
    return;
  }
  if (!WriteSwapFile()) {
    Message("Auslagerungsdatei kann nicht erstellt werden !");
    return;
  }
  const bool exchangeAllowed = Work.ExchangeAllowed;
  for (int s = 1; s <= kRackSlots; ++s) RefillRackSlot(s);  // the swap file holds the old ones
  Game.Scores[1] = 0;
  DemonstrationExchanges = 0;
  DemonstrationRunning = true;
  Work.QuietMode = false;
  do ComputerMove();
  while (Work.QuietMode);
  DemonstrationRunning = false;
  Work.QuietMode = false;
  Work.TurnDone = false;
  Work.ExchangeAllowed = exchangeAllowed;
}

// ---- The hooks of the search ----

namespace {

bool SearchShouldStop() {
  CheckWindowClosed();
  if (mouse::MouseLatch != 0 || (!Work.ComputerMoving && keyboard::KeyPressed())) {
    CheckInterrupt();
  }
  return Abort;
}

void PassStarted() {
  Abort = false;
  graph::FlushPendingDraw();  // the bars as the last pass left them
  ResetBars();
  FillArea(571, 179, 576, 382, 0);
  RestartDemonstrationGame();
}

// The yellow bar counts down in the second pass; the refill of the
// exchange showed "WEITER" in yellow again.
void SecondPassStarting() {
  FillArea(550, 178, 557, 383, 0);
  Button(kWeiterButton, 0, "WEITER");
}

}  // namespace

void AddSearchControl(TView& view) {
  view.DrawBar = DrawBar;
  view.MarkBarForRedraw = MarkBarForRedraw;
  view.CandidateProgress = DrawCandidateProgress;
  view.SearchShouldStop = SearchShouldStop;
  view.SearchStarted = ShowSearchPanel;
  view.PassStarted = PassStarted;
  view.SecondPassStarting = SecondPassStarting;
  view.HintEnded = HintEnded;
  view.MoveCommitted = MoveCommitted;
  view.StopPending = StopPending;
  view.MoveFinished = MoveFinished;
}

}  // namespace lexikulo

// Squares, tile marks, rack slots, legend and the panel's fixed pieces.
#include "game/ui/board.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "game/core/random.h"
#include "game/core/state.h"
#include "game/core/tileset.h"
#include "game/ui/buttons.h"
#include "game/ui/layout.h"
#include "game/ui/sound.h"
#include "platform/clock/clock.h"
#include "platform/cp437/cp437.h"
#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {
namespace {

bool OnBoardArray(int column, int row) {
  return column >= 0 && column <= kBoardSize + 1 && row >= 0 && row <= kBoardSize + 1;
}

bool IsCommitted(int column, int row) {
  return column >= 1 && column <= kBoardSize && row >= 1 && row <= kBoardSize &&
         Game.Committed[column][row] != 0;
}

void Text(int x, int y, int colour, std::string_view text) {
  graph::SetColor(colour);
  graph::OutTextXY(x, y, text);
}

// The tile on a square, if any, inside the square's outline.
void DrawSquareTile(int column, int row) {
  const int x = 28 * column, y = 28 * row;
  const char letter = OnBoardArray(column, row) ? Game.Board[column][row] : kEmptySquare;
  if (letter != kEmptySquare) Button(x + 2, y + 2, x + 26, y + 26, 6, std::string(1, letter));
}

// A square's fill and its tile, within its outline: a flat bar whose
// outline the caller draws. The game draws with solid lines of normal
// width only, so a bar of no depth is its fill and its outline.
void DrawSquareFace(int column, int row, int kind) {
  const int x = 28 * column, y = 28 * row;
  graph::SetFillStyle(graph::SolidFill, kind);
  graph::Bar(x, y, x + 28, y + 28);
  DrawSquareTile(column, row);
}

// The fills of all squares, as drawn one after the other by column and
// row: a pixel that two squares share keeps the fill of the later one, so
// each square owns its first 28 pixels across and down, the last ones 29.
// The plain squares' fill covers the whole board, and each band of
// premium squares of one kind in a row of the board is one bar over it;
// the bands are the same for every game, so they are found once.
struct TBand {
  int x1, y1, x2, y2, kind;
};

std::vector<TBand> PremiumBands() {
  constexpr int kEnd = 28 * kBoardSize + 28;
  std::vector<TBand> bands;
  for (int y = 1; y <= kBoardSize; ++y) {
    const int bottom = y == kBoardSize ? kEnd : 28 * y + 27;
    for (int a = 1, b = 1; a <= kBoardSize; a = b) {
      const int kind = PremiumKindOf(a, y);
      while (b <= kBoardSize && PremiumKindOf(b, y) == kind) ++b;
      if (kind != kPlain)
        bands.push_back({28 * a, 28 * y, b > kBoardSize ? kEnd : 28 * b - 1, bottom, kind});
    }
  }
  return bands;
}

const std::vector<TBand>& Bands() {
  static const std::vector<TBand> kBands = PremiumBands();
  return kBands;
}

void FillBoardSquares() {
  constexpr int kEnd = 28 * kBoardSize + 28;
  graph::SetFillStyle(graph::SolidFill, kPlain);
  graph::Bar(28, 28, kEnd, kEnd);
  for (const TBand& band : Bands()) {
    graph::SetFillStyle(graph::SolidFill, band.kind);
    graph::Bar(band.x1, band.y1, band.x2, band.y2);
  }
}

// The squares' outlines, in black: the board's grid.
void DrawGrid() {
  graph::SetColor(0);
  constexpr int kFirst = 28, kLast = 28 * (kBoardSize + 1);
  for (int at = kFirst; at <= kLast; at += 28) {
    graph::Line(kFirst, at, kLast, at);
    graph::Line(at, kFirst, at, kLast);
  }
}

// A tile as drawn: a square's (with the marks of a committed one) or a
// rack slot's, the pixels that it covers all, and the settings that drawing
// it leaves. A tile looks the same wherever it lies, so each is drawn once
// and put back after; the text's fitting makes drawing cost more than
// putting the pixels.
struct TTilePicture {
  graph::TPicture image;
  graph::TTextSettings text{};
  graph::TFillSettings fill{};
  graph::TLineSettings line{};
  int colour = 0;
};

// The pictures taken, by letter, kind and the font in use (the small one,
// or the default font when it is not registered). What a tile shows
// depends on nothing else (the fonts and the colours' numbers are the
// program's own, and the text is set as the game sets it, from the left
// and the top), so this is a memo, not state: nothing it holds can change
// what the board or the rack shows.
std::unordered_map<int, TTilePicture> TilePictures;

enum class TTileKind { kSquare, kMarkedSquare, kRackSlot };

int PictureKey(char letter, TTileKind kind) {
  graph::TTextSettings text{};
  graph::GetTextSettings(text);
  if (text.Horiz != graph::LeftText || text.Vert != graph::TopText) return -1;
  return (static_cast<unsigned char>(letter) * 3 + static_cast<int>(kind)) * 2 +
         (graph::FontRegistered(graph::SmallFont) ? 1 : 0);
}

// The pixels from (x, y) on, w across and h down.
struct TArea {
  int x, y, w, h;
};

// Whether all of an area is drawn: in graphics mode, on the screen and
// inside a clipping viewport.
bool WhollyShown(const TArea& area) {
  graph::TViewPortSettings view{};
  graph::GetViewSettings(view);
  const int left = view.X1 + area.x, top = view.Y1 + area.y;
  const int right = left + area.w - 1, bottom = top + area.h - 1;
  const int max_x = view.Clip ? view.X2 : graph::GetMaxX();
  const int max_y = view.Clip ? view.Y2 : graph::GetMaxY();
  return graph::GraphicsActive() && right <= max_x && bottom <= max_y;
}

TTilePicture Taken(const TArea& area) {
  TTilePicture picture;
  const int x2 = area.x + area.w - 1, y2 = area.y + area.h - 1;
  picture.image = graph::TakePicture(area.x, area.y, x2, y2);
  graph::GetTextSettings(picture.text);
  graph::GetFillSettings(picture.fill);
  graph::GetLineSettings(picture.line);
  picture.colour = graph::GetColor();
  return picture;
}

void Put(const TTilePicture& picture, const TArea& area) {
  graph::PutPicture(area.x, area.y, picture.image);
  graph::SetTextStyle(picture.text.Font, picture.text.Direction, picture.text.CharSize);
  graph::SetTextJustify(picture.text.Horiz, picture.text.Vert);
  graph::SetFillStyle(picture.fill.Pattern, picture.fill.Color);
  graph::SetLineStyle(picture.line.LineStyle, picture.line.Pattern, picture.line.Thickness);
  graph::SetColor(picture.colour);
}

// The tile pictured under `key` put back, or else drawn by `draw`, which
// covers all of `area` and draws nothing beside it, and taken. Unless the
// caller hides the pointer throughout, the picture is put with it hidden
// and shown again, as drawing the tile does: the pointer's calls are the
// machine's, whose clock and buttons they read.
template <typename TDraw>
void DrawTilePicture(int key, const TArea& area, bool pointerHidden, TDraw draw) {
  if (const auto known = TilePictures.find(key); known != TilePictures.end()) {
    if (!pointerHidden) mouse::HideMouse();
    Put(known->second, area);
    if (!pointerHidden) mouse::ShowMouse();
    return;
  }
  draw();
  if (key >= 0 && WhollyShown(area)) TilePictures.emplace(key, Taken(area));
}

// The board without its tiles, its fills and grid, is the same in every
// game: drawn once and taken (a memo, as the tiles' pictures are), then
// put back, with the settings that drawing it leaves.
void DrawEmptyBoard() {
  static graph::TPicture picture;
  static bool taken = false;
  constexpr TArea kArea{28, 28, 28 * kBoardSize + 1, 28 * kBoardSize + 1};
  if (!taken) {
    FillBoardSquares();
    DrawGrid();
    if (!WhollyShown(kArea)) return;
    picture = graph::TakePicture(kArea.x, kArea.y, kArea.x + kArea.w - 1, kArea.y + kArea.h - 1);
    taken = true;
    return;
  }
  graph::PutPicture(kArea.x, kArea.y, picture);
  graph::SetFillStyle(graph::SolidFill, Bands().empty() ? kPlain : Bands().back().kind);
  graph::SetColor(0);
}

// Square (column, row) of the board's tile and marks, over its fill: the
// pixels inside its outline. Only under RedrawBoard, which hides the
// pointer for the whole board.
void DrawBoardTile(int column, int row) {
  const char letter = Game.Board[column][row];
  if (letter == kEmptySquare) return;
  const bool marked = IsCommitted(column, row);
  const int key = PictureKey(letter, marked ? TTileKind::kMarkedSquare : TTileKind::kSquare);
  DrawTilePicture(key, {28 * column + 1, 28 * row + 1, 27, 27}, true, [&] {
    DrawSquareTile(column, row);
    DrawTileMarks(column, row, false);
  });
}

}  // namespace

std::string Decimal(long value) {
  return std::to_string(value);
}

long RoundHalfEven(long numerator, long denominator) {
  long quotient = numerator / denominator, remainder = numerator % denominator;
  if (remainder < 0) {
    remainder += denominator;
    --quotient;
  }
  const bool odd = quotient % 2 != 0;
  if (2 * remainder > denominator || (2 * remainder == denominator && odd)) ++quotient;
  return quotient;
}

void DrawSquare(int column, int row, bool draw, std::uint8_t& kind) {
  graph::SetColor(0);
  kind = PremiumKindOf(column, row);
  if (draw) {
    mouse::HideMouse();
    DrawSquareFace(column, row, kind);
    graph::Rectangle(28 * column, 28 * row, 28 * column + 28, 28 * row + 28);
    mouse::ShowMouse();
  }
  if (kind == kFrame) DrawLegend();
}

void DrawSquare(int column, int row) {
  std::uint8_t kind = 0;
  DrawSquare(column, row, true, kind);
}

void DrawTileMarks(int column, int row, bool clicks) {
  if (!IsCommitted(column, row)) return;
  mouse::HideMouse();
  if (!Settings.MusicOn) clicks = false;
  const int colour = graph::GetColor();
  graph::SetColor(0);
  const int x = 28 * column, y = 28 * row;
  const std::array<std::array<int, 3>, 3> dots = {{{5, 5, 5200}, {5, 23, 5210}, {23, 5, 5220}}};
  for (const auto& dot : dots) {
    graph::Circle(x + dot[0], y + dot[1], 1);
    if (clicks) MarkClick(static_cast<unsigned>(dot[2]));
  }
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 3);
  const int value = LetterValue(Game.Board[column][row]);
  graph::OutTextXY(x + (value < 10 ? 20 : 17), y + 17, Decimal(value));
  if (clicks) MarkClick(5230);
  graph::SetColor(colour);
  mouse::ShowMouse();
}

// "CALCULAT" stands on the "WEITER" button while the tile is drawn.
void ShowRefilledSlot(int slot) {
  mouse::HideMouse();
  Button(kWeiterButton, 4, "CALCULAT");
  FillArea(RackRefillArea(slot));
  DrawRackTile(slot);
  Button(kWeiterButton, 6, "WEITER");
  mouse::ShowMouse();
}

void ShowSearchTile(int column, int row, int slot, bool trial) {
  Button(28 * column + 2, 28 * row + 2, 28 * column + 26, 28 * row + 26, trial ? 7 : 6,
         std::string(1, OnBoardArray(column, row) ? Game.Board[column][row] : kEmptySquare));
  FillArea(trial ? RackTrialArea(slot) : RackSlotArea(slot));
}

void DrawRackTile(int slot) {
  if (slot < 1 || slot > kRackSlots) return;
  const char letter = TileLetter(Game.Rack[slot]);
  const TRect tile = RackTile(slot);
  // The button and its frame, a pixel wide around it.
  const TArea area{tile.x1 - 1, tile.y1 - 1, tile.x2 - tile.x1 + 3, tile.y2 - tile.y1 + 3};
  DrawTilePicture(PictureKey(letter, TTileKind::kRackSlot), area, false,
                  [&] { Button(tile, 6, std::string(1, letter)); });
  mouse::HideMouse();
  Text(kRackValueX, RackValueY(slot), 14, Decimal(LetterValue(letter)));
  mouse::ShowMouse();
}

void DrawLegend() {
  mouse::HideMouse();
  FillArea(0, 451, 453, 480, 0);
  FillArea(0, 0, 453, 28, 0);
  FillArea(28, 0, 48, 20, 3);
  FillArea(224, 0, 244, 20, 4);
  FillArea(28, 456, 48, 476, 5);
  FillArea(224, 456, 244, 476, 1);
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 4);
  Text(60, 10, 14, "doppelter Wortwert");
  Text(254, 10, 14, "dreifacher Wortwert");
  Text(60, 463, 14, "doppelter Buchstabenwert");
  Text(254, 463, 14, "dreifacher Buchstabenwert");
  graph::SetLineStyle(graph::SolidLn, 0, graph::ThickWidth);
  graph::SetColor(15);
  graph::Line(26, 26, 26, 450);
  graph::Line(26, 26, 450, 26);
  graph::SetColor(8);
  graph::Line(450, 26, 450, 450);
  graph::Line(26, 450, 450, 450);
  graph::SetLineStyle(graph::SolidLn, 0, graph::NormWidth);
  mouse::ShowMouse();
}

void DrawLevelLine(int level) {
  mouse::HideMouse();
  FillArea(520, 470, 640, 480, 0);
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 4);
  Text(510, 470, 14, "Niveau " + Decimal(level));
  mouse::ShowMouse();
}

void DrawPlayerButton() {
  const int p = Game.CurrentPlayer;
  Button(500, 440, 580, 460, 2, p >= 1 && p <= kPlayersMax ? Game.PlayerNames[p].Str() : "");
}

void DrawSidePanel() {
  Button(500, 50, 580, 70, 6, "Stop");
  Button(500, 90, 580, 110, 6, "Hilfe");
  Button(500, 130, 580, 150, 6, "Demo");
  Button(500, 10, 580, 30, 6, "Statistik");
  mouse::HideMouse();
  graph::SetTextStyle(graph::TriplexFont, graph::HorizDir, 1);
  Text(618, 2, 14, "V");
  Text(618, 15, 14, "L");
  Text(608, 7, 14, "M");
  mouse::ShowMouse();
}

// The squares' outlines are the board's grid: each square's outline is
// drawn over by its neighbours' fills and then drawn again in the same
// black, and neither tiles nor marks reach it, so the grid drawn once
// after all squares leaves the same pixels as every square drawn whole.
// Nor do a square's tile and marks reach the other squares' fills, so
// all fills may come first. In solid lines of normal width (the game's
// own) the grid stays on the outlines and may come before the tiles too.
void RedrawBoard() {
  mouse::HideMouse();
  graph::TLineSettings line{};
  graph::GetLineSettings(line);
  const bool thin = line.LineStyle == graph::SolidLn && line.Thickness == graph::NormWidth;
  thin ? DrawEmptyBoard() : FillBoardSquares();
  for (int x = 1; x <= kBoardSize; ++x) {
    for (int y = 1; y <= kBoardSize; ++y) DrawBoardTile(x, y);
  }
  thin ? graph::SetColor(0) : DrawGrid();
  mouse::ShowMouse();
}

void RedrawBoardInRandomOrder() {
  std::array<std::array<bool, kBoardSize + 1>, kBoardSize + 1> pending{};
  for (int x = 1; x <= kBoardSize; ++x)
    for (int y = 1; y <= kBoardSize; ++y) pending[x][y] = true;
  for (int left = kBoardSize * kBoardSize; left > 0; --left) {
    int x, y;
    SeedRandomFromClock();
    do {
      x = static_cast<int>(Random(15)) + 1;
      y = static_cast<int>(Random(15)) + 1;
    } while (!pending[x][y]);
    DrawSquare(x, y);
    DrawTileMarks(x, y, false);
    pending[x][y] = false;
  }
}

void SeedRandomFromClock() {
  const auto now = timing::TimeOfDay();
  RandSeed = ClockSeed(now.Hour, now.Minute, now.Second, now.Hundredths);
}

}  // namespace lexikulo

// The graphics library the game draws with: a 16-colour VGA adapter (640 x
// 480 with one page, 640 x 350 with two) in memory, drawn through the calls,
// names and constants that the game's drawing code is written against. Pixels
// are colour indices 0 to 15; they are shown through a 16-entry palette that
// points into 64 colour registers of 6-bit red, green and blue. The driver
// and the four stroked fonts are compiled into the program and registered
// before use, so that the game needs no files of them at run time.
//
// Coordinates are pixels relative to the viewport's top left corner. Every
// operation clips to the viewport when clipping is on, and always to the
// screen: no call writes outside the framebuffer, whatever its arguments.
// Errors are small result codes collected for GraphResult, never exceptions.
// Texts are code page 437 bytes. Single-threaded: the backends call the
// display side (display.h) from the program's own thread.
//
// Used by: the game's screens (game/ui and every Part that draws) and the
// display backends through display.h and Generation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace graph {

// ---- Result codes (GraphResult) ----
enum : int {
  grOk = 0,
  grNoInitGraph = -1,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grNoScanMem = -6,
  grNoFloodMem = -7,
  grFontNotFound = -8,
  grNoFontMem = -9,
  grInvalidMode = -10,
  grError = -11,
  grIOerror = -12,
  grInvalidFont = -13,
  grInvalidFontNum = -14,
};

// ---- Drivers and modes ----
enum : int { Detect = 0, VGA = 9 };
enum : int { VGALo = 0, VGAMed = 1, VGAHi = 2 };  // 640x200 4 pages, 640x350 2, 640x480 1

// ---- Colours ----
enum : int {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGray,
  DarkGray,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};
constexpr int MaxColors = 15;

// ---- Lines ----
enum : int { SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4 };
enum : int { NormWidth = 1, ThickWidth = 3 };

// ---- Fills ----
enum : int {
  EmptyFill,
  SolidFill,
  LineFill,
  LtSlashFill,
  SlashFill,
  BkSlashFill,
  LtBkSlashFill,
  HatchFill,
  XHatchFill,
  InterleaveFill,
  WideDotFill,
  CloseDotFill,
  UserFill,
};
using TFillPattern = std::array<std::uint8_t, 8>;  // 8 rows, leftmost pixel in the top bit

// ---- Text (every screen; the buttons fit their captions with TextWidth and
// TextHeight) ----
enum : int { DefaultFont = 0, TriplexFont = 1, SmallFont = 2, SansSerifFont = 3, GothicFont = 4 };
enum : int { HorizDir = 0, VertDir = 1 };
enum : int { LeftText = 0, CenterText = 1, RightText = 2 };  // horizontal justification
enum : int { BottomText = 0, TopText = 2 };                  // vertical; CenterText is 1

// ---- Viewports, bars and images ----
constexpr bool ClipOn = true, ClipOff = false;
constexpr bool TopOn = true, TopOff = false;
enum : int { CopyPut = 0, XORPut = 1, OrPut = 2, AndPut = 3, NotPut = 4 };

// ---- Settings as the Get... calls report them ----
struct TLineSettings {
  int LineStyle;
  std::uint16_t Pattern;
  int Thickness;
  bool operator==(const TLineSettings&) const = default;
};
struct TFillSettings {
  int Pattern;
  int Color;
  bool operator==(const TFillSettings&) const = default;
};
struct TTextSettings {
  int Font, Direction, CharSize, Horiz, Vert;
  bool operator==(const TTextSettings&) const = default;
};
struct TViewPortSettings {
  int X1, Y1, X2, Y2;
  bool Clip;
  bool operator==(const TViewPortSettings&) const = default;
};

// ---- Driver and font registration ----
// The images compiled into the program. Registering one returns its driver
// or font number, or grInvalidDriver / grInvalidFont when given anything
// else (a null pointer). Fonts that were not registered cannot be selected.
struct TDriverImage;
struct TFontImage;
const TDriverImage* EgaVgaDriverImage();
const TFontImage* GothicFontImage();
const TFontImage* SansSerifFontImage();
const TFontImage* SmallFontImage();
const TFontImage* TriplexFontImage();
int RegisterBGIdriver(const TDriverImage* driver);  // start-up, before InitGraph
int RegisterBGIfont(const TFontImage* font);        // start-up
// Whether font 0 to 4 can be selected: the default font always, a stroked
// one once registered (the memos of fitted sizes and tile pictures key on
// the font their text is set in).
bool FontRegistered(int font);

// ---- Modes (start-up, credits screen, shutdown) ----
// Detect or VGA with a VGA mode; Detect chooses VGA / VGAHi. Needs the
// registered driver (else grFileNotFound) and a backend that can show the
// mode (else grNotDetected); on failure `driver` receives the error code.
// The path is not used: nothing is loaded from disk.
void InitGraph(int& driver, int& mode, std::string_view path);
void CloseGraph();            // back to text mode
bool GraphicsActive();        // false in text mode: before InitGraph and after CloseGraph
void SetGraphMode(int mode);  // clears all pages, resets every setting and the palette
int GetGraphMode();
int GraphResult();     // the last error code; reading it resets it to grOk
void GraphDefaults();  // resets viewport, colours, styles, palette and position
int GetMaxX();
int GetMaxY();
int GetMaxColor();
void SetActivePage(int page);  // the page that is drawn on (credits screen)
void SetVisualPage(int page);  // the page that is shown (credits screen)

// Changes whenever the shown picture may have changed (pixels of the visible
// page, the visible page itself, the palette, the mode) and whenever the
// program drew on the hidden page or chose another page to draw on; drawing
// owed (SetPendingDraw) counts as drawn, and running it does not make the
// figure go back. The backends present only when there may be something
// new and tell a program at work from one that waits for input by it; the
// thinking bars redraw only what changed while nothing else was drawn since
// their last update.
std::uint64_t Generation();

// ---- Deferred drawing (the thinking bars, hundreds of updates a move) ----
// Drawing owed to the pages: `draw` runs once, with the settings of this
// call, before anything next touches a page's pixels (every primitive and
// read, display::VisiblePixels, a change of the active page or mode,
// CloseGraph); around it the settings, the position and GraphResult are
// kept as they were. One slot: another drawer, or the same one under other
// settings, is run first. Its own drawing runs nothing again.
void SetPendingDraw(void (*draw)());
void FlushPendingDraw();  // runs the owed drawing now
void DropPendingDraw();   // forgets it (the state of a program run reset)

// ---- Colours and palette (every screen; the fades of the title and the board
// set-up, the colour editor and the colour file load registers) ----
void SetColor(int color);  // drawing colour for lines, outlines and text
int GetColor();
void SetBkColor(int color);  // entry 0 shows the colour that entry `color` shows
int GetBkColor();
void SetPalette(int entry, int color_register);  // entry 0..15 shows register 0..63
void SetRGBPalette(int color_register, int red, int green, int blue);  // 6-bit values

// ---- Styles (every screen) ----
void SetLineStyle(int style, std::uint16_t pattern, int thickness);  // pattern for UserBitLn
void GetLineSettings(TLineSettings& settings);
void SetFillStyle(int pattern, int color);
void SetFillPattern(const TFillPattern& pattern, int color);  // selects UserFill
void GetFillSettings(TFillSettings& settings);

// ---- Viewport and clearing (the panel screens, every screen change) ----
// Corners in screen coordinates, inside the screen with x1 <= x2, y1 <= y2
// (else grError and nothing changes). Moves the current position to (0, 0).
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void GetViewSettings(TViewPortSettings& settings);
void ClearViewPort();  // fills the viewport with colour index 0
void ClearDevice();    // fills the active page with index 0, position to (0, 0)

// ---- Drawing (every screen) ----
void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);  // 0 outside the screen
void MoveTo(int x, int y);
int GetX();
int GetY();
void Line(int x1, int y1, int x2, int y2);  // current colour, line style and width
void LineTo(int x, int y);
void Rectangle(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);     // current colour and width; round in pixels
void Bar(int x1, int y1, int x2, int y2);  // filled with the fill style, no outline
// Bar filled and outlined, with its right side (and top when `top`) drawn
// `depth` pixels to the right and three quarters of that upwards.
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);

// ---- Images (the credits screen) ----
// An image is a header of width - 1 and height - 1 (16-bit, little-endian)
// followed by one byte per pixel, row by row. ImageSize is 0 for a rectangle
// of more than 65536 pixels a side.
std::size_t ImageSize(int x1, int y1, int x2, int y2);
// Copies the rectangle (pixels outside the screen read as 0); a buffer
// smaller than ImageSize gives grError and is left as it is.
void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> bitmap);
// Puts an image with its top left at (x, y), combined by CopyPut, XORPut,
// OrPut, AndPut or NotPut; a buffer shorter than its header says draws
// nothing.
void PutImage(int x, int y, std::span<const std::uint8_t> bitmap, int op);

// ---- Pictures (what the game draws once and puts back: tiles, the board) ----
// A rectangle of the active page's pixels (those outside the screen 0).
// Only TakePicture makes one, so its pixels are colours as a page holds
// them and putting it copies its rows whole, where an image's bytes, which
// may come from anywhere, are made colours one by one.
class TPicture {
 public:
  TPicture() = default;  // empty: puts nothing

 private:
  friend TPicture TakePicture(int x1, int y1, int x2, int y2);
  friend void PutPicture(int x, int y, const TPicture& picture);
  long long width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};
// The rectangle between two corners; empty, with grError, in text mode or
// for a side longer than the screen's.
TPicture TakePicture(int x1, int y1, int x2, int y2);
// Puts a picture with its top left at (x, y), as PutImage with CopyPut.
void PutPicture(int x, int y, const TPicture& picture);

// ---- Text (every screen; the buttons fit their captions with TextWidth and
// TextHeight) ----
// Font 0 to 4 (a stroked font must be registered, else grFontNotFound and
// DefaultFont), direction HorizDir or VertDir, size 1 to 10.
void SetTextStyle(int font, int direction, int char_size);
void SetTextJustify(int horiz, int vert);
void GetTextSettings(TTextSettings& settings);
// Width and height of a text in the current style. The height reaches from
// the top of the text's box, a little above the capitals (room for the dots
// of Ä, Ö, Ü), down to the baseline; descenders hang below it.
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);
// Writes at the current position, which moves past the text for left-
// justified horizontal text. Text is stroked in the drawing colour with
// solid lines one pixel wide, whatever the line style.
void OutText(std::string_view text);
// Justification places the text's box (TextWidth x TextHeight) against the
// point. Vertical text is turned to read from bottom to top; with LeftText
// and TopText its box lies right of x and below y.
void OutTextXY(int x, int y, std::string_view text);

}  // namespace graph

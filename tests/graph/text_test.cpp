// Stroked text: the sizes the game's screens are laid out for, the fitting
// of button captions, measurement against what is drawn, justification,
// vertical text, and the German letters.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <vector>

#include "game/ui/textfit.h"
#include "platform/cp437/cp437.h"
#include "tests/graph/graph_fixture.h"

namespace {

using namespace graph;
using graphtest::GraphTest;
using graphtest::InkBox;
using graphtest::TBox;

TBox InkOf(int font, int direction, int size, int x, int y, const std::string& text) {
  ClearDevice();
  SetTextStyle(font, direction, size);
  OutTextXY(x, y, text);
  return InkBox();
}

std::set<std::pair<int, int>> Pixels() {
  std::set<std::pair<int, int>> set;
  const std::uint8_t* p = display::VisiblePixels();
  const int width = display::Width();
  for (int y = 0; y < display::Height(); ++y) {
    for (int x = 0; x < width; ++x) {
      if (p[y * width + x] != 0) set.insert({x, y});
    }
  }
  return set;
}

TEST_F(GraphTest, TextsOfTheGameFitTheirPlaces) {
  struct TCase {
    int font, size, x, y;
    std::string text;
    int max_x, max_y;  // the ink must stay within these
  } cases[] = {
      {SmallFont, 4, 510, 470, "Niveau 150", 639, 479},
      {SmallFont, 4, 254, 463, "dreifacher Buchstabenwert", 452, 479},
      {SmallFont, 4, 60, 10, "doppelter Wortwert", 223, 25},
      {TriplexFont, 2, 5, 5, "Bitte geben sie die Spieleranzahl an:", 489, 34},
      {TriplexFont, 2, 5, 5, "Bitte geben sie den Namen des 4. Spielers an:", 489, 34},
      {TriplexFont, 1, 618, 2, "V", 639, 479},
      {GothicFont, 9, 70, 149, "LEXIKULO", 639, 299},
      {GothicFont, 3, 50, 300, "Version 1.3 - Morvandel", 639, 479},
      {GothicFont, 4, 0, 300, "künstlerische Unterstützung"_cp437, 639, 479},
  };
  for (const TCase& c : cases) {
    const TBox box = InkOf(c.font, HorizDir, c.size, c.x, c.y, c.text);
    EXPECT_GE(box.x1, c.x) << c.text;
    EXPECT_GE(box.y1, c.y) << c.text;
    EXPECT_LE(box.x2, c.max_x) << c.text;
    EXPECT_LE(box.y2, c.max_y) << c.text;
  }
  // The title spans most of the screen's width.
  EXPECT_GE(InkOf(GothicFont, HorizDir, 9, 70, 149, "LEXIKULO").Width(), 420);
}

TEST_F(GraphTest, CreditLinesLieInsideTheRectangleTheyAreCapturedBy) {
  // The credits take (x, y)-(x + width, y + height + 10) as a line's image.
  SetGraphMode(VGAMed);
  const std::pair<int, int> styles[] = {{GothicFont, 4}, {SmallFont, 5}};
  const std::string lines[] = {"Programmleitung", "graphisches Design", "lexikalische Bearbeitung",
                               "künstlerische Unterstützung"_cp437, "besonderer Dank an"};
  for (auto [font, size] : styles) {
    for (const std::string& line : lines) {
      SetTextStyle(font, HorizDir, size);
      const int w = TextWidth(line), h = TextHeight(line);
      const int x = (GetMaxX() - w) / 2, y = GetMaxY() - TextHeight(line.substr(0, 1)) - 20;
      const TBox box = InkOf(font, HorizDir, size, x, y, line);
      EXPECT_GE(box.x1, x) << line;
      EXPECT_GE(box.y1, y) << line;
      EXPECT_LE(box.x2, x + w) << line;
      EXPECT_LE(box.y2, y + h + 10) << line;
    }
  }
}

TEST_F(GraphTest, FittedCaptionsFillTheirButtons) {
  struct TCase {
    int x1, y1, x2, y2;
    std::string texts;  // one caption per character, or one whole caption
    bool per_letter;
    int min_height;  // the capitals are at least this tall
  } cases[] = {
      {500, 180, 520, 202, "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ"_cp437, true, 9},  // rack tile
      {30, 30, 54, 54, "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ"_cp437, true, 9},      // board tile
      {500, 10, 580, 30, "Statistik", false, 9},
      {500, 400, 580, 420, "CALCULAT", false, 7},
      {500, 400, 580, 420, "WEITER", false, 9},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> captions;
    if (c.per_letter) {
      for (char letter : c.texts) captions.emplace_back(1, letter);
    } else {
      captions.push_back(c.texts);
    }
    for (const std::string& caption : captions) {
      const int w = c.x2 - c.x1, h = c.y2 - c.y1;
      const int size = lexikulo::FitTextSize(caption, w, h);
      EXPECT_GE(size, 1);
      EXPECT_LE(size, 9);
      SetTextStyle(SmallFont, HorizDir, size);
      EXPECT_GE(TextHeight(caption), c.min_height) << caption;
      const TBox box = InkOf(SmallFont, HorizDir, size, c.x1 + (w - TextWidth(caption)) / 2 + 2,
                             c.y1 + (h - TextHeight(caption)) / 2 - 2, caption);
      // Inside the bevel: 2 pixels of light edge top and left, 1 dark edge.
      EXPECT_GE(box.x1, c.x1 + 2) << caption;
      EXPECT_GE(box.y1, c.y1 + 2) << cp437::ToUtf8(caption);
      EXPECT_LE(box.x2, c.x2 - 1) << caption;
      EXPECT_LE(box.y2, c.y2 - 1) << caption;
    }
  }
}

// A caption fitted again (from what the first fitting found) gets the same
// size and leaves the same text style set, whatever style was set between.
TEST_F(GraphTest, ACaptionFittedAgainGetsTheSameSizeAndStyle) {
  const struct {
    const char* caption;
    int w, h;
  } cases[] = {{"A", 24, 24}, {"WEITER", 80, 20}, {"Statistik", 80, 20}, {"Q 10", 20, 22}};
  for (const auto& c : cases) {
    const int first = lexikulo::FitTextSize(c.caption, c.w, c.h);
    TTextSettings fitted;
    GetTextSettings(fitted);
    SetTextStyle(GothicFont, VertDir, 7);
    EXPECT_EQ(lexikulo::FitTextSize(c.caption, c.w, c.h), first) << c.caption;
    TTextSettings again;
    GetTextSettings(again);
    EXPECT_EQ(again.Font, fitted.Font) << c.caption;
    EXPECT_EQ(again.Direction, HorizDir) << c.caption;
    EXPECT_EQ(again.CharSize, first) << c.caption;
  }
}

TEST_F(GraphTest, MeasurementsAgreeWithTheDrawing) {
  const std::string sample = "Höchstergebnis 0123"_cp437;
  for (int font = DefaultFont; font <= GothicFont; ++font) {
    for (int size : {1, 2, 4}) {
      SetTextStyle(font, HorizDir, size);
      const int width = TextWidth(sample), height = TextHeight(sample);
      const TBox text = InkOf(font, HorizDir, size, 10, 100, sample);
      EXPECT_LE(text.x2 - 10, width) << font << "/" << size;
      EXPECT_GE(text.x2 - 10, width - 2 * height) << font << "/" << size;
      EXPECT_GE(text.y1, 100) << "nothing rises above the box";
      const TBox capital = InkOf(font, HorizDir, size, 10, 100, "H");
      // Capitals leave room above them for the dots of Ä, Ö and Ü, in
      // strokes (21 of 26 units) as in the bitmap faces; the default font
      // draws its glyphs in the upper 6 of every 8 rows.
      const int room = font == DefaultFont ? 6 * size : height;
      EXPECT_GE(capital.Height(), room * 3 / 5) << font << "/" << size;
      EXPECT_LE(capital.Height(), room * 21 / 26 + 2) << font << "/" << size;
      EXPECT_EQ(capital.y2, 100 + height - (font == DefaultFont ? 2 * size : 0))
          << "capitals stand on the box's bottom";
    }
  }
  SetTextStyle(DefaultFont, HorizDir, 2);
  EXPECT_EQ(TextWidth("abc"), 48);
  EXPECT_EQ(TextHeight("abc"), 16);
  SetTextStyle(SmallFont, HorizDir, 4);
  EXPECT_EQ(TextHeight("x"), 8);
  EXPECT_EQ(TextWidth(""), 0);
}

TEST_F(GraphTest, OutTextContinuesWhereTheLastTextEnded) {
  SetTextStyle(TriplexFont, HorizDir, 3);
  OutTextXY(20, 50, "Spielstand");
  const auto whole = Pixels();
  ClearDevice();
  MoveTo(20, 50);
  OutText("Spiel");
  OutText("stand");
  EXPECT_EQ(Pixels(), whole);
  SetTextStyle(TriplexFont, HorizDir, 3);
  EXPECT_EQ(GetX(), 20 + TextWidth("Spielstand"));
}

TEST_F(GraphTest, JustificationPlacesTheMeasuredBox) {
  SetTextStyle(SansSerifFont, HorizDir, 4);
  const int w = TextWidth("Mitte"), h = TextHeight("Mitte");
  const TBox left = InkOf(SansSerifFont, HorizDir, 4, 320, 240, "Mitte");
  struct TCase {
    int horiz, vert, dx, dy;  // where the ink moves relative to LeftText, TopText
  } cases[] = {
      {CenterText, TopText, -w / 2, 0},         {RightText, TopText, -w, 0},
      {LeftText, CenterText, 0, -h / 2},        {LeftText, BottomText, 0, -h},
      {CenterText, CenterText, -w / 2, -h / 2},
  };
  for (const TCase& c : cases) {
    SetTextJustify(c.horiz, c.vert);
    const TBox box = InkOf(SansSerifFont, HorizDir, 4, 320, 240, "Mitte");
    EXPECT_EQ(box.x1, left.x1 + c.dx) << c.horiz << c.vert;
    EXPECT_EQ(box.y1, left.y1 + c.dy) << c.horiz << c.vert;
  }
  SetTextJustify(3, TopText);
  EXPECT_EQ(GraphResult(), grError);
}

TEST_F(GraphTest, VerticalTextIsHorizontalTextTurnedToReadUpwards) {
  const std::string text = "Komplexität"_cp437;
  SetTextStyle(SmallFont, HorizDir, 5);
  const int w = TextWidth(text);
  OutTextXY(0, 0, text);
  std::set<std::pair<int, int>> turned;
  for (auto [x, y] : Pixels()) turned.insert({270 + y, 300 + w - 1 - x});
  ClearDevice();
  SetTextStyle(SmallFont, VertDir, 5);
  OutTextXY(270, 300, text);
  EXPECT_EQ(Pixels(), turned);
  // The level dialog's label stays in its box (254, 254)-(446, 446).
  const TBox box = InkBox();
  EXPECT_GE(box.y1, 255);
  EXPECT_LE(box.y2, 445);
  EXPECT_LE(box.x2, 300);
  EXPECT_EQ(TextWidth(text), w) << "measured along the text in both directions";
}

// A viewport that cuts through a text keeps exactly the text's pixels inside
// it: on each of its four sides, for text across and upwards, in a bitmap
// face (small sizes) and in strokes. Text reaching past the screen's edges
// loses what lies beyond them.
TEST_F(GraphTest, ClippedTextKeepsThePixelsInsideTheViewport) {
  const std::string text = "Weiter Äpfel"_cp437;
  struct TView {
    int x1, y1, x2, y2;
  };
  for (int direction : {HorizDir, VertDir}) {
    for (int size : {1, 4, 7}) {
      SetViewPort(0, 0, 639, 479, ClipOn);
      const TBox box = InkOf(SmallFont, direction, size, 200, 200, text);
      const auto whole = Pixels();
      const int mx = (box.x1 + box.x2) / 2, my = (box.y1 + box.y2) / 2;
      const TView views[] = {
          {mx, 0, 639, 479}, {0, 0, mx, 479}, {0, my, 639, 479}, {0, 0, 639, my}};
      for (const auto& v : views) {
        std::set<std::pair<int, int>> inside;
        for (auto [x, y] : whole) {
          if (x >= v.x1 && x <= v.x2 && y >= v.y1 && y <= v.y2) inside.insert({x, y});
        }
        ASSERT_FALSE(inside.empty() || inside == whole) << v.x1 << "," << v.y1;
        SetViewPort(0, 0, 639, 479, ClipOn);
        ClearDevice();
        SetViewPort(v.x1, v.y1, v.x2, v.y2, ClipOn);
        OutTextXY(200 - v.x1, 200 - v.y1, text);
        EXPECT_EQ(Pixels(), inside) << direction << " " << size << ": " << v.x1 << "," << v.y1;
      }
    }
  }
  SetViewPort(0, 0, 639, 479, ClipOn);
  for (int direction : {HorizDir, VertDir}) {  // past the right and the bottom edge
    InkOf(SmallFont, direction, 4, 200, 200, text);
    std::set<std::pair<int, int>> onScreen;
    for (auto [x, y] : Pixels()) {
      if (x + 430 < 640 && y + 270 < 480) onScreen.insert({x + 430, y + 270});
    }
    InkOf(SmallFont, direction, 4, 630, 470, text);
    EXPECT_EQ(Pixels(), onScreen) << direction;
  }
}

// Text over a filled screen changes its ink's pixels alone, wherever it
// lies: whole, cut by each edge of the screen, and across the page's last
// pixel.
TEST_F(GraphTest, TextOverAFilledScreenChangesOnlyItsInk) {
  const std::string text = "Wörter 10 WMW"_cp437;
  for (int font : {SmallFont, SansSerifFont}) {
    SetColor(White);
    InkOf(font, HorizDir, 2, 200, 200, text);
    const auto whole = Pixels();
    for (const auto& [dx, dy] : {std::array{0, 0}, std::array{-205, -201}, std::array{432, 272},
                                 std::array{-203, 270}, std::array{390, -203}}) {
      SetFillStyle(SolidFill, Cyan);
      Bar(0, 0, 639, 479);
      SetColor(Yellow);
      OutTextXY(200 + dx, 200 + dy, text);
      const std::uint8_t* p = display::VisiblePixels();
      for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
          const int expected = whole.count({x - dx, y - dy}) != 0 ? Yellow : Cyan;
          ASSERT_EQ(p[y * 640 + x], expected)
              << font << ": " << dx << "," << dy << " at " << x << "," << y;
        }
      }
    }
  }
}

// Rows of the larger bitmap faces span more than one byte (a W of the bold
// sans-serif face at size 2 is wider than 8 pixels): a clip edge at any
// column or row of the text keeps exactly the pixels on its side.
TEST_F(GraphTest, AClipEdgeAtAnyPlaceOfAWideFaceKeepsItsSide) {
  ASSERT_GT(InkOf(SansSerifFont, HorizDir, 2, 200, 200, "W").Width(), 8);
  for (int direction : {HorizDir, VertDir}) {
    SetViewPort(0, 0, 639, 479, ClipOn);
    const TBox box = InkOf(SansSerifFont, direction, 2, 200, 200, "WMW");
    const auto whole = Pixels();
    std::vector<std::array<int, 4>> views;
    for (int x = box.x1; x <= box.x2; ++x) {
      views.push_back({x, 0, 639, 479});
      views.push_back({0, 0, x, 479});
    }
    for (int y = box.y1; y <= box.y2; ++y) {
      views.push_back({0, y, 639, 479});
      views.push_back({0, 0, 639, y});
    }
    for (const auto& [x1, y1, x2, y2] : views) {
      std::set<std::pair<int, int>> inside;
      for (auto [x, y] : whole) {
        if (x >= x1 && x <= x2 && y >= y1 && y <= y2) inside.insert({x, y});
      }
      SetViewPort(0, 0, 639, 479, ClipOn);
      ClearDevice();
      SetViewPort(x1, y1, x2, y2, ClipOn);
      OutTextXY(200 - x1, 200 - y1, "WMW");
      ASSERT_EQ(Pixels(), inside) << direction << ": " << x1 << "," << y1 << "-" << x2 << "," << y2;
    }
  }
  SetViewPort(0, 0, 639, 479, ClipOn);
}

// The German letters that fontgen makes for the stroked fonts; the bitmap
// faces bring their own (and every letter is told apart below).
TEST_F(GraphTest, UmlautsAreTheBaseLetterWithDotsAboveAndSharpSIsItsOwn) {
  const std::pair<std::string, std::string> pairs[] = {
      {"A", "Ä"_cp437}, {"O", "Ö"_cp437}, {"U", "Ü"_cp437},
      {"a", "ä"_cp437}, {"o", "ö"_cp437}, {"u", "ü"_cp437},
  };
  const std::pair<int, int> styles[] = {
      {TriplexFont, 3}, {SansSerifFont, 3}, {GothicFont, 1}, {GothicFont, 4}};
  for (auto [font, size] : styles) {
    for (const auto& [plain, umlaut] : pairs) {
      const TBox base = InkOf(font, HorizDir, size, 100, 100, plain);
      const auto base_pixels = Pixels();
      const TBox dotted = InkOf(font, HorizDir, size, 100, 100, umlaut);
      const auto dotted_pixels = Pixels();
      EXPECT_TRUE(std::includes(dotted_pixels.begin(), dotted_pixels.end(), base_pixels.begin(),
                                base_pixels.end()))
          << plain << " in " << font << "/" << size;
      // The dots stand clear: at least one empty row above the letter.
      int row_above_letter = 0;
      for (auto [x, y] : dotted_pixels) row_above_letter += y == base.y1 - 1;
      EXPECT_LT(dotted.y1, base.y1 - 1) << plain << " in " << font << "/" << size;
      EXPECT_EQ(row_above_letter, 0) << plain << " in " << font << "/" << size;
      SetTextStyle(font, HorizDir, size);
      EXPECT_EQ(TextWidth(umlaut), TextWidth(plain));
    }
    const TBox sharp = InkOf(font, HorizDir, size, 100, 100, "ß"_cp437);
    const TBox s = InkOf(font, HorizDir, size, 100, 100, "s");
    EXPECT_LT(sharp.y1, s.y1) << "ß rises above the small letters";
    EXPECT_GE(sharp.y2, s.y2 - 1) << "and stands on the line";
  }
}

// The pixels of one character drawn alone with its pen at (100, 100), as a
// 128 x 128 window of bits.
std::vector<bool> Glyph(int font, int size, unsigned char c) {
  ClearDevice();
  SetTextStyle(font, HorizDir, size);
  OutTextXY(100, 100, std::string(1, static_cast<char>(c)));
  std::vector<bool> bits(128 * 128);
  const std::uint8_t* p = display::VisiblePixels();
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) bits[y * 128 + x] = p[(90 + y) * display::Width() + 90 + x] != 0;
  }
  return bits;
}

// Every size of every font tells the letters and digits apart: no two of
// them give the same picture (small 4 drawn in strokes gave i and I one
// blot, and s, e and a all but one). Only a lower-case l and a capital I
// may be the same stroke, as they are in sans-serif type.
TEST_F(GraphTest, EveryLetterIsToldApartAtEverySize) {
  const std::string alphabet =
      "abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ0123456789"_cp437;
  for (int font = DefaultFont; font <= GothicFont; ++font) {
    for (int size = 1; size <= 10; ++size) {
      std::vector<std::vector<bool>> glyphs;
      for (char c : alphabet) glyphs.push_back(Glyph(font, size, static_cast<unsigned char>(c)));
      for (std::size_t i = 0; i < glyphs.size(); ++i) {
        for (std::size_t j = i + 1; j < glyphs.size(); ++j) {
          if (alphabet[i] == 'l' && alphabet[j] == 'I') continue;
          EXPECT_NE(glyphs[i], glyphs[j])
              << cp437::ToUtf8(alphabet.substr(i, 1)) << " and "
              << cp437::ToUtf8(alphabet.substr(j, 1)) << " in " << font << "/" << size;
        }
      }
    }
  }
}

// A shot of the board's legend as the game writes it (the small font at
// size 4) is made of the glyphs of its letters at their measured places,
// and the letters of the legend differ from one another in shape.
TEST_F(GraphTest, TheLegendReadsLetterByLetter) {
  const struct {
    int x, y;
    std::string text;
  } legend[] = {{60, 10, "doppelter Wortwert"},
                {254, 10, "dreifacher Wortwert"},
                {60, 463, "doppelter Buchstabenwert"},
                {254, 463, "dreifacher Buchstabenwert"}};
  SetColor(14);
  SetTextStyle(SmallFont, HorizDir, 4);
  for (const auto& line : legend) OutTextXY(line.x, line.y, line.text);
  const auto shot = Pixels();

  std::set<std::pair<int, int>> letters;
  std::map<char, std::set<std::pair<int, int>>> shapes;  // each drawn alone at (0, 0)
  for (const auto& line : legend) {
    for (std::size_t i = 0; i < line.text.size(); ++i) {
      const char c = line.text[i];
      SetTextStyle(SmallFont, HorizDir, 4);
      const int x = line.x + TextWidth(line.text.substr(0, i));
      InkOf(SmallFont, HorizDir, 4, x, line.y, std::string(1, c));
      for (auto [px, py] : Pixels()) {
        letters.insert({px, py});
        shapes[c].insert({px - x, py - line.y});
      }
    }
  }
  EXPECT_EQ(shot, letters) << "the shot is its letters' glyphs, side by side";
  for (auto i = shapes.begin(); i != shapes.end(); ++i) {
    for (auto j = std::next(i); j != shapes.end(); ++j) {
      EXPECT_NE(i->second, j->second) << i->first << " and " << j->first;
    }
  }
  // No two neighbours run into one another: a column of background, or at
  // least no shared pixel, between letters of a word.
  for (const auto& line : legend) {
    for (std::size_t i = 0; i + 1 < line.text.size(); ++i) {
      SetTextStyle(SmallFont, HorizDir, 4);
      const int x1 = line.x + TextWidth(line.text.substr(0, i));
      const int x2 = line.x + TextWidth(line.text.substr(0, i + 1));
      for (auto [px, py] : shapes[line.text[i]]) {
        EXPECT_FALSE(shapes[line.text[i + 1]].count({px + x1 - x2, py}))
            << line.text.substr(i, 2) << " overlap";
      }
    }
  }
}

}  // namespace

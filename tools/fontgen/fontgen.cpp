// Build-time generator of the stroked fonts: reads Hershey fonts in their
// .jhf form (printable ASCII in order, one glyph per record) and writes a C++
// source with the glyph tables that platform/graph/stroked_font.h declares,
// indexed by code page 437. The German letters the fonts lack are made here:
// Ä Ö Ü ä ö ü as the base letter with two of the font's own i-dots above it,
// and ß as a glyph of its own.
//
//   fontgen OUTPUT NAME:WEIGHT:FILE.jhf ...
//
// NAME is the C++ name of the font (kNAME), WEIGHT the number of parallel
// strokes the face draws its stems with (1 simplex, 2 duplex, 3 triplex),
// which ß copies. The output is written to a temporary file and renamed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TPoint {
  int x, y;
};
using TStroke = std::vector<TPoint>;
struct TGlyph {
  int left = 0, right = 0;
  std::vector<TStroke> strokes;
  std::size_t lifted_strokes = 0;  // the last strokes are dots over a capital
};
constexpr int kCodes = 256;
constexpr int kFirstAscii = 32, kLastAscii = 126;

// ---- Reading .jhf ----

// A record: 5 characters of glyph number, 3 of vertex count, then two
// characters per vertex (coordinates as offsets from 'R'); the first vertex
// holds the left and right bounds, " R" lifts the pen. Long records may be
// broken over several lines.
class TJhfReader {
 public:
  explicit TJhfReader(std::string text) : text_(std::move(text)) {}

  bool AtEnd() {
    SkipLineBreaks();
    return pos_ >= text_.size();
  }

  TGlyph Next() {
    SkipLineBreaks();
    if (pos_ + 8 > text_.size()) throw std::runtime_error("truncated glyph header");
    const std::string count_text = text_.substr(pos_ + 5, 3);
    pos_ += 8;
    const int count = ParseCount(count_text);
    TGlyph glyph;
    TStroke stroke;
    for (int i = 0; i < count; ++i) {
      const TPoint p = NextVertex();
      if (i == 0) {
        glyph.left = p.x;
        glyph.right = p.y;
      } else if (p.x == -50 && p.y == 0) {
        if (!stroke.empty()) glyph.strokes.push_back(stroke);
        stroke.clear();
      } else {
        stroke.push_back(p);
      }
    }
    if (!stroke.empty()) glyph.strokes.push_back(stroke);
    return glyph;
  }

 private:
  void SkipLineBreaks() {
    while (pos_ < text_.size() && (text_[pos_] == '\n' || text_[pos_] == '\r')) ++pos_;
  }

  static int ParseCount(const std::string& field) {
    int count = 0;
    bool digits = false;
    for (char c : field) {
      if (c == ' ' && !digits) continue;
      if (c < '0' || c > '9') throw std::runtime_error("bad vertex count '" + field + "'");
      count = count * 10 + (c - '0');
      digits = true;
    }
    if (count < 1) throw std::runtime_error("glyph without bounds");
    return count;
  }

  int NextCoordinate() {
    SkipLineBreaks();
    if (pos_ >= text_.size()) throw std::runtime_error("truncated glyph");
    const char c = text_[pos_++];
    if (c < ' ' || c > '~') throw std::runtime_error("bad coordinate character");
    return c - 'R';
  }

  TPoint NextVertex() {
    const int x = NextCoordinate();
    return {x, NextCoordinate()};
  }

  std::string text_;
  std::size_t pos_ = 0;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- Measuring and composing ----

struct TInk {
  int x1 = 1000, y1 = 1000, x2 = -1000, y2 = -1000;
  bool Empty() const { return x2 < x1; }
};

TInk InkOf(const std::vector<TStroke>& strokes) {
  TInk ink;
  for (const TStroke& s : strokes) {
    for (const TPoint& p : s) {
      ink.x1 = std::min(ink.x1, p.x);
      ink.y1 = std::min(ink.y1, p.y);
      ink.x2 = std::max(ink.x2, p.x);
      ink.y2 = std::max(ink.y2, p.y);
    }
  }
  return ink;
}

std::vector<TStroke> Shifted(std::vector<TStroke> strokes, int dx, int dy) {
  for (TStroke& s : strokes) {
    for (TPoint& p : s) {
      p.x += dx;
      p.y += dy;
    }
  }
  return strokes;
}

struct TFont {
  std::string name, face;
  int weight = 1;
  std::vector<TGlyph> glyphs = std::vector<TGlyph>(kCodes);
  int box_top = 0, cap_top = 0, baseline = 0;
};

// The dot of the font's "i": its strokes that lie wholly above the x-height.
std::vector<TStroke> DotOf(const TFont& font) {
  const int x_top = InkOf(font.glyphs['x'].strokes).y1;
  std::vector<TStroke> dot;
  for (const TStroke& s : font.glyphs['i'].strokes) {
    TInk ink = InkOf({s});
    if (ink.y2 < x_top) dot.push_back(s);
  }
  if (dot.empty()) throw std::runtime_error(font.face + ": the i has no dot");
  return dot;
}

// `base` with two dots, centred over its ink; over capitals the dots sit
// one unit above the letter's top, over small letters where the i has its
// dot.
TGlyph WithDiaeresis(const TFont& font, const TGlyph& base, bool capital) {
  const std::vector<TStroke> dot = DotOf(font);
  const TInk dot_ink = InkOf(dot);
  const TInk base_ink = InkOf(base.strokes);
  const int centre = (base_ink.x1 + base_ink.x2) / 2;
  const int dot_width = dot_ink.x2 - dot_ink.x1;
  const int spread = std::max(dot_width / 2 + 1, (base_ink.x2 - base_ink.x1 + 2) / 4);
  const int dy = capital ? std::min(font.cap_top, base_ink.y1) - 1 - dot_ink.y2 : 0;
  const int dot_centre = (dot_ink.x1 + dot_ink.x2) / 2;
  TGlyph glyph = base;
  for (int side : {-1, 1}) {
    for (const TStroke& s : Shifted(dot, centre + side * spread - dot_centre, dy)) {
      glyph.strokes.push_back(s);
    }
  }
  if (capital) glyph.lifted_strokes = 2 * dot.size();
  return glyph;
}

// A sharp s drawn as one stroke, in the units of a Hershey face whose
// ascenders reach -12 and whose baseline is 9: the stem, the small upper
// bowl coming back to a waist, the larger lower bowl ending on the line.
// Heavier faces draw it with parallel strokes one unit apart.
TGlyph SharpS(const TFont& font) {
  const TStroke path{{-5, 9}, {-5, -6}, {-4, -9}, {-2, -11}, {0, -12}, {2, -12}, {4, -11},
                     {5, -9}, {5, -7},  {4, -5},  {2, -4},   {0, -4},  {3, -3},  {5, -1},
                     {6, 1},  {6, 4},   {5, 6},   {3, 8},    {1, 9},   {-1, 9},  {-3, 8}};
  TGlyph glyph;
  const int scale_top = font.cap_top, scale_base = font.baseline;
  for (int copy = 0; copy < font.weight; ++copy) {
    TStroke s;
    for (const TPoint& p : path) {
      // Fit the design's -12..9 onto the face's ascender and baseline.
      const int y = scale_top + (p.y + 12) * (scale_base - scale_top) / 21;
      s.push_back({p.x + copy, y});
    }
    glyph.strokes.push_back(s);
  }
  glyph.left = -8;
  glyph.right = 9 + font.weight - 1;
  return glyph;
}

TFont LoadFont(const std::string& name, int weight, const std::string& path) {
  TFont font;
  font.name = name;
  font.weight = weight;
  font.face = std::filesystem::path(path).stem().string();
  TJhfReader reader(ReadFile(path));
  for (int code = kFirstAscii; code <= kLastAscii; ++code) {
    if (reader.AtEnd()) throw std::runtime_error(path + ": fewer than 95 glyphs");
    TGlyph glyph = reader.Next();
    const TInk ink = InkOf(glyph.strokes);
    // A glyph whose bounds leave it no room (the triplex J has none) gets
    // its ink's width and the usual two units on each side.
    if (!ink.Empty() && glyph.right - glyph.left < ink.x2 - ink.x1) {
      glyph.left = ink.x1 - 2;
      glyph.right = ink.x2 + 2;
    }
    font.glyphs[static_cast<std::size_t>(code)] = glyph;
  }
  const TInk capital = InkOf(font.glyphs['H'].strokes);
  font.cap_top = capital.y1;
  font.baseline = capital.y2;
  // Room above the capitals for the umlaut dots and a blank row under them
  // at button sizes: 5 units of the 21-unit capitals.
  font.box_top = font.cap_top - (font.baseline - font.cap_top) * 5 / 21;

  const struct {
    int code;
    char base;
    bool capital;
  } umlauts[] = {{0x84, 'a', false}, {0x94, 'o', false}, {0x81, 'u', false},
                 {0x8E, 'A', true},  {0x99, 'O', true},  {0x9A, 'U', true}};
  for (const auto& u : umlauts) {
    font.glyphs[static_cast<std::size_t>(u.code)] =
        WithDiaeresis(font, font.glyphs[static_cast<std::size_t>(u.base)], u.capital);
  }
  font.glyphs[0xE1] = SharpS(font);
  return font;
}

// ---- Writing C++ ----

void WriteFont(std::ostream& out, const TFont& font) {
  std::vector<TPoint> points;
  std::ostringstream glyph_rows;
  for (int code = 0; code < kCodes; ++code) {
    const TGlyph& g = font.glyphs[static_cast<std::size_t>(code)];
    const std::size_t first = points.size();
    std::size_t lifted_first = 0;
    for (std::size_t i = 0; i < g.strokes.size(); ++i) {
      if (i > 0) points.push_back({-128, 0});
      if (i + g.lifted_strokes == g.strokes.size()) lifted_first = points.size();
      points.insert(points.end(), g.strokes[i].begin(), g.strokes[i].end());
    }
    const std::size_t lifted = g.lifted_strokes > 0 ? points.size() - lifted_first : 0;
    if (lifted > 255) throw std::runtime_error(font.face + ": dots too large");
    glyph_rows << "    {" << g.left << ", " << g.right << ", " << first << ", "
               << points.size() - first << ", " << lifted << "},\n";
  }
  if (points.size() > 65535) throw std::runtime_error(font.face + ": too many points");
  for (const TPoint& p : points) {
    if (p.x < -128 || p.x > 127 || p.y < -128 || p.y > 127) {
      throw std::runtime_error(font.face + ": coordinate out of range");
    }
  }
  out << "\nconstexpr TStrokePoint k" << font.name << "Points[] = {\n";
  for (std::size_t i = 0; i < points.size(); ++i) {
    out << (i % 12 == 0 ? "    " : " ") << "{" << points[i].x << ", " << points[i].y << "},";
    if (i % 12 == 11 || i + 1 == points.size()) out << "\n";
  }
  out << "};\n\nconstexpr TGlyph k" << font.name << "Glyphs[256] = {\n"
      << glyph_rows.str() << "};\n";
}

void WriteSource(const std::string& output, const std::vector<TFont>& fonts) {
  const std::string temporary = output + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + temporary);
    out << "// Generated by tools/fontgen from the Hershey fonts. Do not edit.\n"
        << "#include \"platform/graph/stroked_font.h\"\n\nnamespace graph::fonts {\nnamespace {\n";
    for (const TFont& font : fonts) WriteFont(out, font);
    out << "\n}  // namespace\n\n";
    for (const TFont& font : fonts) {
      out << "const TStrokedFont k" << font.name << "{\"" << font.face << "\", " << font.box_top
          << ", " << font.cap_top << ", " << font.baseline << ", k" << font.name << "Glyphs, k"
          << font.name << "Points};\n";
    }
    out << "\n}  // namespace graph::fonts\n";
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary);
  }
  std::filesystem::rename(temporary, output);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: fontgen OUTPUT NAME:WEIGHT:FILE.jhf ...\n";
    return 2;
  }
  try {
    std::vector<TFont> fonts;
    for (int i = 2; i < argc; ++i) {
      const std::string spec = argv[i];
      const std::size_t a = spec.find(':'), b = spec.find(':', a + 1);
      if (a == std::string::npos || b == std::string::npos) {
        throw std::runtime_error("bad font argument " + spec);
      }
      fonts.push_back(LoadFont(spec.substr(0, a), std::stoi(spec.substr(a + 1, b - a - 1)),
                               spec.substr(b + 1)));
    }
    WriteSource(argv[1], fonts);
  } catch (const std::exception& e) {
    std::cerr << "fontgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

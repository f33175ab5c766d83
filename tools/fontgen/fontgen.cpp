// Build-time generator of the stroked fonts: reads Hershey fonts in their
// .jhf form (printable ASCII in order, one glyph per record) and writes a C++
// source with the glyph tables that platform/graph/stroked_font.h declares,
// indexed by code page 437. The German letters the fonts lack are made here:
// Ä Ö Ü ä ö ü as the base letter with two of the font's own i-dots above it,
// and ß as a glyph of its own. Each font may bring bitmap faces for small
// heights, read from X11 PCF fonts in ISO 8859-1 (pcf.h).
//
//   fontgen OUTPUT NAME:WEIGHT:FILE.jhf[+FACE.pcf.gz...] ...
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

#include "platform/cp437/cp437.h"
#include "tools/fontgen/pcf.h"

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

// A bitmap face by character code: the glyphs of the code page 437
// characters that ISO 8859-1 has too.
struct TFace {
  std::string name;
  int box = 0;  // the height of Ä, Ö and Ü above the baseline
  std::vector<fontgen::TBitmapGlyph> glyphs = std::vector<fontgen::TBitmapGlyph>(kCodes);
};

struct TFont {
  std::string name, face;
  int weight = 1;
  std::vector<TGlyph> glyphs = std::vector<TGlyph>(kCodes);
  int box_top = 0, cap_top = 0, baseline = 0;
  std::vector<TFace> faces;  // by growing box
};

TFace LoadFace(const std::string& path) {
  const fontgen::TPcfFont pcf = fontgen::ReadPcf(path);
  TFace face;
  face.name = std::filesystem::path(path).filename().string();
  face.name = face.name.substr(0, face.name.find('.'));
  for (int code = kFirstAscii; code < kCodes; ++code) {
    auto found = pcf.glyphs.find(cp437::ToUnicode(static_cast<unsigned char>(code)));
    if (found == pcf.glyphs.end()) continue;
    const fontgen::TBitmapGlyph& g = found->second;
    const bool fits = g.left >= -128 && g.left <= 127 && g.ascent >= -128 && g.ascent <= 127 &&
                      g.advance >= 0 && g.advance <= 255 && g.rows.size() <= 255 &&
                      (g.rows.empty() || g.rows[0].size() <= 255);
    if (!fits) throw std::runtime_error(path + ": a glyph too large for the tables");
    face.glyphs[static_cast<std::size_t>(code)] = g;
  }
  // The box reaches the top of the capital umlauts' dots.
  for (int umlaut : {0x8E, 0x99, 0x9A}) {
    const fontgen::TBitmapGlyph& g = face.glyphs[static_cast<std::size_t>(umlaut)];
    if (g.rows.empty()) throw std::runtime_error(path + ": a capital umlaut is missing");
    face.box = std::max(face.box, g.ascent);
  }
  return face;
}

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

TFont LoadFont(const std::string& name, int weight, const std::string& path,
               const std::vector<std::string>& face_paths) {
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
  for (const std::string& face_path : face_paths) font.faces.push_back(LoadFace(face_path));
  std::sort(font.faces.begin(), font.faces.end(),
            [](const TFace& a, const TFace& b) { return a.box < b.box; });
  return font;
}

// ---- Writing C++ ----

void WriteFace(std::ostream& out, const TFont& font, std::size_t index) {
  const TFace& face = font.faces[index];
  const std::string id = "k" + font.name + "Face" + std::to_string(index);
  std::vector<int> bits;
  std::ostringstream glyph_rows;
  for (const fontgen::TBitmapGlyph& g : face.glyphs) {
    const std::size_t width = g.rows.empty() ? 0 : g.rows[0].size();
    glyph_rows << "    {" << g.left << ", " << g.ascent << ", " << width << ", " << g.rows.size()
               << ", " << g.advance << ", " << bits.size() << "},\n";
    for (const std::vector<bool>& row : g.rows) {
      for (std::size_t x = 0; x < width; x += 8) {
        int byte = 0;
        for (std::size_t b = 0; b < 8; ++b) byte |= x + b < width && row[x + b] ? 0x80 >> b : 0;
        bits.push_back(byte);
      }
    }
  }
  out << "\nconstexpr std::uint8_t " << id << "Bits[] = {\n";
  for (std::size_t i = 0; i < bits.size(); ++i) {
    out << (i % 16 == 0 ? "    " : " ") << bits[i] << ",";
    if (i % 16 == 15 || i + 1 == bits.size()) out << "\n";
  }
  if (bits.empty()) out << "    0,\n";
  out << "};\n\nconstexpr TBitmapGlyph " << id << "Glyphs[256] = {\n" << glyph_rows.str() << "};\n";
}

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
  for (std::size_t f = 0; f < font.faces.size(); ++f) WriteFace(out, font, f);
  out << "\nconstexpr TBitmapFace k" << font.name << "Faces[] = {\n";
  for (std::size_t f = 0; f < font.faces.size(); ++f) {
    const std::string id = "k" + font.name + "Face" + std::to_string(f);
    out << "    {\"" << font.faces[f].name << "\", " << font.faces[f].box << ", " << id
        << "Glyphs, " << id << "Bits},\n";
  }
  if (font.faces.empty()) out << "    {\"\", 0, nullptr, nullptr},\n";
  out << "};\n";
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
          << font.name << "Points, k" << font.name << "Faces, " << font.faces.size() << "};\n";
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
      std::vector<std::string> files;
      for (std::size_t at = b + 1, plus = 0; at <= spec.size(); at = plus + 1) {
        plus = std::min(spec.find('+', at), spec.size());
        files.push_back(spec.substr(at, plus - at));
      }
      const std::vector<std::string> faces(files.begin() + 1, files.end());
      fonts.push_back(
          LoadFont(spec.substr(0, a), std::stoi(spec.substr(a + 1, b - a - 1)), files[0], faces));
    }
    WriteSource(argv[1], fonts);
  } catch (const std::exception& e) {
    std::cerr << "fontgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

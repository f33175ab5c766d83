// rulestext IN OUT: turns the game's rules, a UTF-8 text of the source tree,
// into the C++ table the rules viewer shows: 100 lines of 60 words, word l
// holding the code page 437 character of column l plus l, a first word of
// 255 ending a page. In the text a line "---" ends a page; the last page
// runs on to line 100 in blank lines. Fails on a text the viewer could not
// show whole: a character code page 437 lacks, a line of more than 56
// characters, a page of more than 18 lines, more than 100 lines in all.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437/cp437.h"

namespace {

constexpr std::size_t kLines = 100, kWords = 60, kColumns = 56, kPageLines = 18;
constexpr int kPageEnd = 255;

struct TLine {
  std::string Text;  // CP437
  bool EndsPage = false;
};

bool Fail(const std::string& where, const std::string& what) {
  std::cerr << where << ": " << what << "\n";
  return false;
}

// Reads the text into lines; a page ends with its "---" line.
bool ReadRules(const std::string& path, std::vector<TLine>& lines, int& pages) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path, "cannot read");
  std::string utf8;
  std::size_t onPage = 0;
  pages = 1;
  for (int number = 1; std::getline(in, utf8); ++number) {
    if (!utf8.empty() && utf8.back() == '\r') utf8.pop_back();
    const std::string where = path + ":" + std::to_string(number);
    const bool endsPage = utf8 == "---";
    const std::string text = endsPage ? "" : cp437::FromUtf8(utf8, 0);
    if (text.find('\0') != std::string::npos) return Fail(where, "a character code page 437 lacks");
    if (text.size() > kColumns) return Fail(where, "more than 56 characters");
    if (!text.empty() && static_cast<unsigned char>(text[0]) + 1 == kPageEnd) {
      return Fail(where, "a first character that reads as a page end");
    }
    if (++onPage > kPageLines) return Fail(where, "more than 18 lines on a page");
    lines.push_back({text, endsPage});
    if (endsPage) {
      ++pages;
      onPage = 0;
    }
  }
  if (lines.size() > kLines) return Fail(path, "more than 100 lines");
  if (!lines.empty() && lines.back().EndsPage) return Fail(path, "ends with a page end");
  return true;
}

std::string EncodeLine(const TLine& line) {
  std::ostringstream out;
  out << "    {{";
  for (std::size_t l = 1; l <= kWords; ++l) {
    const unsigned char c = l <= line.Text.size() ? line.Text[l - 1] : ' ';
    const int word = line.EndsPage && l == 1 ? kPageEnd : c + static_cast<int>(l);
    out << (l > 1 ? "," : "") << word;
  }
  out << "}},\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: rulestext IN OUT\n";
    return 2;
  }
  std::vector<TLine> lines;
  int pages = 0;
  if (!ReadRules(argv[1], lines, pages)) return 1;
  lines.resize(kLines);
  std::ostringstream out;
  out << "// Made by rulestext from data/rules.txt; edit that file instead.\n"
      << "#include \"game/ui/rules.h\"\n\nnamespace lexikulo {\n\n"
      << "const int RulesPageCount = " << pages << ";\n\n"
      << "const std::array<TRulesLine, kRulesLines> RulesText = {{\n";
  for (const TLine& line : lines) out << EncodeLine(line);
  out << "}};\n\n}  // namespace lexikulo\n";
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << out.str();
  return file ? 0 : 1;
}

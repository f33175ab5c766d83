// The rules viewer: the game's built-in rules page by page, with a page
// counter, "WEITER" and "ABBRUCH". The text is part of the program, in the
// encoded form below, built from data/rules.txt.
// Used by the top menu's "  Regeln   " panel.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace lexikulo {

// Returns when the reader cancels or has turned past the last page.
void RulesViewer();

// The text: 100 lines of 60 words; word l of a line holds the CP437 code
// of the character in column l plus l. A line whose first word is 255 ends
// a page. Only columns 1 to 56 are shown.
constexpr int kRulesLines = 100;
constexpr int kRulesWords = 60;
constexpr int kRulesColumns = 56;
constexpr std::uint16_t kPageEnd = 255;
using TRulesLine = std::array<std::uint16_t, kRulesWords>;
extern const std::array<TRulesLine, kRulesLines> RulesText;
extern const int RulesPageCount;  // the pages of RulesText, as the counter shows

// Line `line` (1 to 100) as shown: empty for a page end.
std::string RulesLineText(int line);
bool RulesLineEndsPage(int line);

}  // namespace lexikulo

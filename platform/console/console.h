// The text screen of the programs before and after graphics mode: what DOS
// shows in text mode goes to the terminal, code page 437 converted to UTF-8.
// Used by the game's start-up reports, the documentation pager and the
// run-time error report.
#pragma once

#include <string_view>

namespace console {

void Write(std::string_view cp437_text);    // as it is, no line end
void WriteLn(std::string_view cp437_text = {});  // the text and a line end
void ClrScr();                              // clears the terminal (when it is one)

}  // namespace console

// The input script's format: what each command becomes, comments, and the
// errors that name their line.
#include <gtest/gtest.h>

#include "platform/host/machine.h"
#include "platform/host/script.h"

namespace host::internal {
namespace {

using TKind = TScriptEvent::TKind;

// Puts the time first, then the command's word and its values, so that one string comparison
// checks an event's kind, time and arguments together. A kind that matches no case yields the time
// and a space alone.
std::string Describe(const TScriptEvent& e) {
  std::string s = std::to_string(e.time) + " ";
  switch (e.kind) {
    case TKind::kMove:
      return s + "move " + std::to_string(e.x) + " " + std::to_string(e.y);
    case TKind::kDown:
      return s + "down " + std::to_string(e.button);
    case TKind::kUp:
      return s + "up " + std::to_string(e.button);
    case TKind::kKey:
      return s + "key " + std::to_string(e.key);
    case TKind::kShot:
      return s + "shot " + e.file;
    case TKind::kQuit:
      return s + "quit";
  }
  return s;
}

// The script is named "s", and an unexpected error is reported without stopping. ASSERT_EQ could
// not be used here, because it returns without a value and so needs a void function.
std::vector<std::string> Events(std::string_view text) {
  TScript script = ParseScript(text, "s");
  EXPECT_EQ(script.error, "");
  std::vector<std::string> out;
  for (const TScriptEvent& e : script.events) out.push_back(Describe(e));
  return out;
}

// The expected times show what each command adds to the clock. A click at 5 releases at 65 and the
// next command runs at 125, so it takes 120 ms in all. Each typed character adds 10 ms, the last
// one too: "ab" starts at 245 and the shot comes at 265. Moves, buttons, keys and shots add
// nothing. Were the CR before the line end typed as well, the shot would come at 275.
TEST(ScriptTest, EveryCommandBecomesTimedEvents) {
  EXPECT_EQ(Events("wait 5\n"
                   "move 10 -20\n"
                   "down left\n"
                   "up RIGHT\n"
                   "click 3 4\n"
                   "click 5 6 middle\n"
                   "key Left\n"
                   "key \xC3\xA4\n"  // ä
                   "type ab\r\n"
                   "shot out.png\n"
                   "quit\n"),
            (std::vector<std::string>{"5 move 10 -20", "5 down 1", "5 up 2",     //
                                      "5 move 3 4", "5 down 1", "65 up 1",       // click: 60 down
                                      "125 move 5 6", "125 down 4", "185 up 4",  //
                                      "245 key " + std::to_string(ExtendedKey(scan::kLeft)),  //
                                      "245 key 132", "245 key 97", "255 key 98",  // type: 10 apart
                                      "265 shot out.png", "265 quit"}));
}

// Where a # counts as text depends on the command. After a complete wait it opens a comment; as
// the first word after key it is the key itself, and only the second # opens a comment; type takes
// the rest of the line, so "a # b" gives five keys from 7 to 47.
TEST(ScriptTest, CommentsAndBlankLines) {
  EXPECT_EQ(Events("# a comment\n"
                   "\n"
                   "   \t\n"
                   "wait 7 # seven\n"
                   "key # # the key is #\n"
                   "type a # b\n"),
            (std::vector<std::string>{"7 key 35", "7 key 97", "17 key 32", "27 key 35", "37 key 32",
                                      "47 key 98"}));
}

// A lone character stands for itself and keeps its case, so "E" is 69 and no short form of a name.
// The two UTF-8 bytes of ß count as one character.
TEST(ScriptTest, KeyNames) {
  struct Case {
    const char* word;
    std::uint16_t key;
  } cases[] = {{"Enter", 13},
               {"esc", 27},
               {"Backspace", 8},
               {"Tab", 9},
               {"Space", 32},
               {"Right", ExtendedKey(scan::kRight)},
               {"Up", ExtendedKey(scan::kUp)},
               {"Down", ExtendedKey(scan::kDown)},
               {"E", 'E'},
               {"\xC3\x9F", 225}};  // ß
  for (const Case& c : cases) {
    TScript script = ParseScript(std::string("key ") + c.word, "s");
    // Fatal, because the next line indexes the first event and would read past an empty vector. A
    // failure here also skips the remaining cases.
    ASSERT_EQ(script.events.size(), 1u) << c.word;
    EXPECT_EQ(script.events[0].key, c.key) << c.word;
  }
}

// A missing argument gives the usage text, a present but bad one its own message: compare "wait"
// with "wait 5x".
TEST(ScriptTest, ErrorsNameTheLineAndRefuseTheScript) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"wait 1\njump 3", "s:2: unknown command \"jump\""},
      {"wait -1", "s:1: wait needs milliseconds from 0 to 1000000000"},
      {"wait 1000000001", "s:1: wait needs milliseconds from 0 to 1000000000"},
      {"wait 5x", "s:1: wait needs milliseconds from 0 to 1000000000"},
      {"wait", "s:1: usage: wait MS"},
      {"move 1", "s:1: usage: move X Y"},
      {"move 1 y", "s:1: a position is two whole numbers X Y"},
      {"move 1 100001", "s:1: a position is two whole numbers X Y"},
      {"down", "s:1: usage: down BUTTON"},
      {"up sideways", "s:1: a button is left, right or middle"},
      {"click 1", "s:1: usage: click X Y [BUTTON]"},
      {"click 1 2 3", "s:1: a button is left, right or middle"},
      {"key Foo", "s:1: unknown key \"Foo\""},
      {"key ab", "s:1: unknown key \"ab\""},
      {"key \xE2\x82\xAC", "s:1: unknown key \"\xE2\x82\xAC\""},  // € is not in code page 437
      {"key", "s:1: usage: key K"},
      {"key a b", "s:1: usage: key K"},
      {"type", "s:1: usage: type TEXT"},
      {"type 5\xE2\x82\xAC", "s:1: type: a character that code page 437 does not have"},
      {"shot", "s:1: usage: shot FILE.png"},
      {"quit now", "s:1: usage: quit"},
  };
  for (const Case& c : cases) {
    TScript script = ParseScript(c.text, "s");
    EXPECT_EQ(script.error, c.error) << c.text;
    // One error discards the whole script. In "type 5€" the 5 is a valid key, yet no event for it
    // may remain.
    EXPECT_TRUE(script.events.empty()) << c.text;
  }
}

}  // namespace
}  // namespace host::internal

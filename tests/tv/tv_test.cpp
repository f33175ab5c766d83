// The windowing layer: formatting and text layout, the input line, the
// keyboard and mouse handling of dialogs, message boxes and the headless
// backend's script.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/tv/app.h"
#include "tests/support/test_support.h"

namespace {

using tv::TEvent;
using tv::TRect;

// Events from a list; the last screen shown is kept.
class TListBackend : public tv::TBackend {
 public:
  void Present(const tv::TScreen& screen) override { shown = screen; }
  // Returns at once, so a pause in the program costs the tests no time.
  void Pause(unsigned /*ms*/) override {}
  TEvent WaitEvent() override {
    // The screen is recorded before the event is handed out, so entry n shows what stood there
    // when event n was asked for.
    waited_on.push_back(shown);
    if (events.empty()) {
      // ADD_FAILURE marks the test as failed but lets it run on. The Esc behind it closes the
      // waiting dialog, which would otherwise ask for events forever.
      ADD_FAILURE() << "the dialog waited for more events than the test gave";
      events.push_back(Key(tv::kbEsc));
    }
    TEvent event = events.front();
    events.pop_front();
    return event;
  }

  static TEvent Key(int key) {
    TEvent event;
    event.What = tv::evKeyDown;
    event.Key = key;
    return event;
  }
  static TEvent Click(int x, int y) {
    TEvent event;
    event.What = tv::evMouseDown;
    event.Where = {x, y};
    return event;
  }

  std::deque<TEvent> events;
  tv::TScreen shown;
  std::vector<tv::TScreen> waited_on;  // the screen at every wait
};

class TvTest : public ::testing::Test {
 protected:
  TvTest() {
    auto backend = std::make_unique<TListBackend>();
    // The raw pointer is taken before the move. The application owns the backend from then on, so
    // backend_ may be used as long as app_ lives.
    backend_ = backend.get();
    app_ = std::make_unique<tv::TApplication>(std::move(backend));
  }

  void Give(const std::vector<TEvent>& events) {
    // Replaces whatever is queued, while Type appends; a test that mixes the two has to call Give
    // first.
    backend_->events.assign(events.begin(), events.end());
  }
  void Type(const std::string& text) {
    // The characters pass through unsigned char, because a code page byte above 127 would
    // otherwise become a negative key code where char is signed.
    for (char c : text)
      backend_->events.push_back(TListBackend::Key(static_cast<unsigned char>(c)));
  }

  // 48 x 9, an input line at (3, 4)-(46, 5), "O~K~" (default) and "Abbruch".
  static std::unique_ptr<tv::TDialog> FormDialog() {
    // The rectangles count from the dialog's own corner. The order of the Add calls is also the
    // Tab order: input line, "O~K~", "Abbruch"; the static text takes no focus.
    auto dialog = std::make_unique<tv::TDialog>(TRect(0, 0, 48, 9), "Titel");
    dialog->Add(std::make_unique<tv::TStaticText>(TRect(2, 2, 46, 4), "Text"));
    dialog->Add(std::make_unique<tv::TInputLine>(TRect(3, 4, 46, 5), 79));
    dialog->Add(std::make_unique<tv::TButton>(TRect(10, 6, 22, 8), "O~K~", tv::cmOK, true));
    dialog->Add(std::make_unique<tv::TButton>(TRect(26, 6, 38, 8), "Abbruch", tv::cmCancel, false));
    return dialog;
  }

  // The row comes as UTF-8, where a frame character takes several bytes. Tests that count columns
  // convert it to code page 437 first.
  std::string Row(int y) const { return backend_->shown.RowText(y); }
  const tv::TCell& Cell(int x, int y) const { return backend_->shown.At(x, y); }

  TListBackend* backend_;
  std::unique_ptr<tv::TApplication> app_;
};

TEST(TvFormatStrTest, FillsPlaceholdersInOrder) {
  struct Case {
    const char* format;
    tv::TFormatParams params;
    const char* expected;
  };
  // A placeholder without a parameter becomes nothing, and surplus parameters are ignored. An
  // unknown letter after the percent sign, or a percent sign with none, stays in the text as it
  // is.
  const Case cases[] = {
      {"Kopiere %S", {"SPIEL.EXE"}, "Kopiere SPIEL.EXE"},
      {"Datei %s fehlt", {"A.B"}, "Datei A.B fehlt"},
      {"%d KB, %s", {std::int32_t{-12}, "frei"}, "-12 KB, frei"},
      {"100%% fertig", {}, "100% fertig"},
      {"ohne %s Parameter", {}, "ohne  Parameter"},
      {"50% frei, %x und %", {}, "50% frei, %x und %"},
      {"%s%s", {"a", "b", "c"}, "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(tv::FormatStr(c.format, c.params), c.expected) << c.format;
}

TEST(TvLayOutTextTest, WrapsAtBlanksCutsAndCentres) {
  struct Case {
    const char* text;
    int width, height;
    std::vector<std::string> lines;
  };
  // A word longer than the width is split hard: 16 letters at width 6 give 6, 6 and 4. CR, LF and
  // the pair of both count as one line break. A leading \x03 centres, so "mitte" in 9 columns gets
  // (9 - 5) / 2 = 2 blanks, and the wrapped second line of "ab cd" is centred too. That literal is
  // written in two parts because a and b are hex digits and would be read as part of the escape.
  const Case cases[] = {
      {"eins zwei drei", 9, 3, {"eins zwei", "drei"}},  // a word that just fits
      {"eins zwei drei", 8, 3, {"eins", "zwei", "drei"}},
      {"eins zwei drei", 4, 2, {"eins", "zwei"}},  // cut at the area's end
      {"Donaudampfschiff", 6, 3, {"Donaud", "ampfsc", "hiff"}},
      {"a\rb\r\nc\nd", 10, 5, {"a", "b", "c", "d"}},
      {"\x03mitte", 9, 1, {"  mitte"}},
      {"\x03"
       "ab cd",
       4,
       2,
       {" ab", " cd"}},
      {"", 10, 2, {}},
  };
  for (const Case& c : cases) {
    // Each line as it shows, with the blanks that centre it.
    std::vector<std::string> shown;
    // The indent is kept apart from the text, so the blanks are put in front here to compare what
    // a reader would see.
    for (const tv::TTextLine& line : tv::LayOutText(c.text, c.width, c.height)) {
      shown.push_back(std::string(line.Indent, ' ') + std::string(line.Text));
    }
    EXPECT_EQ(shown, c.lines) << c.text;
  }
}

TEST_F(TvTest, InputLineEditsItsData) {
  const std::string long_text(79, 'x');
  struct Case {
    const char* name;
    std::string initial;
    std::vector<int> keys;
    std::string typed;
    std::string expected;
  };
  // The input line gets the focus with its whole text selected and the cursor at the end. That is
  // why typing, Backspace or Del at once affects the entire text, while a cursor key first drops
  // the selection: Left then puts the 1 before the M. At 79 characters a further one is refused.
  const Case cases[] = {
      {"typing replaces the selected text", "C:\\QUIM", {}, "D:\\X", "D:\\X"},
      {"Backspace removes the selection", "C:\\QUIM", {tv::kbBack}, "", ""},
      {"Del removes the selection", "C:\\QUIM", {tv::kbDel}, "", ""},
      {"Right keeps the text", "C:\\QUIM", {tv::kbRight}, "X", "C:\\QUIMX"},
      {"Left inserts before the last", "C:\\QUIM", {tv::kbLeft}, "1", "C:\\QUI1M"},
      {"Home and Del", "C:\\QUIM", {tv::kbHome, tv::kbDel}, "", ":\\QUIM"},
      {"End and Backspace", "C:\\QUIM", {tv::kbEnd, tv::kbBack, tv::kbBack}, "", "C:\\QU"},
      {"Home, Right, Backspace", "ABC", {tv::kbHome, tv::kbRight, tv::kbBack}, "", "BC"},
      {"no more than 79 characters", long_text, {tv::kbEnd}, "Z", long_text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend_->events.clear();
    for (int key : c.keys) backend_->events.push_back(TListBackend::Key(key));
    Type(c.typed);
    // Enter presses the default button, and that ends the dialog with cmOK and brings the edited
    // text back into data.
    backend_->events.push_back(TListBackend::Key(tv::kbEnter));
    tv::TDialogData data{c.initial};
    EXPECT_EQ(app_->ExecuteDialog(FormDialog(), &data), tv::cmOK);
    EXPECT_EQ(data.at(0), c.expected);
  }
}

TEST_F(TvTest, CancelledDialogKeepsTheData) {
  Type("neu");
  backend_->events.push_back(TListBackend::Key(tv::kbEsc));
  // "neu" replaces the selected text inside the dialog, but leaving with Esc must not copy it out.
  tv::TDialogData data{"alt"};
  EXPECT_EQ(app_->ExecuteDialog(FormDialog(), &data), tv::cmCancel);
  EXPECT_EQ(data.at(0), "alt");
}

TEST_F(TvTest, InputLineScrollsAndShowsArrows) {
  // The dialog is centred: x 16, y 8; the input line is row 12, columns 19 to 61.
  std::string text(50, 'a');
  text += "ENDE";
  auto dialog = FormDialog();
  // The desktop takes over the dialog, so the returned pointer is the one to work with after the
  // move.
  tv::TDialog* shown = app_->Desktop().InsertWindow(std::move(dialog));
  // The text has 54 characters and the field 43 columns, so it can't show whole. With the cursor
  // at its end the start is scrolled out, and the left arrow appears.
  shown->SetDataList(tv::TDialogData{text});
  app_->Redraw();
  EXPECT_EQ(Cell(19, 12).Char, 0x11) << "text lies before the visible part";
  EXPECT_NE(Cell(61, 12).Char, 0x10);
  EXPECT_NE(Row(12).find("ENDE"), std::string::npos);
  EXPECT_EQ(Cell(58, 12).Attr, tv::colours::kInputSelected) << "the focus selects all";
  // Home moves the view to the start and drops the selection, so the arrow changes sides and the
  // first letter shows in the normal colour. Esc then ends the loop, and the checks look at the
  // last screen presented.
  Give({TListBackend::Key(tv::kbHome), TListBackend::Key(tv::kbEsc)});
  app_->ExecView(*shown);
  EXPECT_EQ(Cell(61, 12).Char, 0x10) << "text lies after the visible part";
  EXPECT_EQ(Cell(20, 12).Char, 'a');
  EXPECT_EQ(Cell(20, 12).Attr, tv::colours::kInputNormal);
  EXPECT_EQ(Row(12).find("ENDE"), std::string::npos);
}

TEST_F(TvTest, KeysAndClicksChooseTheCommand) {
  // Centred at x 16, y 8: "O~K~" covers columns 26-37 of row 14, "Abbruch" 42-53.
  using B = TListBackend;
  struct Case {
    const char* name;
    std::vector<TEvent> events;
    int command;
  };
  // The focus starts in the input line, so two Tabs reach "Abbruch" and Shift-Tab from the start
  // wraps back to it. In the case with three Tabs the blank must land in the input line: were a
  // button focused, the blank would end the dialog there and leave Enter unused.
  const Case cases[] = {
      {"Enter presses the default button", {B::Key(tv::kbEnter)}, tv::cmOK},
      {"Esc cancels", {B::Key(tv::kbEsc)}, tv::cmCancel},
      {"Enter presses the focused button",
       {B::Key(tv::kbTab), B::Key(tv::kbTab), B::Key(tv::kbEnter)},
       tv::cmCancel},
      {"Shift-Tab goes back",
       {B::Key(tv::kbTab), B::Key(tv::kbTab), B::Key(tv::kbShiftTab), B::Key(tv::kbEnter)},
       tv::cmOK},
      {"Tab wraps around to the first control",
       {B::Key(tv::kbTab), B::Key(tv::kbTab), B::Key(tv::kbTab), B::Key(' '), B::Key(tv::kbEnter)},
       tv::cmOK},
      {"Space presses the focused button", {B::Key(tv::kbShiftTab), B::Key(' ')}, tv::cmCancel},
      {"Alt and the hot key", {B::Key(tv::AltKey('K'))}, tv::cmOK},
      {"a plain hot key on a button", {B::Key(tv::kbShiftTab), B::Key('k')}, tv::cmOK},
      {"a click on a button", {B::Click(45, 14)}, tv::cmCancel},
      {"a click on a button's shadow row", {B::Click(30, 15)}, tv::cmOK},
      {"a click outside the dialog does nothing",
       {B::Click(2, 2), B::Key(tv::kbEsc)},
       tv::cmCancel},
      {"the close icon cancels", {B::Click(19, 8)}, tv::cmCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Give(c.events);
    EXPECT_EQ(app_->ExecuteDialog(FormDialog()), c.command);
    // A dialog that closes too early leaves events in the queue, which the command alone might not
    // reveal.
    EXPECT_TRUE(backend_->events.empty());
  }
}

TEST_F(TvTest, PlainHotKeyGoesIntoTheInputLine) {
  // The same letter presses "O~K~" when a button has the focus; while the input line has it, the
  // letter is text.
  Type("k");
  backend_->events.push_back(TListBackend::Key(tv::kbEnter));
  tv::TDialogData data{""};
  EXPECT_EQ(app_->ExecuteDialog(FormDialog(), &data), tv::cmOK);
  EXPECT_EQ(data.at(0), "k");
}

TEST_F(TvTest, DialogHasFrameTitleShadowAndNoCloseIconWhenAsked) {
  auto dialog = FormDialog();
  // Without the icon the top border runs unbroken up to the title, as the comparison of row 8
  // requires.
  dialog->CloseIcon = false;
  app_->Desktop().InsertWindow(std::move(dialog));
  app_->Redraw();
  // In code page 437 a column is one byte, so positions 16 to 63 are exactly the dialog's columns.
  auto row = [&](int y) { return cp437::FromUtf8(Row(y)).substr(16, 48); };
  // Between the corners lie 46 columns. The title with its blanks takes 7, and the remaining 39
  // split into 19 on the left and 20 on the right.
  EXPECT_EQ(row(8),
            "\xC9" + std::string(19, '\xCD') + " Titel " + std::string(20, '\xCD') + "\xBB");
  EXPECT_EQ(row(16), "\xC8" + std::string(46, '\xCD') + "\xBC");
  EXPECT_EQ(row(10).substr(0, 8), "\xBA Text  ");
  EXPECT_EQ(Cell(16, 8).Attr, tv::colours::kFrame);
  // The shadow: two columns right, one row below, from one cell down and two in.
  EXPECT_EQ(Cell(64, 9).Attr, tv::colours::kShadow);
  // The dialog covers columns 16 to 63 and rows 8 to 16. Its shadow therefore takes columns 64 and
  // 65 from row 9 on, and row 17 from column 18 on; the two checks for kDesktop lie just outside
  // it.
  EXPECT_EQ(Cell(65, 16).Attr, tv::colours::kShadow);
  EXPECT_EQ(Cell(18, 17).Attr, tv::colours::kShadow);
  EXPECT_EQ(Cell(17, 17).Attr, tv::colours::kDesktop);
  EXPECT_EQ(Cell(64, 8).Attr, tv::colours::kDesktop);
  // The buttons: "O~K~" is the default one, K its hot key; the input line has the focus.
  EXPECT_EQ(Cell(28, 14).Attr, tv::colours::kButtonDefault);
  EXPECT_EQ(Cell(31, 14).Char, 'O');
  // The tildes mark the hot key and take up no cell, so K stands right beside O.
  EXPECT_EQ(Cell(32, 14).Attr, tv::colours::kButtonHotKey);
  // The button's shadow is made of half blocks, the lower half to the right of the button and the
  // upper half in the row beneath it.
  EXPECT_EQ(Cell(37, 14).Char, 0xDC);
  EXPECT_EQ(Cell(27, 15).Char, 0xDF);
  EXPECT_EQ(Cell(45, 14).Attr, tv::colours::kButtonNormal);
}

TEST_F(TvTest, MessageBoxShowsTypedTitleTextAndLabels) {
  struct Case {
    unsigned type;
    const char* title;
  };
  const Case cases[] = {{tv::mfWarning, "Warnung"},
                        {tv::mfError, "Fehler"},
                        {tv::mfInformation, "Information"},
                        {tv::mfConfirmation, "Bestätigen"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Empties the record of the previous case, so that entry 0 belongs to this box.
    backend_->waited_on.clear();
    Give({TListBackend::Key(tv::kbEsc)});
    EXPECT_EQ(tv::MessageBox("Die Datei %s fehlt.", {"A.TXT"},
                             c.type | tv::mfOKButton | tv::mfCancelButton),
              tv::cmCancel);
    // The next line reads entry 0, so the test has to stop here if there is none.
    ASSERT_EQ(backend_->waited_on.size(), 1u);
    // Taken from the wait and not from the last screen shown, because it holds the display as it
    // was while the box was still open.
    const tv::TScreen& box = backend_->waited_on[0];
    // 40 x 9 in the middle of the desktop: (20, 8)-(60, 17).
    std::string top = cp437::FromUtf8(box.RowText(8));
    EXPECT_EQ(top[20], '\xC9');
    EXPECT_EQ(top[59], '\xBB');
    // The title holds an umlaut in one case, so it is converted just like the row it is looked for
    // in.
    EXPECT_NE(top.find(" " + cp437::FromUtf8(c.title) + " "), std::string::npos);
    EXPECT_EQ(cp437::FromUtf8(box.RowText(10)).find("Die Datei A.TXT fehlt."), 23u);
    // Two buttons of 10 cells, 2 apart, centred: at columns 29 and 41.
    EXPECT_EQ(cp437::FromUtf8(box.RowText(14)).find("OK"), 33u);
    // The two buttons and their gap take 10 + 2 + 10 = 22 of the 40 columns. That leaves 9 on each
    // side, so they start at 20 + 9 = 29 and 29 + 12 = 41.
    EXPECT_EQ(cp437::FromUtf8(box.RowText(14)).find("Abbruch"), 42u);
    EXPECT_EQ(cp437::FromUtf8(box.RowText(16))[59], '\xBC');
  }
}

TEST_F(TvTest, MessageBoxReturnsTheCommandOfItsButton) {
  const unsigned yes_no_cancel =
      tv::mfConfirmation | tv::mfYesButton | tv::mfNoButton | tv::mfCancelButton;
  struct Case {
    int key;
    unsigned flags;
    int command;
  };
  // A message box has no input line, so a plain letter such as j works as a hot key without Alt.
  // Enter goes to the first button present, even when that is the cancel button alone.
  const Case cases[] = {
      {tv::kbEnter, yes_no_cancel, tv::cmYes},  // the first button is the default
      {tv::AltKey('N'), yes_no_cancel, tv::cmNo},
      {'j', yes_no_cancel, tv::cmYes},
      {tv::kbEsc, yes_no_cancel, tv::cmCancel},
      {tv::AltKey('K'), tv::mfError | tv::mfOKButton, tv::cmOK},
      {tv::kbEnter, tv::mfError | tv::mfCancelButton, tv::cmCancel},
  };
  for (const Case& c : cases) {
    Give({TListBackend::Key(c.key)});
    EXPECT_EQ(tv::MessageBox("?", {}, c.flags), c.command) << c.key;
  }
}

// ---- The headless backend ----

int RunScript(const std::string& script, std::vector<TEvent>& events, const tv::TScreen& screen) {
  testsupport::WriteText("script.txt", script);
  // The loop has no exit of its own: WaitEvent ends the program when the script is used up or a
  // line is not understood, and RunMain turns that into the code returned here. Events collected
  // before that stay in the caller's vector.
  return dos::RunMain([&] {
    auto backend = tv::OpenHeadless("script.txt");
    // A dump line writes the screen presented last, so there has to be one before the first event
    // is asked for.
    backend->Present(screen);
    for (;;) events.push_back(backend->WaitEvent());
    return 0;
  });
}

TEST(TvHeadlessTest, ScriptGivesKeysTypedTextAndClicks) {
  tv::TScreen screen;
  screen.At(0, 0).Char = 0xC9;
  screen.At(1, 0).Char = 0x8E;  // Ä
  std::vector<TEvent> events;
  // Key names are matched without regard to case, and leading blanks and a CR at the line end do
  // no harm.
  int code = RunScript(
      "# a comment\n\n  key Enter\nkey shifttab\nkey Alt-k\ntype Ö b\nclick 12 3\r\n"
      "dump screen.txt\nkey Space\n",
      events, screen);
  EXPECT_EQ(code, 3) << "a used-up script ends the program with 3";
  // The comment, the empty line and the dump give no event. Three keys, three typed characters,
  // the click and the final Space make 8.
  ASSERT_EQ(events.size(), 8u);
  EXPECT_EQ(events[0].Key, tv::kbEnter);
  EXPECT_EQ(events[1].Key, tv::kbShiftTab);
  EXPECT_EQ(events[2].Key, tv::AltKey('K'));
  EXPECT_EQ(events[3].Key, 0x99);  // Ö in code page 437
  EXPECT_EQ(events[4].Key, ' ');
  EXPECT_EQ(events[5].Key, 'b');
  EXPECT_EQ(events[6].What, tv::evMouseDown);
  EXPECT_EQ(events[6].Where.x, 12);
  EXPECT_EQ(events[6].Where.y, 3);
  EXPECT_EQ(events[7].Key, ' ');
  std::string dump = testsupport::ReadText("screen.txt");
  // The file is UTF-8: the frame corner takes 3 bytes and Ä takes 2, which makes the 5 compared.
  EXPECT_EQ(dump.substr(0, 5), "╔Ä");
  // One line end for each of the 25 screen rows.
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
}

// "press" lines are keys pressed while the program is busy: a poll takes
// them, a flush before a dialog drops them, other lines wait for WaitEvent.
TEST(TvHeadlessTest, PressedKeysArePolledOrDiscardedAsTypeAhead) {
  testsupport::WriteText("script.txt",
                         "press Esc\n# busy\npress ctrl-c\nkey Enter\npress x\npress Tab\n"
                         "key Down\npress Up\n");
  std::vector<int> keys;
  int code = dos::RunMain([&] {
    auto backend = tv::OpenHeadless("script.txt");
    // Takes presses until PollEvent has nothing to give, then adds a 0, so the list shows which
    // poll a key came from.
    auto poll = [&] {
      while (auto event = backend->PollEvent()) keys.push_back(event->Key);
      keys.push_back(0);  // the end of one poll
    };
    // Gets Esc and Ctrl-C, passing over the comment between them, and stops before "key Enter".
    poll();
    poll();  // the next line is no press: nothing
    keys.push_back(backend->WaitEvent().Key);
    // Drops the waiting presses x and Tab, so the next poll adds just its 0. "key Down" is no
    // press and stays for WaitEvent.
    backend->FlushInput();
    poll();
    keys.push_back(backend->WaitEvent().Key);
    keys.push_back(backend->WaitEvent().Key);  // a press met while waiting is a key
    // The script is used up by now, so this call ends the program with code 3 and the return below
    // is not reached.
    backend->WaitEvent();
    return 0;
  });
  EXPECT_EQ(code, 3);
  EXPECT_EQ(keys,
            (std::vector<int>{tv::kbEsc, tv::kbCtrlC, 0, 0, tv::kbEnter, 0, tv::kbDown, tv::kbUp}));
}

TEST(TvHeadlessTest, LineNotUnderstoodEndsWithTwo) {
  std::vector<TEvent> events;
  // The lines fail in different ways: an unknown key name after key or press, an unknown word, a
  // click with one coordinate, and a dump without a file name. Code 2 keeps them apart from a
  // script that simply ran out, which gives 3.
  for (const char* line :
       {"key Return\n", "hit Enter\n", "press Return\n", "click 1\n", "dump\n"}) {
    events.clear();
    EXPECT_EQ(RunScript(line, events, tv::TScreen{}), 2) << line;
    EXPECT_TRUE(events.empty());
  }
}

}  // namespace

// The control around the computer player on the headless machine,
// in-process: the interruption by "Stop" and without a mouse, the hint
// stopped and paid for, a pending click at the end of a move, the
// demonstration with its swap file, and the fallback place of that file.
// (The search's own choices are tested without a screen: tests/computer.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/computer/computerturn.h"
#include "game/computer/control.h"
#include "game/computer/movesearch.h"
#include "game/core/rack.h"
#include "game/core/startup.h"
#include "game/core/state.h"
#include "game/core/turns.h"
#include "game/core/view.h"
#include "game/dictionary/dictionary.h"
#include "platform/clock/clock.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/host/host.h"
#include "platform/host/test_hooks.h"
#include "platform/keyboard/keyboard.h"
#include "platform/mouse/mouse.h"
#include "tests/game/game_fixture.h"
#include "tests/game/play_fixture.h"
#include "tests/support/test_support.h"

extern char** environ;

namespace lexikulo {
namespace {
using testing::NewSquares;
using testing::RackText;
using testing::SetPosition;

namespace fs = std::filesystem;

// The search as a computer player's turn runs it, without the end of the game.
void SearchAsComputer() {
  Work.QuietMode = true;
  Work.ComputerMoving = true;
  ComputerMove();
}

// ---- The machine and the dictionary ----

// The swap file and the dictionary live in the current directory, which
// every test starts empty.
class ComputerTest : public testing::FilesTest {
 protected:
  void TearDown() override {
    CloseDictionary();
    FilesTest::TearDown();
  }

  // A fresh machine in graphics mode with `script`, and a dictionary of
  // the UTF-8 words given.
  void Start(const std::string& script, const std::vector<std::string>& words) {
    testing::FreshMachine(script);
    testing::EnterGraphics();
    testing::UseWords(words);
  }
};

// ---- The interruption ----

TEST_F(ComputerTest, StopEndsAComputerPlayersGameOnlyOnTheButton) {
  struct Case {
    int y;
    bool over;
  } cases[] = {{60, true}, {50, true}, {70, true}, {306, false}, {49, false}};
  for (const Case& c : cases) {
    Start("move 540 " + std::to_string(c.y) + "\ndown left\n", {"AN"});
    SetPosition({{8, 8, true, "A"}}, "NXYZQJV");
    const TGameState before = Game;
    SearchAsComputer();
    EXPECT_EQ(Work.GameOver, c.over) << c.y;
    EXPECT_EQ(NewSquares(before).empty(), c.over) << c.y << ": the move is abandoned";
  }
}

// A tap while the search runs is latched by the thinking bars' updates,
// which hide the pointer only when it is over a bar: on "Stop" it ends the
// game; over the green bar it stops nothing.
TEST_F(ComputerTest, ATapDuringTheSearchIsSeenByItsChecks) {
  constexpr std::uint64_t kTapAt = 25;  // ms of virtual time, each bar update taking one
  // When the bars are updated without a tap: the tap must come between.
  static std::uint64_t firstBar, lastBar;
  static void (*drawBar)(int, int);
  firstBar = lastBar = 0;
  Start("", {"AN"});
  TView view = View();
  drawBar = view.DrawBar;
  view.DrawBar = [](int colour, int value) {
    if (firstBar == 0) firstBar = host::Milliseconds();
    drawBar(colour, value);
    lastBar = host::Milliseconds();
  };
  SetView(view);
  SetPosition({{8, 8, true, "A"}}, "NXYZQJV");
  SearchAsComputer();
  ASSERT_LT(firstBar + 10, kTapAt) << firstBar;
  ASSERT_GT(lastBar, kTapAt + 10);
  struct Case {
    int x, y;
    bool over;
  } cases[] = {{540, 60, true}, {563, 300, false}};
  for (const Case& c : cases) {
    Start("move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nwait " +
              std::to_string(kTapAt) + "\ndown left\nup left\n",
          {"AN"});
    SetPosition({{8, 8, true, "A"}}, "NXYZQJV");
    const TGameState before = Game;
    SearchAsComputer();
    EXPECT_EQ(Work.GameOver, c.over) << c.x;
    EXPECT_EQ(NewSquares(before).empty(), c.over) << c.x << ": the move is abandoned";
  }
}

// Without a mouse the search runs as a demonstration move, says that the
// game needs a mouse, and a key ends the program at once.
TEST_F(ComputerTest, WithoutAMouseTheNoticesShowAndAKeyEndsTheProgram) {
  Start("", {"AN"});
  host::THeadlessConfig config;
  config.mouse = false;
  config.script = "wait 100\nkey x\n";
  const int code = host::RunHeadless(config, [] {
    mouse::MouseInit();
    testing::EnterGraphics();
    SetPosition({{8, 8, true, "A"}}, "NXYZQJV");
    Work.ComputerMoving = true;
    Work.QuietMode = true;
    ShowSearchPanel();
    EXPECT_FALSE(Work.ComputerMoving);
    EXPECT_FALSE(Work.QuietMode);
    for (int y : {13, 466}) EXPECT_EQ(testing::PixelAt(30, y), testing::EntryColour(12)) << y;
    while (!keyboard::KeyPressed()) {
    }
    CheckInterrupt();
    return 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(DictFile, nullptr);
}

// The game without a mouse: two computer players play one whole game with
// the game's own dictionary, as start-up runs it.
TEST(NoMouseGame, RunsToItsEnd) {
  host::THeadlessConfig config;
  config.mouse = false;
  const int code = host::RunHeadless(config, [] {
    ResetAllState();
    InstallGameView();
    mouse::MouseInit();
    testing::EnterGraphics();
    const fs::path dictionary = testsupport::BinaryDir() / "gamedir" / "lexikulo.bit";
    UseDictionary(TBitFile::Init(dos::FromHostPath(dictionary.string()).value_or(""), 0, true));
    SetUpBoard();
    Game.PlayerNames[1].Assign("COMPUTER");
    Game.PlayerNames[2].Assign("COMPUTER");
    Game.PlayerCount = 2;
    RunTurns();
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(Work.GameOver);
  EXPECT_EQ(TilesInBag(), 0);
  EXPECT_GT(Game.Scores[1] + Game.Scores[2], 200);
  EXPECT_FALSE(Game.WordLog[20].Word.Empty());
  CloseDictionary();
}

// ---- The hint ----

class HintTest : public ComputerTest {
 protected:
  // A then the hint's search; the answers come every 3 s, so that a click
  // that the search takes as no interruption is only one answer lost.
  void Hint(const std::string& answer) {
    std::string script = answer == "stop" ? "move 540 60\ndown left\n" : "";
    for (int i = 0; i < 20 && answer != "stop"; ++i) script += "wait 3000\nclick " + answer + "\n";
    Start(script, {"AN"});
    SetPosition({{8, 8, true, "A"}}, "NXYZQJV");
    Game.CurrentPlayer = 1;
    Work.HintMode = true;
    before_ = Game;
    ComputerMove();
  }
  TGameState before_;
};

TEST_F(HintTest, StopEndsTheHint) {
  Hint("stop");
  EXPECT_EQ(SerializeGameState(Game), SerializeGameState(before_));
  EXPECT_EQ(Work.LaidCount, 0);
  EXPECT_FALSE(Work.HintMode);
  EXPECT_FALSE(Work.GameOver);
}

// From the "Hilfe" button: the price is paid, every proposal refused, and
// the turn goes on with board and rack as they were. The first move gives
// five proposals (HALLO at squares 4 to 8 of row 8); the answers that come
// while the search runs are no interruption and are lost.
TEST(PaidHint, RefusedProposalsLeaveTheGameButNotThePrice) {
  testing::UseWords({"HALLO"});
  std::string script = testing::Click(540, 100) + testing::Answer(true, 3000);
  for (int i = 0; i < 8; ++i) script += testing::Answer(false, 3000);
  testing::StartPlay({"ANNA", "BERT"}, script + testing::PressStop());
  testing::SetRack("HALLOER");
  Game.Scores[1] = 25;
  const TGameState before = Game;
  RunTurns();
  const auto& presses = testing::Presses();
  ASSERT_GE(presses.size(), 3u);
  const TGameState& atStop = presses.back().Game;
  EXPECT_EQ(atStop.Board, before.Board);
  EXPECT_EQ(atStop.Rack, before.Rack);
  EXPECT_EQ(atStop.RackFilled, before.RackFilled);
  EXPECT_EQ(atStop.Scores[1], 5);
  EXPECT_EQ(presses.back().Work.LaidCount, 0);
  testing::ExpectConsistentAtEveryPress();
  CloseDictionary();
}

// ---- The end of a move ----

TEST_F(ComputerTest, AnEmptyRackOrAPendingStopEndsTheGameWhenTheBagIsEmpty) {
  struct Case {
    const char* name;
    const char* rack;
    int latch, y;
    bool over;
  } cases[] = {
      {"rack empty", "", 0, 0, true},
      {"tiles left", "AB", 0, 0, false},
      {"Stop pending", "AB", 1, 60, true},
      {"click pending elsewhere", "AB", 1, 306, false},
  };
  for (const Case& c : cases) {
    Start("", {"AN"});
    SetPosition({{8, 8, true, "A"}}, c.rack);
    for (int n = 1; n <= kTileCount; ++n) Game.InBag[n] = 0;
    Work.BagEmpty = true;
    Work.ComputerMoving = true;
    Work.QuietMode = true;
    mouse::MouseLatch = static_cast<std::uint8_t>(c.latch);
    Work.MouseX = 540;
    Work.MouseY = static_cast<std::int16_t>(c.y);
    FinishComputerMove();
    EXPECT_EQ(Work.GameOver, c.over) << c.name;
    EXPECT_EQ(Work.SavedRackFilled, Game.RackFilled) << c.name;
  }
}

TEST_F(ComputerTest, ADemonstrationWithAnEmptyBagStartsANewGame) {
  Start("", {"AN"});
  SetPosition({{8, 8, true, "HAUS"}}, "AB");
  Game.WordLog[1].Word.Assign("HAUS");
  Game.Scores = {0, 30, 40, 0, 0};
  Work.BagEmpty = true;
  Work.ComputerMoving = true;  // a computer player's game is no demonstration
  RestartDemonstrationGame();
  EXPECT_EQ(Game.Board[8][8], 'H');

  Work.ComputerMoving = false;
  RestartDemonstrationGame();
  EXPECT_FALSE(Work.BagEmpty);
  EXPECT_EQ(TilesInBag(), kTileCount - kRackSlots);
  EXPECT_EQ(RackText().find('.'), std::string::npos);
  for (int x = 1; x <= kBoardSize; ++x) {
    for (int y = 1; y <= kBoardSize; ++y) {
      EXPECT_EQ(Game.Board[x][y], kEmptySquare);
      EXPECT_EQ(Game.Committed[x][y], 0);
    }
  }
  EXPECT_TRUE(Game.WordLog[1].Word.Empty());
  EXPECT_EQ(Game.Scores[1], 0);
  EXPECT_EQ(Game.Scores[2], 40);
}

TEST(SearchControl, ResetAllStateClearsItsFlags) {
  Abort = true;
  ResetAllState();
  EXPECT_FALSE(Abort);
}

// ---- The demonstration ----

class DemonstrationTest : public ComputerTest {
 protected:
  // ANNA's turn on a small game; "Demo" with `script`.
  void Demo(const std::string& script, const std::function<void()>& arrange = {}) {
    Start(script, {"AN", "NA", "AB", "BAN"});
    SetPosition({{7, 8, false, "NA"}}, "ANBEIST");
    Game.CurrentPlayer = 1;
    Game.Scores = {0, 12, 7, 0, 0};
    Game.WordLog[1].Word.Assign("NA");
    Game.WordLog[1].Player = 2;
    Game.WordLog[1].Points = 2;
    Work.ExchangeAllowed = false;  // ANNA has exchanged already
    if (arrange) arrange();
    before_ = Game;
    RunDemonstration();
  }
  bool SwapFileHere() const { return fs::exists(testsupport::ScratchDir() / "lexikulo.$$$"); }
  TGameState before_;
};

// A button held down is seen at the first check of the search, however
// long the demonstration's moves take.
TEST_F(DemonstrationTest, DemostopOrARightClickRestoresTheGame) {
  for (const char* script : {"move 540 60\ndown left\n", "move 200 200\ndown right\n",
                             "wait 30000\nmove 540 60\ndown left\n"}) {
    Demo(script);
    EXPECT_EQ(SerializeGameState(Game), SerializeGameState(before_)) << script;
    EXPECT_FALSE(SwapFileHere()) << script;
    EXPECT_FALSE(Work.QuietMode);
    EXPECT_FALSE(Work.TurnDone);
    EXPECT_FALSE(Work.ExchangeAllowed) << "the exchange stays used";
    EXPECT_EQ(Work.LaidCount, 0);
  }
}

// "Statistik" during a demonstration shows the demonstration's game as a
// single player's; the game restored afterwards is the players' own.
TEST_F(DemonstrationTest, TheStatisticsShowTheDemonstrationAndLeaveTheGame) {
  Demo(
      "move 540 20\ndown left\nwait 3000\nup left\nwait 500\n"  // "Statistik" pressed
      "click 300 300 right\nwait 3000\n"                        // leaves the statistics
      "move 540 60\ndown left\n");                              // "Demostop"
  EXPECT_GT(timing::Milliseconds(), 6500u);
  EXPECT_EQ(SerializeGameState(Game), SerializeGameState(before_));
  EXPECT_FALSE(SwapFileHere());
}

// The swap file is gone, or no longer holds a game, when "Demostop" is
// pressed: the game cannot come back, and after the message and a key the
// program ends.
TEST_F(DemonstrationTest, ALostSwapFileEndsTheProgram) {
  const fs::path swap = testsupport::ScratchDir() / "lexikulo.$$$";
  struct Case {
    const char* name;
    std::function<void()> spoil;
    bool kept;  // a file that holds no game is left as it is
  } cases[] = {
      {"deleted", [&] { fs::remove(swap); }, false},
      {"no game", [&] { testsupport::WriteBytes(swap, std::vector<std::uint8_t>(26514, 0xFF)); },
       true},
  };
  for (const Case& c : cases) {
    Start("", {"AN", "NA"});
    host::THeadlessConfig config;
    config.script = "wait 1000\nmove 540 60\ndown left\nwait 3000\nup left\nwait 1000\nkey x\n";
    const int code = host::RunHeadless(config, [&] {
      host::testing::CheckBeforePress(c.spoil);  // the swap file is spoilt just before "Demostop"
      mouse::MouseInit();
      testing::EnterGraphics();
      SetPosition({{7, 8, false, "NA"}}, "ANBEIST");
      Game.CurrentPlayer = 1;
      RunDemonstration();
      return 1;
    });
    EXPECT_EQ(code, 0) << c.name;
    EXPECT_GE(timing::Milliseconds(), 5000u) << c.name << ": after the message and the key";
    EXPECT_EQ(DictFile, nullptr) << c.name;
    EXPECT_EQ(fs::exists(swap), c.kept) << c.name;
    fs::remove(swap);
  }
}

TEST_F(DemonstrationTest, RefusesWithoutRoomOrWithTilesLaid) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      {"little room", [] { dos::faults::SetFreeSpace(27999); }},
      {"no swap file anywhere",
       [] { dos::faults::FailCreate("lexikulo.$$$", dos::kAccessDenied); }},
  };
  for (const Case& c : cases) {
    c.arrange();
    Demo("wait 2000\nclick 200 470\n");  // the message waits for a click
    EXPECT_EQ(SerializeGameState(Game), SerializeGameState(before_)) << c.name;
    EXPECT_FALSE(SwapFileHere()) << c.name;
    EXPECT_GT(timing::Milliseconds(), 2000u) << c.name << ": a message was shown";
    dos::faults::Reset();
  }
}

// ---- The swap file's fallback ----

// Takes every variable that could name a fallback out of the environment
// and puts them back afterwards.
class SwapPathTest : public ComputerTest {
 protected:
  void SetUp() override {
    ComputerTest::SetUp();
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      if (text.starts_with("COMSPEC") || text.starts_with("TEMP") || text.starts_with("TMP")) {
        saved_.push_back(text);
      }
    }
    for (const std::string& text : saved_) unsetenv(text.substr(0, text.find('=')).c_str());
  }
  void TearDown() override {
    Clear();
    for (const std::string& text : saved_) {
      const std::size_t equals = text.find('=');
      setenv(text.substr(0, equals).c_str(), text.substr(equals + 1).c_str(), 1);
    }
    ComputerTest::TearDown();
  }
  // Sets the variables in this order (each new one goes to the end).
  void Set(const std::vector<std::pair<std::string, std::string>>& vars) {
    Clear();
    for (const auto& [name, value] : vars) {
      setenv(name.c_str(), value.c_str(), 1);
      set_.push_back(name);
    }
  }
  void Clear() {
    for (const std::string& name : set_) unsetenv(name.c_str());
    set_.clear();
  }
  std::vector<std::string> saved_, set_;
};

TEST_F(SwapPathTest, TheLastMatchingStringDecides) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> vars;
    const char* path;
  } cases[] = {
      {{}, ""},
      {{{"TEMP", "C:\\TMP"}, {"TMP", "D:\\T"}}, "D:\\T\\lexikulo.$$$"},
      {{{"TMP", "D:\\T"}, {"TEMP", "C:\\TMP"}}, "C:\\TMP\\lexikulo.$$$"},
      {{{"COMSPEC", "C:\\DOS\\COMMAND.COM"}}, "C:lexikulo.$$$"},
      {{{"TMP", "D:\\T"}, {"COMSPEC", "E:\\COMMAND.COM"}}, "E:lexikulo.$$$"},
      {{{"TEMPLATES", "X:"}}, "X:\\lexikulo.$$$"},  // only the beginning is compared
      {{{"TMPDIR", "/tmp"}}, "C:\\tmp\\lexikulo.$$$"},
      {{{"TEMP", "   D:\\T"}}, "D:\\T\\lexikulo.$$$"},
      {{{"tmp", "D:\\T"}}, ""},
  };
  for (const Case& c : cases) {
    Set(c.vars);
    EXPECT_EQ(FindSwapPath(), c.path) << (c.vars.empty() ? "" : c.vars.back().first);
  }
}

// The current directory cannot take the swap file (a read-only file of
// that name is in the way): the demonstration writes it where TMP says,
// restores the game from there, and leaves the stale file alone.
TEST_F(SwapPathTest, FallsBackWhenTheCurrentDirectoryCannotTakeIt) {
  const fs::path stale = testsupport::ScratchDir() / "lexikulo.$$$";
  const fs::path tmp = testsupport::ScratchDir() / "tmp";
  fs::create_directories(tmp);
  testsupport::WriteText(stale, "stale");
  ASSERT_EQ(dos::SetFAttr("lexikulo.$$$", dos::kReadOnly), dos::kOk);
  Set({{"TMP", tmp.string()}});
  ASSERT_EQ(FindSwapPath(), dos::FromHostPath(tmp.string()).value() + "\\lexikulo.$$$");

  Start("move 540 60\ndown left\n", {"AN", "NA"});
  SetPosition({{7, 8, false, "NA"}}, "ANBEIST");
  Game.CurrentPlayer = 1;
  const TGameState before = Game;
  RunDemonstration();
  EXPECT_EQ(SerializeGameState(Game), SerializeGameState(before));
  EXPECT_FALSE(fs::exists(tmp / "lexikulo.$$$"));
  EXPECT_EQ(testsupport::ReadText(stale), "stale");
  dos::SetFAttr("lexikulo.$$$", 0);
}

}  // namespace
}  // namespace lexikulo

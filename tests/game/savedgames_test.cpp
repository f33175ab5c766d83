// The saved games: the listing, saving under a typed name or the date,
// loading with the turn set afresh, deleting, and the refusal of files that
// do not hold a playable game. The panel is driven by scripts in-process,
// in the left-panel viewport as the top menu opens it.
#include "game/storage/savedgames.h"
#include "game/storage/savedgamesdialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "game/core/rack.h"
#include "game/core/state.h"
#include "game/core/tileset.h"
#include "game/ui/board.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"
#include "tests/game/game_fixture.h"
#include "tests/game/shot.h"
#include "tests/support/test_support.h"

namespace lexikulo {
namespace {
namespace fs = std::filesystem;
using testing::EntryColour;
using testing::PixelAt;

std::vector<std::uint8_t> ImageBytes(const TGameState& state) {
  const TGameImage image = SerializeGameState(state);
  return {image.begin(), image.end()};
}

// A game in its first turn, and the panel's viewport and pointer range.
void StartGameInPanel(const std::string& script, std::uint32_t seed = 12345) {
  testing::FreshMachine(script);
  testing::EnterGraphics();
  Game.PlayerCount = 2;
  Game.PlayerNames[1].Assign("ANNA");
  Game.PlayerNames[2].Assign("COMPUTER");
  NewGameState(seed);
  for (int s = 1; s <= kRackSlots; ++s) DrawTile(s);
  Game.Scores[1] = 42;
  mouse::SetMouseWindow(0, 0, 490, 480);
  graph::SetViewPort(0, 0, 490, graph::GetMaxY(), graph::ClipOn);
}

// A sound game whose every tile lies committed on the board.
TGameState FinishedGame() {
  TGameState state;
  state.PlayerCount = 1;
  state.CurrentPlayer = 1;
  state.PlayerNames[1].Assign("ANNA");
  for (auto& column : state.Board) column.fill(kEmptySquare);
  // Every tile on the board, the first on the centre.
  for (int n = 1; n <= kTileCount; ++n) {
    const int square = (n - 1 + 7 * kBoardSize + 7) % (kBoardSize * kBoardSize);
    const int x = square % kBoardSize + 1, y = square / kBoardSize + 1;
    state.Board[x][y] = TileLetter(n);
    state.Committed[x][y] = static_cast<std::uint8_t>(n);
  }
  return state;
}

class SavedGames : public testing::FilesTest {};

TEST_F(SavedGames, ListsWholeImagesOnlyInSearchOrder) {
  const std::vector<std::uint8_t> image(kGameStateSize, 0), shorter(kGameStateSize - 1, 0),
      longer(kGameStateSize + 1, 0);
  testsupport::WriteBytes("zug.DAT", image);  // any letter case
  testsupport::WriteBytes("ABEND.dat", image);
  testsupport::WriteBytes("KURZ.dat", shorter);
  testsupport::WriteBytes("LANG.dat", longer);
  testsupport::WriteBytes("MONTAGABEND.dat", image);  // shown by 8 characters
  testsupport::WriteBytes("ALT.TXT", image);
  testsupport::WriteBytes(".dat", image);  // no name to show
  // Host names that DOS would read as another directory or a wildcard.
  testsupport::WriteBytes("..\\WEG.dat", image);
  testsupport::WriteBytes("C:WEG.dat", image);
  testsupport::WriteBytes("W?G.dat", image);
  fs::create_directory("ORDNER.dat");
  const auto games = ListSavedGames();
  ASSERT_EQ(games.size(), 3u);
  EXPECT_EQ(games[0].Name, "ABEND");
  EXPECT_EQ(games[1].Name, "MONTAGAB");
  EXPECT_EQ(games[1].FileName, "MONTAGABEND.dat");  // the file is the real one
  EXPECT_EQ(games[2].Name, "zug");
}

TEST_F(SavedGames, ListsAtMost52) {
  const std::vector<std::uint8_t> image(kGameStateSize, 0);
  for (int n = 0; n < 60; ++n)
    testsupport::WriteBytes("G" + std::to_string(100 + n) + ".dat", image);
  const auto games = ListSavedGames();
  ASSERT_EQ(games.size(), 52u);
  EXPECT_EQ(games.front().Name, "G100");
  EXPECT_EQ(games.back().Name, "G151");
}

// ---- Saving ----

TEST_F(SavedGames, SavesUnderTheTypedNameInCapitals) {
  // Lower case gives capitals, a digit is ignored, the on-screen "A" is
  // erased again with Backspace, a right click acts as Enter.
  StartGameInPanel(
      "wait 100\nclick 440 370\nwait 600\nkey o\nwait 500\nkey 7\nwait 500\nclick 10 370\n"
      "wait 500\nkey Backspace\nwait 500\nkey m\nwait 500\nclick 200 400 right\n");
  EXPECT_TRUE(SavedGamesDialog());
  ASSERT_TRUE(fs::exists("OM.dat"));
  EXPECT_EQ(testsupport::ReadBytes("OM.dat"), ImageBytes(Game));
  EXPECT_EQ(ListSavedGames().size(), 1u);
}

TEST_F(SavedGames, TheEighthLetterEndsTheName) {
  std::string script = "wait 100\nclick 440 370\nwait 600\n";
  for (char c : std::string("abcdefghi")) script += std::string("key ") + c + "\nwait 500\n";
  StartGameInPanel(script);
  EXPECT_TRUE(SavedGamesDialog());
  EXPECT_TRUE(fs::exists("ABCDEFGH.dat"));
  EXPECT_EQ(ListSavedGames().size(), 1u);
}

TEST_F(SavedGames, OkAtOnceSavesUnderTheDateAndReplacesTheDaysGame) {
  const std::string save = "wait 100\nclick 440 370\nwait 600\nclick 90 450\n";
  StartGameInPanel(save);
  EXPECT_EQ(DateGameName(), "01012000");
  EXPECT_TRUE(SavedGamesDialog());
  ASSERT_TRUE(fs::exists("01012000.dat"));

  StartGameInPanel(save);
  Game.Scores[1] = 77;
  EXPECT_TRUE(SavedGamesDialog());
  EXPECT_EQ(testsupport::ReadBytes("01012000.dat"), ImageBytes(Game));
  EXPECT_EQ(ListSavedGames().size(), 1u);
}

TEST_F(SavedGames, OffersNoSaveWhileTilesAreLaid) {
  // The click on "Speichern" is ignored; the right click then ends the panel.
  StartGameInPanel("wait 100\nclick 440 370\nwait 600\nclick 200 200 right\n");
  Work.LaidCount = 1;
  EXPECT_FALSE(SavedGamesDialog());
  EXPECT_TRUE(ListSavedGames().empty());
  EXPECT_EQ(PixelAt(420, 365), EntryColour(8));  // the grey face of an inactive button
}

TEST_F(SavedGames, TooLittleRoomSavesNothing) {
  StartGameInPanel("wait 100\nclick 440 370\nwait 1000\nclick 200 470\n");
  dos::faults::SetFreeSpace(27999);
  EXPECT_TRUE(SavedGamesDialog());
  EXPECT_TRUE(ListSavedGames().empty());
}

TEST_F(SavedGames, AFailedWriteLeavesTheOldGameWhole) {
  StartGameInPanel(
      "wait 100\nclick 440 370\nwait 600\nkey a\nwait 500\nkey Enter\n"
      "wait 1000\nclick 200 470\n");
  const std::vector<std::uint8_t> old(kGameStateSize, 7);
  testsupport::WriteBytes("A.dat", old);
  dos::faults::LimitWrites("A.dat", 1000);
  EXPECT_TRUE(SavedGamesDialog());
  EXPECT_EQ(testsupport::ReadBytes("A.dat"), old);
}

// ---- Loading ----

TEST_F(SavedGames, RoundTripIntoAFreshRunThatPlaysOn) {
  StartGameInPanel("wait 100\nclick 440 370\nwait 600\nkey p\nwait 500\nkey Enter\n");
  Game.Board[8][8] = TileLetter(Game.Rack[3]);  // a first move, committed
  Game.Committed[8][8] = Game.Rack[3];
  Game.RackFilled[3] = 0;
  DrawTile(3);  // and the rack refilled, as after every move
  ASSERT_TRUE(ImageIsSound(Game));
  ASSERT_TRUE(SavedGamesDialog());
  const std::vector<std::uint8_t> saved = ImageBytes(Game);
  ASSERT_EQ(testsupport::ReadBytes("P.dat"), saved);

  // A fresh run in the middle of another game's turn.
  StartGameInPanel("wait 100\nclick 440 410\nwait 600\nclick 60 50\n", 999);
  ASSERT_NE(ImageBytes(Game), saved);
  Work.LaidCount = 2;
  Work.ExchangeAllowed = false;
  Work.MoveRejected = true;
  mouse::MouseLatch = 1;
  EXPECT_FALSE(SavedGamesDialog());
  EXPECT_EQ(ImageBytes(Game), saved);
  EXPECT_EQ(Work.LaidCount, 0);
  EXPECT_TRUE(Work.ExchangeAllowed);
  EXPECT_FALSE(Work.MoveRejected);
  EXPECT_FALSE(Work.GameOver);
  EXPECT_FALSE(Work.BagEmpty);
  graph::TViewPortSettings view;
  graph::GetViewSettings(view);
  EXPECT_EQ(view.X2, 490);
  // The loaded rack on the right.
  EXPECT_GT(testing::ScreenNow().Count(497, 174, 550, 202, EntryColour(14)), 100);
  EXPECT_GT(testing::ScreenNow().Count(497, 234, 550, 262, EntryColour(14)), 100);

  // Playing on: an exchange draws from the loaded bag.
  const int inBag = TilesInBag();
  const int old = Game.Rack[3];
  ExchangeRackTile(3);
  EXPECT_EQ(TilesInBag(), inBag);
  EXPECT_EQ(Game.InBag[old], 1);
  EXPECT_TRUE(ImageIsSound(Game));
}

TEST_F(SavedGames, LoadingAGameWithAnEmptyRackEndsIt) {
  const TGameImage image = SerializeGameState(FinishedGame());
  testsupport::WriteBytes("ENDE.dat", {image.begin(), image.end()});
  StartGameInPanel("wait 100\nclick 440 410\nwait 600\nclick 60 50\n");
  EXPECT_FALSE(SavedGamesDialog());
  EXPECT_TRUE(Work.GameOver);
  EXPECT_TRUE(Work.BagEmpty);
  EXPECT_EQ(Work.SavedRackFilled, Game.RackFilled);
}

TEST_F(SavedGames, LoadTakesOnlyPlayableImages) {
  StartGameInPanel("");
  const TGameImage good = SerializeGameState(Game);
  std::mt19937 rng(3);
  struct TCase {
    const char* what;
    std::function<void(TGameImage&)> damage;
  };
  const TCase cases[] = {
      {"random bytes",
       [&](TGameImage& i) {
         for (auto& b : i) b = static_cast<std::uint8_t>(rng());
       }},
      {"no players", [](TGameImage& i) { i[1] = 0; }},
      {"current player beyond the count", [](TGameImage& i) { i[0] = 3; }},
      {"a rack tile still in the bag", [&](TGameImage& i) { i[1 + Game.Rack[1]] = 1; }},
      {"a tile laid but not committed", [](TGameImage& i) { i[334 + 17 * 8 + 8] = 'A'; }},
      {"a name longer than its room", [](TGameImage& i) { i[26423] = 11; }},
  };
  const std::vector<std::uint8_t> before = ImageBytes(Game);
  for (const auto& c : cases) {
    TGameImage bad = good;
    c.damage(bad);
    testsupport::WriteBytes("BAD.dat", {bad.begin(), bad.end()});
    EXPECT_EQ(LoadGame("BAD.dat"), TLoadResult::kUnsound) << c.what;
    EXPECT_EQ(ImageBytes(Game), before) << c.what;
  }
  testsupport::WriteBytes("KURZ.dat", {good.begin(), good.end() - 1});
  EXPECT_EQ(LoadGame("KURZ.dat"), TLoadResult::kUnsound);
  EXPECT_EQ(LoadGame("FEHLT.dat"), TLoadResult::kNotOpened);
  testsupport::WriteBytes("GUT.dat", {good.begin(), good.end()});
  EXPECT_EQ(LoadGame("GUT.dat"), TLoadResult::kLoaded);
}

TEST_F(SavedGames, RefusesAnUnsoundGameWithAMessage) {
  // The message box waits for a click; then the panel is to be shown again.
  StartGameInPanel("wait 100\nclick 440 410\nwait 600\nclick 60 50\nwait 1000\nclick 200 470\n");
  std::vector<std::uint8_t> bad(kGameStateSize, 0xFF);
  testsupport::WriteBytes("KAPUTT.dat", bad);
  const std::vector<std::uint8_t> before = ImageBytes(Game);
  EXPECT_TRUE(SavedGamesDialog());
  EXPECT_EQ(ImageBytes(Game), before);
}

// ---- Choosing, deleting, leaving ----

TEST_F(SavedGames, DeletesOnlyAfterConfirmation) {
  struct TCase {
    const char* confirm;
    bool deleted;
  };
  for (const TCase& c : {TCase{"click 440 290", true}, TCase{"click 200 200", false},
                         TCase{"click 440 290 right", false}}) {
    StartGameInPanel(std::string("wait 100\nclick 440 330\nwait 600\nclick 60 70\nwait 600\n") +
                     c.confirm + "\n");
    SaveGame("EINS");
    SaveGame("ZWEI");
    EXPECT_TRUE(SavedGamesDialog()) << c.confirm;
    EXPECT_EQ(fs::exists("ZWEI.dat"), !c.deleted) << c.confirm;
    EXPECT_TRUE(fs::exists("EINS.dat")) << c.confirm;
    fs::remove("ZWEI.dat");
  }
}

TEST_F(SavedGames, CommandsThatEndOrSelectNothing) {
  struct TCase {
    const char* script;
    bool again;
  };
  const TCase cases[] = {
      {"click 440 450", false},                         // "Ende"
      {"click 100 100 right", false},                   // a right click anywhere
      {"click 440 430", false},                         // between "Laden" and "Ende"
      {"click 440 410\nwait 600\nclick 180 50", true},  // "Laden", the second column is empty
      {"click 440 410\nwait 600\nclick 60 20", true},   // above the first row
      {"click 440 330\nwait 600\nclick 125 50", true},  // "Löschen", between two columns
  };
  for (const TCase& c : cases) {
    // A first click beside the buttons is ignored.
    StartGameInPanel(std::string("wait 100\nclick 200 200\nwait 100\n") + c.script + "\n");
    SaveGame("EINS");
    const std::vector<std::uint8_t> before = ImageBytes(Game);
    EXPECT_EQ(SavedGamesDialog(), c.again) << c.script;
    EXPECT_EQ(ImageBytes(Game), before) << c.script;
    EXPECT_TRUE(fs::exists("EINS.dat")) << c.script;
  }
}

TEST_F(SavedGames, DrawsFourColumnsAndWarnsFromFiftyNames) {
  for (int count : {49, 50}) {
    StartGameInPanel("wait 100\nclick 440 450\n");
    for (auto& entry : fs::directory_iterator(fs::current_path())) fs::remove(entry);
    for (int n = 0; n < count; ++n) SaveGame("G" + std::to_string(100 + n));
    EXPECT_FALSE(SavedGamesDialog());
    // Entry 14 heads the second column; entries 49 and 50 stand in rows 10
    // and 11 of the fourth.
    EXPECT_EQ(PixelAt(137, 43), EntryColour(8)) << count;
    EXPECT_EQ(PixelAt(377, 223), EntryColour(8)) << count;
    EXPECT_EQ(PixelAt(377, 243), EntryColour(count >= 50 ? 8 : 0)) << count;
    EXPECT_EQ(testing::ScreenNow().Count(5, 5, 300, 20, EntryColour(14)) > 0, count >= 50) << count;
  }
}

}  // namespace
}  // namespace lexikulo

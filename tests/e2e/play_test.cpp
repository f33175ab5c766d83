// The built game played as its players will play it, on the headless
// machine: the story of story.h in one game directory, a first run through
// every screen of a game and a second run that loads what the first saved.
// Each test reads the part of the story it names: the screen shots the
// scripts took, the game's files, and the game's state as the saved games
// hold it. The shots stay in the scratch directory (LEXIKULO_KEEP_SCRATCH=1
// keeps it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/state.h"
#include "game/core/tileset.h"
#include "game/storage/highscores.h"
#include "game/storage/palettefile.h"
#include "game/ui/palette.h"
#include "tests/e2e/story.h"
#include "tests/game/game_fixture.h"
#include "tests/game/play_fixture.h"
#include "tests/game/shot.h"
#include "tests/support/test_support.h"

namespace lexikulo {
namespace {
namespace fs = std::filesystem;
using testing::TShot;

// ---- Colours as the board screen shows them ----

// Entries 0 to 5 and 7 show their own registers, loaded from GamePalette;
// the others show the standard registers of the 16-colour mode.
std::uint32_t Shown(const TRGB& c) {
  auto scale = [](std::uint8_t v) { return std::uint32_t(v << 2 | v >> 4); };
  return scale(c.R) << 16 | scale(c.G) << 8 | scale(c.B);
}
std::uint32_t Shown(int entry) {
  return Shown(GamePalette[entry]);
}
// Button faces, tiles and texts use entries 6 and 8 to 15.
constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kYellow = 0xFFFF55,
                        kGreenFace = 0x55FF55, kRedFace = 0xFF5555, kGreyFace = 0x555555,
                        kBrown = 0xAA5500;

int CountWhere(const TShot& shot, int x1, int y1, int x2, int y2,
               const std::function<bool(std::uint32_t)>& wanted) {
  int count = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) count += wanted(shot.At(x, y));
  return count;
}

// A yellow tile face on square (column, row).
bool HoldsTile(const TShot& shot, int column, int row) {
  return shot.Count(28 * column + 3, 28 * row + 3, 28 * column + 25, 28 * row + 25, kYellow) > 200;
}

// An empty square shows its premium colour.
bool ShowsEmpty(const TShot& shot, int column, int row) {
  return shot.At(28 * column + 14, 28 * row + 14) == Shown(PremiumKindOf(column, row));
}

int TilesOnBoard(const TShot& shot) {
  int tiles = 0;
  for (int column = 1; column <= kBoardSize; ++column)
    for (int row = 1; row <= kBoardSize; ++row) tiles += HoldsTile(shot, column, row);
  return tiles;
}

struct TSquare {
  int Column, Row;
};

// Exactly these squares hold tiles.
void ExpectTiles(const TShot& shot, std::vector<TSquare> squares, const std::string& what) {
  for (auto [column, row] : squares) {
    EXPECT_TRUE(HoldsTile(shot, column, row)) << what << ": " << column << "," << row;
  }
  EXPECT_EQ(TilesOnBoard(shot), static_cast<int>(squares.size())) << what;
}

int RackTiles(const TShot& shot) {
  int tiles = 0;
  for (int s = 1; s <= kRackSlots; ++s) {
    tiles += shot.Count(501, 151 + 30 * s, 519, 171 + 30 * s, kYellow) > 150;
  }
  return tiles;
}

// A button's face colour just inside its four corners, where neither the
// bevel nor the caption reaches.
bool ButtonFace(const TShot& shot, int x1, int y1, int x2, int y2, std::uint32_t face) {
  for (auto [x, y] :
       {std::pair{x1 + 4, y1 + 4}, {x2 - 3, y1 + 4}, {x1 + 4, y2 - 3}, {x2 - 3, y2 - 3}}) {
    if (shot.Count(x, y, x + 1, y + 1, face) != 4) return false;
  }
  return true;
}

// A panel button of the board screen, 80 x 20 at (500, y).
bool PanelButton(const TShot& shot, int y, std::uint32_t face) {
  return ButtonFace(shot, 500, y, 580, y + 20, face);
}

// The height of the chart's bar that stands at x (score chart and high
// scores): its top face reaches 7 pixels above the bar's front.
int BarHeight(const TShot& shot, int x) {
  for (int y = 40; y < 400; ++y) {
    if (shot.At(x + 25, y) == kYellow) return 393 - y;
  }
  return -1;
}

// The premium colours of a few squares, the frame and the legend boxes.
void ExpectBoardColours(const TShot& shot, const std::string& what) {
  for (auto [column, row] : {TSquare{1, 1}, {2, 2}, {2, 6}, {4, 1}, {2, 1}, {15, 15}}) {
    EXPECT_TRUE(ShowsEmpty(shot, column, row)) << what << ": " << column << "," << row;
  }
  EXPECT_EQ(shot.At(26, 200), kWhite) << what;
  EXPECT_EQ(shot.At(38, 10), Shown(kDoubleWord)) << what;
  EXPECT_EQ(shot.At(234, 466), Shown(kTripleLetter)) << what;
}

// The rack from the top of its first tile: a redraw of the rack clears from
// y 179, and the top rows of the first slot's value can stay from before.
bool SameBoardAndRack(const TShot& a, const TShot& b) {
  return a.SameAs(b, 26, 26, 452, 452) && a.SameAs(b, 495, 179, 560, 385);
}

bool MessageBox(const TShot& shot) {
  return shot.Count(32, 458, 444, 476, kRedFace) > 4000;
}

bool Question(const TShot& shot) {
  return shot.Count(32, 458, 294, 476, kRedFace) > 2500 &&
         ButtonFace(shot, 302, 454, 375, 480, kRedFace) &&
         ButtonFace(shot, 379, 454, 452, 480, kRedFace);
}

// ---- The game's files ----

TGameState SavedGame(const fs::path& file) {
  const auto bytes = testsupport::ReadBytes(file);
  TGameState state;
  EXPECT_EQ(bytes.size(), kGameStateSize) << file;
  if (bytes.size() == kGameStateSize) DeserializeGameState(bytes.data(), state);
  return state;
}

struct TLogged {
  std::string Word;
  int Player, Points;
  bool operator==(const TLogged&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TLogged& w) {
  return out << w.Word << " " << w.Player << " " << w.Points;
}

std::vector<TLogged> WordLog(const TGameState& state) {
  std::vector<TLogged> words;
  for (int k = 1; k <= kWordLogSize && !state.WordLog[k].Word.Empty(); ++k) {
    const TWordLogEntry& e = state.WordLog[k];
    words.push_back({e.Word.Str(), e.Player, e.Points});
  }
  return words;
}

// The letters of row `row` from column `from` to `to`.
std::string Letters(const TGameState& state, int row, int from, int to, bool down = false) {
  std::string letters;
  for (int k = from; k <= to; ++k) letters += down ? state.Board[row][k] : state.Board[k][row];
  return letters;
}

// The places of a high-score file, "NAME SCORE" each.
std::vector<std::string> HighScoreLines(const std::vector<std::uint8_t>& bytes) {
  THighScoreImage image{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
  const THighScoreTable table = DeserializeHighScores(image);
  std::vector<std::string> lines;
  for (int k = 1; k <= 4; ++k) {
    lines.push_back(table.BestNames[k].Str() + " " + std::to_string(table.BestScores[k]));
  }
  return lines;
}

// The tone lines of a sound log: (virtual ms, Hz), 0 Hz ending a tone.
std::vector<std::pair<std::uint64_t, int>> Tones(const fs::path& log) {
  std::vector<std::pair<std::uint64_t, int>> tones;
  std::istringstream in(testsupport::ReadText(log));
  std::uint64_t ms = 0;
  int hz = 0;
  while (in >> ms >> hz) tones.push_back({ms, hz});
  return tones;
}

// ---- The story, played once per test process ----

class PlayedGames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = testing::MakeGameDir("games");
    first_ = e2e::FirstRun();
    firstExit_ = testing::RunGame(dir_, first_.Script, "", Environment(e2e::kFirstClock, 1));
    firstErrors_ = testsupport::ReadText(dir_ / "stderr.txt");
    swapAfterFirst_ = fs::exists(dir_ / "lexikulo.$$$");
    if (fs::exists(dir_ / "lexikulo.hsc"))
      hscAfterFirst_ = testsupport::ReadBytes(dir_ / "lexikulo.hsc");
    secondExit_ = testing::RunGame(dir_, e2e::SecondRun(), "", Environment(e2e::kSecondClock, 2));
    secondErrors_ = testsupport::ReadText(dir_ / "stderr.txt");
  }

  static std::string Environment(const char* clock, int run) {
    return std::string("LEXIKULO_CLOCK=") + clock + " LEXIKULO_DATE=" + e2e::kDate +
           " LEXIKULO_SOUND_LOG=sound" + std::to_string(run) + ".log";
  }

  static TShot Shot(const std::string& name) { return testing::ReadShot((dir_ / name).string()); }

  static inline fs::path dir_;
  static inline e2e::TFirstRun first_;
  static inline int firstExit_ = -1, secondExit_ = -1;
  static inline std::string firstErrors_, secondErrors_;
  static inline bool swapAfterFirst_ = true;
  static inline std::vector<std::uint8_t> hscAfterFirst_;
};

TEST_F(PlayedGames, TheEntryAndTheTitleLeadToADealtBoard) {
  const TShot entry = Shot("player-entry.png");
  EXPECT_TRUE(ButtonFace(entry, 30, 400, 50, 420, kYellow));  // the key "B"
  EXPECT_TRUE(ButtonFace(entry, 0, 460, 218, 480, kYellow));  // "O.K."
  EXPECT_GT(entry.Count(105, 118, 200, 145, kBrown), 30);     // ANNA, typed on the keys
  EXPECT_GT(entry.Count(0, 0, 480, 30, kBrown), 300);         // the prompt

  const TShot title = Shot("title.png");
  auto green = [](std::uint32_t c) { return c != kBlack && (c & 0xFF00FF) == 0; };
  EXPECT_GT(CountWhere(title, 60, 140, 580, 240, green), 1000);  // LEXIKULO, fading in

  const TShot board = Shot("board.png");
  ExpectBoardColours(board, "board");
  EXPECT_EQ(TilesOnBoard(board), 0);
  EXPECT_EQ(RackTiles(board), 7);
  EXPECT_TRUE(PanelButton(board, 440, kGreenFace));  // the player to move
  for (int y : {10, 50, 90, 130, 400}) EXPECT_TRUE(PanelButton(board, y, kYellow)) << y;
}

TEST_F(PlayedGames, ARejectedMoveCostsNothingAndSevenTilesEarnTheBonus) {
  const TShot message = Shot("message.png");
  EXPECT_TRUE(MessageBox(message));
  ExpectTiles(message, {{7, 8}, {9, 9}}, "tiles across two lines");
  EXPECT_EQ(RackTiles(message), 5);
  const TShot rejected = Shot("rejected.png");
  EXPECT_TRUE(ShowsEmpty(rejected, 7, 8));
  EXPECT_TRUE(ShowsEmpty(rejected, 9, 9));
  EXPECT_EQ(RackTiles(rejected), 7);
  EXPECT_FALSE(MessageBox(rejected));

  const TShot drag = Shot("drag.png");  // the seventh tile on its way
  EXPECT_EQ(RackTiles(drag), 0);
  EXPECT_EQ(TilesOnBoard(drag), 6);
  const TShot fahrten = Shot("fahrten.png");
  ExpectTiles(fahrten, {{5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8}, {10, 8}, {11, 8}}, "FAHRTEN");
  EXPECT_EQ(RackTiles(fahrten), 7);
  EXPECT_GT(fahrten.Count(572, 183, 575, 381, Shown(1)), 4 * 195);  // the move value: full

  // 11 points, doubled on the centre, and 50 for seven tiles: the fanfare.
  EXPECT_EQ(WordLog(SavedGame(dir_ / "VORDEMO.dat")).at(0), (TLogged{"FAHRTEN", 1, 22}));
  std::vector<int> fanfare, beeps;
  int clicks = 0;
  for (auto [ms, hz] : Tones(dir_ / "sound1.log")) {
    if (hz == 330 || hz == 440) fanfare.push_back(hz);
    if (hz == 100) beeps.push_back(hz);
    clicks += hz >= 5200 && hz <= 5230;
  }
  EXPECT_EQ(fanfare, (std::vector<int>{330, 330, 440}));
  EXPECT_EQ(beeps.size(), 2u);  // the two messages
  EXPECT_EQ(clicks, 4 * 10);    // four marks on each tile of FAHRTEN and WESB
}

TEST_F(PlayedGames, AnUnknownWordIsAcceptedIntoTheUserList) {
  EXPECT_TRUE(MessageBox(Shot("unknown.png")));
  const TShot question = Shot("question.png");
  EXPECT_TRUE(Question(question));
  EXPECT_EQ(testsupport::ReadText(dir_ / "lexikulo.neu"), "WESB\r\n");
  ExpectTiles(
      Shot("wesb.png"),
      {{5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8}, {10, 8}, {11, 8}, {10, 7}, {10, 9}, {10, 10}},
      "WESB");
  const TGameState saved = SavedGame(dir_ / "VORDEMO.dat");
  EXPECT_EQ(Letters(saved, 10, 7, 10, true), "WESB");
  EXPECT_EQ(WordLog(saved).at(1), (TLogged{"WESB", 2, 14}));  // B on a triple letter
}

TEST_F(PlayedGames, TheMenusChangeTheColoursTheSoundAndTheLevel) {
  const TShot top = Shot("menu-top.png");
  EXPECT_TRUE(ButtonFace(top, 20, 1, 100, 21, kYellow));  // "  Farben   " under the pointer
  for (int x : {120, 220, 320}) EXPECT_TRUE(ButtonFace(top, x, 1, x + 80, 21, kGreyFace)) << x;

  // Entry 1's red to 63 recolours the triple letters outside the editor;
  // "ALT" brings the defaults back; entry 9's green stays and is written.
  EXPECT_EQ(Shot("colours.png").At(28 * 14 + 14, 28 * 6 + 14), Shown(TRGB{63, 0, 40}));
  EXPECT_TRUE(ShowsEmpty(Shot("colours-alt.png"), 14, 6));
  TPalette kept = GamePalette;
  kept[9] = {0, 40, 63};
  const auto cfg = testsupport::ReadBytes(dir_ / "lexikulo.cfg");
  const auto expected = SerializePalette(kept);
  EXPECT_EQ(cfg, std::vector<std::uint8_t>(expected.begin(), expected.end()));

  // Six pages of rules, then the board again.
  const TShot first = Shot("rules.png"), last = Shot("rules-last.png");
  EXPECT_TRUE(ButtonFace(first, 200, 420, 290, 440, kYellow));
  EXPECT_TRUE(ButtonFace(last, 200, 420, 290, 440, kYellow));
  EXPECT_FALSE(first.SameAs(last, 0, 30, 480, 400));
  ExpectBoardColours(Shot("after-rules.png"), "after the rules");

  const TShot credits = Shot("credits.png");
  EXPECT_EQ(credits.height, 350);
  EXPECT_GT(credits.Count(0, 0, 639, 349, kYellow), 500);
  const TShot afterCredits = Shot("after-credits.png");
  EXPECT_EQ(afterCredits.height, 480);
  ExpectBoardColours(afterCredits, "after the credits");
  EXPECT_TRUE(PanelButton(afterCredits, 50, kYellow));

  // The sound item changes its text at once; after it no tone sounds.
  const TShot on = Shot("menu-bottom.png"), off = Shot("music-off.png");
  EXPECT_TRUE(ButtonFace(on, 220, 450, 300, 469, kYellow));
  EXPECT_TRUE(ButtonFace(off, 220, 450, 300, 469, kYellow));
  EXPECT_FALSE(on.SameAs(off, 222, 452, 298, 467));
  const auto tones = Tones(dir_ / "sound1.log");
  ASSERT_FALSE(tones.empty());
  EXPECT_LT(tones.back().first, first_.MusicOffAt);

  // "Komplexität" at the top of its track, "Suchtiefe" where it was.
  const TShot level = Shot("level.png");
  EXPECT_GT(level.Count(296, 271, 309, 274, kYellow), 40);
  EXPECT_GT(level.Count(346, 346, 359, 349, kYellow), 30);
}

TEST_F(PlayedGames, TheStatisticsAndAPaidHint) {
  const TShot statistics = Shot("statistics.png");
  EXPECT_EQ(BarHeight(statistics, 0), 72);
  EXPECT_EQ(BarHeight(statistics, 100), 14);                         // WESB
  EXPECT_TRUE(ButtonFace(statistics, 400, 400, 480, 420, kYellow));  // "Ende"
  EXPECT_EQ(statistics.Count(400, 280, 480, 340, kBlack), 81 * 61);  // nothing else
  EXPECT_TRUE(PanelButton(statistics, 10, kYellow));                 // the panel stays

  EXPECT_TRUE(Question(Shot("price.png")));
  const TShot hint = Shot("hint.png");  // proposed in white, "Hilfe " green, "WEITER" grey
  EXPECT_TRUE(Question(hint));
  EXPECT_TRUE(PanelButton(hint, 90, kGreenFace));
  EXPECT_TRUE(PanelButton(hint, 400, kGreyFace));
  int proposed = 0;
  for (int c = 1; c <= kBoardSize; ++c)
    for (int r = 1; r <= kBoardSize; ++r)
      proposed += hint.Count(28 * c + 3, 28 * r + 3, 28 * c + 25, 28 * r + 25, kWhite) > 200;
  EXPECT_GT(proposed, 0);

  // The proposal, submitted: FUGTEN down from the F, its T on a double
  // word: 20 points after a price of 40 at level 250.
  const TGameState saved = SavedGame(dir_ / "VORDEMO.dat");
  EXPECT_EQ(Letters(saved, 5, 8, 13, true), "FUGTEN");
  EXPECT_EQ(WordLog(saved).at(2), (TLogged{"FUGTEN", 1, 20}));
  EXPECT_EQ(saved.Scores[1], 72 - 40 + 20);
  EXPECT_EQ(saved.Scores[2], 14);
  EXPECT_EQ(saved.CurrentPlayer, 2);
  EXPECT_TRUE(ImageIsSound(saved));
  Game = saved;
  Work = {};
  EXPECT_TRUE(testing::GameIsConsistent());
}

TEST_F(PlayedGames, ADemonstrationRestoresTheGameExactly) {
  EXPECT_EQ(testsupport::ReadBytes(dir_ / "VORDEMO.dat"),
            testsupport::ReadBytes(dir_ / "NACHDEMO.dat"));
  EXPECT_FALSE(swapAfterFirst_);

  const TShot demo = Shot("demo.png"), before = Shot("before-demo.png");
  EXPECT_TRUE(PanelButton(demo, 130, kGreenFace));
  EXPECT_TRUE(PanelButton(demo, 50, kYellow));  // "Demostop"
  EXPECT_TRUE(PanelButton(demo, 90, kGreyFace));
  EXPECT_GT(TilesOnBoard(demo), TilesOnBoard(before));
  EXPECT_TRUE(SameBoardAndRack(Shot("demostop.png"), before));

  const TShot saving = Shot("saved-games.png");
  EXPECT_GT(saving.Count(15, 41, 110, 59, kGreyFace), 1000);  // VORDEMO listed
  EXPECT_EQ(saving.Count(15, 61, 110, 79, kGreyFace), 0);
  EXPECT_TRUE(ButtonFace(saving, 0, 360, 20, 380, kYellow));  // the key "A"
  EXPECT_GT(saving.Count(145, 325, 260, 350, kBrown), 30);    // NACH typed
}

TEST_F(PlayedGames, StopTheEvaluationAndBackToTheGame) {
  const TShot evaluation = Shot("evaluation.png");
  EXPECT_EQ(BarHeight(evaluation, 0), 52);
  EXPECT_EQ(BarHeight(evaluation, 100), 14 + 5 + 2);  // WIR and IN
  for (int y : {280, 320, 360, 400})
    EXPECT_TRUE(ButtonFace(evaluation, 400, y, 480, y + 20, kYellow)) << y;

  // The words in their players' colours: ANNA yellow, BERND white; then the
  // letters left in the bag.
  const TShot words = Shot("words.png");
  const bool anna[] = {true, false, true, false, false};  // FAHRTEN WESB FUGTEN WIR IN
  for (int r = 1; r <= 5; ++r) {
    const int y = 20 * r;
    const std::uint32_t own = anna[r - 1] ? kYellow : kWhite,
                        other = anna[r - 1] ? kWhite : kYellow;
    EXPECT_GT(words.Count(107, y + 2, 198, y + 16, kGreyFace), 500) << r;
    EXPECT_GT(words.Count(107, y + 2, 198, y + 16, own), 20) << r;
    EXPECT_EQ(words.Count(107, y + 2, 198, y + 16, other), 0) << r;
  }
  EXPECT_EQ(words.Count(105, 120, 200, 138, kGreyFace), 0);
  EXPECT_GT(words.Count(0, 0, 100, 470, kYellow), 1000);

  const TShot wir = Shot("wir.png"), back = Shot("zurueck.png");
  EXPECT_TRUE(SameBoardAndRack(back, wir));
  EXPECT_TRUE(PanelButton(back, 50, kYellow));
  ExpectTiles(Shot("smog.png"), {{5, 8},  {6, 8},  {7, 8},   {8, 8},  {9, 8},  {10, 8}, {11, 8},
                                 {10, 7}, {10, 9}, {10, 10}, {5, 9},  {5, 10}, {5, 11}, {5, 12},
                                 {5, 13}, {11, 7}, {12, 7},  {2, 10}, {3, 10}, {4, 10}},
              "SMOG");
}

TEST_F(PlayedGames, TheEndRecordsTheHighScoresAndClosesDown) {
  EXPECT_EQ(firstExit_, 0) << firstErrors_;
  const TShot end = Shot("the-end.png");
  EXPECT_EQ(BarHeight(end, 0), 52 + 10);  // SMOG, its S on a triple letter
  EXPECT_EQ(BarHeight(end, 100), 21);
  EXPECT_TRUE(MessageBox(Shot("new-high-score.png")));

  ASSERT_EQ(hscAfterFirst_.size(), kHighScoreFileSize);
  EXPECT_EQ(HighScoreLines(hscAfterFirst_),
            (std::vector<std::string>{"ANNA 62", "BERND 21", "Namenlos 0", "Namenlos 0"}));

  // The last picture: the vertical line and its marks on black.
  int last = first_.ClosingShots - 1;
  while (last >= 0 && !fs::exists(dir_ / ("closing-" + std::to_string(last) + ".png"))) --last;
  ASSERT_GT(last, 0) << "no closing picture";
  ASSERT_LT(last, first_.ClosingShots - 1) << "the program did not end after its closing";
  const TShot closing = Shot("closing-" + std::to_string(last) + ".png");
  for (int y : {140, 200, 300, 338}) EXPECT_EQ(closing.At(319, y), kWhite) << y;
  for (auto [x, y] : {TSquare{316, 230}, {322, 248}, {313, 239}, {325, 239}}) {
    EXPECT_EQ(closing.At(x, y), kWhite) << x << "," << y;
  }
  EXPECT_EQ(closing.Count(0, 0, 300, 479, kWhite), 0);
  EXPECT_EQ(closing.Count(319, 0, 319, 130, kWhite), 0);
}

TEST_F(PlayedGames, ALaterRunLoadsTheSavedGame) {
  EXPECT_EQ(secondExit_, 0) << secondErrors_;
  // The title skipped with the right button: the board's colours at once.
  ExpectBoardColours(Shot("skipped.png"), "after a skipped title");

  EXPECT_TRUE(SameBoardAndRack(Shot("loaded.png"), Shot("demostop.png")));
  EXPECT_EQ(testsupport::ReadBytes(dir_ / "17052024.dat"),
            testsupport::ReadBytes(dir_ / "NACHDEMO.dat"));

  const TShot scores = Shot("high-scores.png");
  const int heights[] = {62, 21, 0, 0};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(BarHeight(scores, 100 * k), heights[k - 1]) << k;
  EXPECT_TRUE(ButtonFace(scores, 120, 450, 200, 469, kYellow));
  EXPECT_EQ(testsupport::ReadBytes(dir_ / "lexikulo.hsc"), hscAfterFirst_);

  EXPECT_EQ(Shot("credits-running.png").height, 350);
  ExpectBoardColours(Shot("credits-ended.png"), "after the credits");
  // The credits read the colour file: entry 9 shows the green kept in it.
  EXPECT_EQ(Shot("colours-from-file.png").At(63, 63), Shown(TRGB{0, 40, 63}));

  // Closing the window while the demonstration runs keeps the players' game
  // under the date and deletes the swap file.
  EXPECT_TRUE(PanelButton(Shot("demo-running.png"), 130, kGreenFace));
  EXPECT_FALSE(fs::exists(dir_ / "lexikulo.$$$"));
}

// ---- Closing the window ----

std::vector<std::string> SavedGameFiles(const fs::path& dir) {
  std::vector<std::string> names;
  for (const std::string& name : testsupport::Listing(dir)) {
    if (name.ends_with(".dat")) names.push_back(name);
  }
  return names;
}

// During a game the close keeps the players' game as "Speichern" keeps one
// without a name: the date's game is VORHER again, the tiles of the turn in
// progress back on the rack and the demonstration's game given up, and no
// swap file stays. A pass changes only whose turn it is, so the computer's
// turn is VORHER with player 2 to move. On the title, at the player entry and
// in a panel nothing is kept.
TEST(ClosedWindow, KeepsThePlayersGameOnlyDuringAGame) {
  using e2e::TCloseAt;
  auto green = [](std::uint32_t c) { return c != kBlack && (c & 0xFF00FF) == 0; };
  struct TCase {
    const char* name;
    TCloseAt at;
    bool kept;
    std::function<bool(const TShot&)> moment;  // what the screen showed then
  };
  const TCase cases[] = {
      {"entry", TCloseAt::kPlayerEntry, false,
       [](const TShot& s) { return ButtonFace(s, 0, 460, 218, 480, kYellow); }},
      {"title", TCloseAt::kTitle, false,
       [&](const TShot& s) { return CountWhere(s, 60, 140, 580, 240, green) > 1000; }},
      {"rules", TCloseAt::kRules, false,
       [](const TShot& s) { return ButtonFace(s, 200, 420, 290, 440, kYellow); }},
      {"laid", TCloseAt::kTileLaid, true, [](const TShot& s) { return HoldsTile(s, 7, 8); }},
      {"held", TCloseAt::kTileHeld, true, [](const TShot& s) { return RackTiles(s) == 6; }},
      {"question", TCloseAt::kQuestion, true, [](const TShot& s) { return Question(s); }},
      {"demonstration", TCloseAt::kDemonstration, true,
       [](const TShot& s) { return PanelButton(s, 130, kGreenFace); }},
      {"computer", TCloseAt::kComputerMove, true,
       [](const TShot& s) { return PanelButton(s, 90, kGreyFace) && PanelButton(s, 50, kYellow); }},
  };
  const std::string env =
      std::string("LEXIKULO_CLOCK=") + e2e::kFirstClock + " LEXIKULO_DATE=" + e2e::kDate;
  for (const TCase& c : cases) {
    const fs::path dir = testing::MakeGameDir(std::string("closed-") + c.name);
    EXPECT_EQ(testing::RunGame(dir, e2e::ClosedRun(c.at), "", env), 0) << c.name;
    EXPECT_EQ(testsupport::ReadText(dir / "stderr.txt"), "") << c.name;
    EXPECT_TRUE(c.moment(testing::ReadShot((dir / "closing-moment.png").string()))) << c.name;
    EXPECT_FALSE(fs::exists(dir / "lexikulo.$$$")) << c.name;
    if (!c.kept) {
      EXPECT_EQ(SavedGameFiles(dir), std::vector<std::string>{}) << c.name;
      continue;
    }
    EXPECT_EQ(SavedGameFiles(dir), (std::vector<std::string>{"17052024.dat", "VORHER.dat"}))
        << c.name;
    std::vector<std::uint8_t> expected = testsupport::ReadBytes(dir / "VORHER.dat");
    if (c.at == TCloseAt::kComputerMove)
      expected.at(0) = 2;  // CurrentPlayer, the record's first byte
    EXPECT_EQ(testsupport::ReadBytes(dir / "17052024.dat"), expected) << c.name;
    EXPECT_TRUE(ImageIsSound(SavedGame(dir / "17052024.dat"))) << c.name;
  }
}

// A right click on the board submits FAHRTEN; the window is closed while
// that button is still held, before the turn loop has passed the turn on.
// The kept game has the move booked and BERND to move, as once the button
// had come up.
TEST(ClosedWindow, AMoveSubmittedWithTheButtonStillHeldIsPassedOn) {
  const fs::path dir = testing::MakeGameDir("closed-submitted");
  const std::string env =
      std::string("LEXIKULO_CLOCK=") + e2e::kFirstClock + " LEXIKULO_DATE=" + e2e::kDate;
  EXPECT_EQ(testing::RunGame(dir, e2e::ClosedRun(e2e::TCloseAt::kMoveSubmitted), "", env), 0);
  const TGameState saved = SavedGame(dir / "17052024.dat");
  EXPECT_TRUE(ImageIsSound(saved));
  EXPECT_EQ(Letters(saved, 8, 5, 11), "FAHRTEN");
  EXPECT_EQ(WordLog(saved), (std::vector<TLogged>{{"FAHRTEN", 1, 22}}));
  EXPECT_EQ(saved.Scores[1], 22 + 50);
  EXPECT_EQ(saved.CurrentPlayer, 2);
  EXPECT_EQ(std::count(saved.RackFilled.begin() + 1, saved.RackFilled.end(), 1), kRackSlots);
}

// A game that cannot be kept is not passed off as kept: the terminal says
// so, and no cut file stays.
TEST(ClosedWindow, AGameThatCannotBeWrittenIsReported) {
  const fs::path dir = testing::MakeGameDir("closed-full");
  const std::string env = std::string("LEXIKULO_CLOCK=") + e2e::kFirstClock +
                          " LEXIKULO_DATE=" + e2e::kDate + " DOS_FAULTS=write:17052024.dat=0";
  EXPECT_EQ(testing::RunGame(dir, e2e::ClosedRun(e2e::TCloseAt::kTileLaid), "", env,
                             testing::GameProgramWithTestHooks()),
            0);
  EXPECT_EQ(testsupport::ReadText(dir / "stdout.txt"),
            "\nDas Spiel konnte nicht gespeichert werden !\n");
  EXPECT_EQ(SavedGameFiles(dir), std::vector<std::string>{"VORHER.dat"});
}

// ---- A full disk while an accepted word is stored ----

// The list exists and the disk takes no byte more: the message says that
// the word could not be stored, the list stays as it was, and the move
// counts: WESB stays on the board, is scored, and it is ANNA's turn.
TEST(FullDisk, TheAcceptedWordCountsAndTheGameGoesOn) {
  const fs::path dir = testing::MakeGameDir("full-disk");
  testsupport::WriteText(dir / "lexikulo.neu", "BAUM\r\n");
  const std::string env = std::string("LEXIKULO_CLOCK=") + e2e::kFirstClock +
                          " LEXIKULO_DATE=" + e2e::kDate + " DOS_FAULTS=write:lexikulo.neu=0";
  EXPECT_EQ(testing::RunGame(dir, e2e::FullDiskRun(), "", env, testing::GameProgramWithTestHooks()),
            0);
  EXPECT_EQ(testsupport::ReadText(dir / "stdout.txt").find("Runtime error"), std::string::npos);
  EXPECT_EQ(testsupport::ReadText(dir / "lexikulo.neu"), "BAUM\r\n");
  const TShot message = testing::ReadShot((dir / "not-stored.png").string());
  EXPECT_TRUE(MessageBox(message));
  ExpectTiles(
      testing::ReadShot((dir / "wesb.png").string()),
      {{5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8}, {10, 8}, {11, 8}, {10, 7}, {10, 9}, {10, 10}},
      "WESB");
  const TGameState saved = SavedGame(dir / "VOLL.dat");
  EXPECT_EQ(WordLog(saved).at(1), (TLogged{"WESB", 2, 14}));
  EXPECT_EQ(saved.CurrentPlayer, 1);
}

}  // namespace
}  // namespace lexikulo

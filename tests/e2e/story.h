// The input scripts of a story played with the built game: two players,
// ANNA and BERND, play a game through every screen, and a later run of the
// program loads what the first one saved. The scripts name the screen shots
// the checks read back; the clocks make the dealt tiles the same every run.
// Used by the end-to-end test of the headless program.
#pragma once

#include <cstdint>
#include <string>

namespace lexikulo::e2e {

// The start of the first run: its set-up deals A R E N T H F.
constexpr const char* kFirstClock = "09:30:04.28";
constexpr const char* kSecondClock = "10:15:00.00";
constexpr const char* kDate = "2024-05-17";  // the name of a game saved without one

struct TFirstRun {
  std::string Script;
  std::uint64_t MusicOffAt = 0;  // script time of the click on "Musik AN "
  int ClosingShots = 0;          // closing-0.png ... as long as the picture lasts
};

// Player entry, title and board; a rejected move, FAHRTEN with all seven
// tiles, the unknown word WESB accepted; the colour editor, the rules, the
// credits, the high-score table's creation, the sound switched off, the
// level raised; the statistics; a paid hint taken; a demonstration between
// the saves VORDEMO and NACHDEMO; WIR; "Stop", both evaluation pages and
// "Zurück"; SMOG; "Stop", "Beenden", the high scores and the closing.
TFirstRun FirstRun();

// The first run up to BERND's JA to WESB, which a full disk keeps out of
// lexikulo.neu; the message dismissed; the game saved as VOLL; the window
// closed.
std::string FullDiskRun();

// Player entry with the title skipped; NACHDEMO loaded and saved again under
// the date; the high-score chart; the credits ended by a click and the
// colours they read; a demonstration ended by closing the window.
std::string SecondRun();

// The first run, its window closed at one moment, shot just before as
// closing-moment.png. During the game, ANNA's
// first turn is saved as VORHER first; BERND's turn as VORHER before he lays WESB.
enum class TCloseAt {
  kPlayerEntry,    // the count chosen, no name yet
  kTitle,          // while the title fades in
  kRules,          // the rules panel over ANNA's board
  kTileLaid,       // ANNA has laid a tile
  kTileHeld,       // ANNA drags a tile, the button held
  kQuestion,       // BERND is asked whether WESB counts
  kDemonstration,  // ANNA's turn played on by the computer
  kMoveSubmitted,  // ANNA's FAHRTEN submitted by a right click still held
  kComputerMove    // ANNA alone has passed; the computer searches its move
};
std::string ClosedRun(TCloseAt at);

}  // namespace lexikulo::e2e

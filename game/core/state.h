// The game's state in one place: the record TGameState that holds a whole
// game (and is a file format: a saved game and the demonstration's swap file
// are exact 26514-byte images of it), the working variables of the current
// turn, and the settings. Every game module reads and writes these globals
// directly; tests reset them with ResetAllState().
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lexikulo {

// A string of fixed room N as records and files hold it: a length byte and
// N character bytes (CP437). The bytes behind the length mean nothing. A
// length above the room (only in a damaged image) reads as the whole room.
template <std::size_t N>
struct TRoomString {
  std::uint8_t Len = 0;
  std::array<char, N> Chars{};

  std::string_view View() const { return {Chars.data(), std::min<std::size_t>(Len, N)}; }
  std::string Str() const { return std::string(View()); }
  bool Empty() const { return View().empty(); }
  void Assign(std::string_view text) {
    Len = static_cast<std::uint8_t>(std::min(text.size(), N));
    std::copy_n(text.begin(), Len, Chars.begin());
  }
  bool operator==(std::string_view text) const { return View() == text; }
};

using TPlayerName = TRoomString<10>;

// The characters a player types a name with: "A" to "Z", "Ä", "Ö", "Ü",
// "ß" and the space (code page 437). Used by the player entry and the
// high-score table's check.
bool IsNameCharacter(unsigned char c);

// Whether a player can have this name: 1 to 10 name characters, a numbered
// name like "2.SPIELER", "COMPUTER", or the fresh high-score table's
// "Namenlos". Saved games and the high-score table hold no other, so that
// whatever a game enters into the table reads back. Used by the saved
// game's and the table's checks.
bool IsPlayerName(std::string_view name);

struct TWordLogEntry {
  TRoomString<255> Word;    // the word as formed on the board
  std::uint8_t Player = 0;  // who scored it, 1 to 4
  std::uint8_t Points = 0;  // its points, modulo 256
};

constexpr int kTileCount = 100;
constexpr int kRackSlots = 7;
constexpr int kBoardSize = 15;
constexpr int kPlayersMax = 4;
constexpr int kWordLogSize = 100;
constexpr int kMaxLaid = 15;
constexpr char kEmptySquare = ' ';

// Arrays are indexed as the game counts: tiles 1 to 100, slots 1 to 7,
// squares 1 to 15, players 1 to 4, log entries 1 to 100; element 0 is unused
// (and not part of the image), except for Board, whose row and column 0 and
// 16 are the frame of spaces.
struct TGameState {
  std::uint8_t CurrentPlayer = 0;                    // whose turn, 1 to PlayerCount
  std::uint8_t PlayerCount = 0;                      // 1 to 4
  std::array<std::uint8_t, kTileCount + 1> InBag{};  // 1 while tile n is in the bag
  std::array<std::array<std::uint8_t, kBoardSize + 1>, kBoardSize + 1> Committed{};  // [x][y]
  std::array<std::uint8_t, kRackSlots + 1> RackFilled{};  // 1 while slot s holds a tile
  std::array<std::array<char, kBoardSize + 2>, kBoardSize + 2> Board{};  // [x][y], 0 to 16
  std::array<TWordLogEntry, kWordLogSize + 1> WordLog{};   // the words scored, in order
  std::array<TPlayerName, kPlayersMax + 1> PlayerNames{};  // "COMPUTER" is a computer player
  std::array<std::uint16_t, kPlayersMax + 1> Scores{};
  std::array<std::uint8_t, kRackSlots + 1> Rack{};  // tile number in slot s
  std::array<std::uint8_t, kMaxLaid + 1> LaidX{};   // squares laid this turn
  std::array<std::uint8_t, kMaxLaid + 1> LaidY{};
  std::array<std::uint8_t, 2> Reserved{};  // never read
};

// The working variables: never saved; they carry the current turn between
// the game's modules.
struct TWorkVars {
  std::uint8_t LaidCount = 0;                                  // tiles laid this turn
  std::array<std::uint8_t, kRackSlots + 1> SavedRackFilled{};  // rack as after the last commit
  std::array<std::uint8_t, kRackSlots + 1> SavedRack{};
  bool BagEmpty = false;          // the last draw found the bag empty
  bool TurnDone = false;          // the current player's turn is finished
  bool GameOver = false;          // the game has ended; the turn loop stops
  bool GameFinished = false;      // the turn loop has returned
  bool NewGameRequested = false;  // "Neues Spiel" was chosen
  bool ExchangeAllowed = false;   // one exchange left this turn
  bool QuietMode = false;         // a computer player is trying moves
  bool ComputerMoving = false;    // the current player is a computer player
  bool MoveRejected = false;      // the last scored move was rejected
  bool HintMode = false;          // the search runs as a paid hint
  std::uint8_t TrialScore = 0;    // score of the last move scored quietly
  bool UserListExists = false;    // "lexikulo.neu" exists
  std::uint8_t DialogAnswer = 0;  // 1 when the last message box was answered "JA"
  // The last mouse reading that most screens take into these globals.
  std::int16_t MouseX = 0, MouseY = 0;
  std::int16_t MouseButtons = 0;  // 1 left alone, 2 right alone, else 0
};

// The settings: reset at every new game, never saved.
struct TSettings {
  bool MusicOn = true;             // the sound effects are on
  std::uint8_t Complexity = 5;     // "Komplexität", 0 to 15
  std::uint8_t SearchDepth = 100;  // "Suchtiefe", 1 to 200
  int Level() const { return SearchDepth + 10 * Complexity; }
};

extern TGameState Game;
extern TWorkVars Work;
extern TSettings Settings;

// Everything as at program start: the record zero-filled, the working
// variables cleared, the settings at their defaults, the generator's seed
// 0, the default colours, the null front end (view.h), and the globals of
// every other module through the resets they added. The dictionary, once
// opened, stays open: it holds no state of a game.
void ResetAllState();

// Adds a module's reset of its own globals to ResetAllState. Each module
// calls it once, from the initializer of a constant beside those globals,
// so that whatever is linked is also reset.
void AddStateReset(void (*reset)());

// The image of the record: 26514 bytes, little-endian, no padding. Reading
// accepts any bytes (a length byte above its room, any tile numbers); the
// game checks an image with ImageIsSound before it plays on it.
constexpr std::size_t kGameStateSize = 26514;
using TGameImage = std::array<std::uint8_t, kGameStateSize>;
TGameImage SerializeGameState(const TGameState& state);
void DeserializeGameState(const std::uint8_t* image, TGameState& state);

// Whether an image can be played without breaking the game's invariants:
// 1 to 4 players with CurrentPlayer among them, names within their room,
// tiles 1 to 100 in filled slots, board letters and frame, laid squares on
// the board, every tile accounted for once, and as between any two moves a
// full rack while the bag holds tiles and a letter on the centre of a board
// with letters.
bool ImageIsSound(const TGameState& state);

// True when player `player` is a computer player: the name is exactly
// "COMPUTER". A player number outside 1 to 4 is no computer player.
bool IsComputer(int player);

}  // namespace lexikulo

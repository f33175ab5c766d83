// The game's globals, the byte image of TGameState and its soundness check.
#include "game/core/state.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "game/core/palette.h"
#include "game/core/random.h"
#include "game/core/tileset.h"
#include "game/core/view.h"

namespace lexikulo {

TGameState Game;
TWorkVars Work;
TSettings Settings;

namespace {

// Built on first use: modules add their resets while the program's
// globals are initialized.
std::vector<void (*)()>& ModuleResets() {
  static std::vector<void (*)()> resets;
  return resets;
}

}  // namespace

void ResetAllState() {
  Game = TGameState{};
  Work = TWorkVars{};
  Settings = TSettings{};
  RandSeed = 0;
  CurrentPalette = GamePalette;
  SetView({});
  for (auto reset : ModuleResets()) reset();
}

void AddStateReset(void (*reset)()) {
  ModuleResets().push_back(reset);
}

namespace {

// Writes or reads the record field by field in image order, so that one
// walk defines the layout for both directions. Runs of bytes that lie in
// the record as in the image go as one block: the walk is on every load,
// save and check, and a byte at a time would cost a compare each.
// The word log is such a run: entry after entry, the length byte, the
// room, the player and the points.
static_assert(std::is_trivially_copyable_v<TWordLogEntry> && sizeof(TWordLogEntry) == 258 &&
              offsetof(TWordLogEntry, Player) == 256 && offsetof(TWordLogEntry, Points) == 257);

template <typename T>
auto* BytesOf(T* object) {
  if constexpr (std::is_const_v<T>) {
    return reinterpret_cast<const std::uint8_t*>(object);
  } else {
    return reinterpret_cast<std::uint8_t*>(object);
  }
}

template <typename Io>
void WalkImage(Io& io, auto& s) {
  io.Byte(s.CurrentPlayer);                // 0
  io.Byte(s.PlayerCount);                  // 1
  io.Block(&s.InBag[1], kTileCount);       // 2
  for (int x = 1; x <= kBoardSize; ++x) {  // 102
    io.Block(&s.Committed[x][1], kBoardSize);
  }
  io.Block(&s.RackFilled[1], kRackSlots);                                  // 327
  for (auto& column : s.Board) io.Block(column.data(), column.size());     // 334
  io.Block(BytesOf(&s.WordLog[1]), kWordLogSize * sizeof(TWordLogEntry));  // 623
  for (int p = 1; p <= kPlayersMax; ++p) io.String(s.PlayerNames[p]);      // 26423
  for (int p = 1; p <= kPlayersMax; ++p) io.Word(s.Scores[p]);             // 26467
  io.Block(&s.Rack[1], kRackSlots);                                        // 26475
  io.Block(&s.LaidX[1], kMaxLaid);                                         // 26482
  io.Block(&s.LaidY[1], kMaxLaid);                                         // 26497
  io.Block(s.Reserved.data(), s.Reserved.size());                          // 26512
}

struct TWriter {
  TGameImage& out;
  std::size_t at = 0;
  void Byte(std::uint8_t v) { out[at++] = v; }
  void Word(std::uint16_t v) {
    Byte(static_cast<std::uint8_t>(v & 0xFF));
    Byte(static_cast<std::uint8_t>(v >> 8));
  }
  template <typename T>
  void Block(const T* from, std::size_t count) {
    static_assert(sizeof(T) == 1);
    std::memcpy(out.data() + at, from, count);
    at += count;
  }
  template <std::size_t N>
  void String(const TRoomString<N>& s) {
    Byte(s.Len);
    Block(s.Chars.data(), N);
  }
};

struct TReader {
  const std::uint8_t* in;
  std::size_t at = 0;
  void Byte(std::uint8_t& v) { v = in[at++]; }
  void Word(std::uint16_t& v) {
    v = static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
    at += 2;
  }
  template <typename T>
  void Block(T* to, std::size_t count) {
    static_assert(sizeof(T) == 1);
    std::memcpy(to, in + at, count);
    at += count;
  }
  template <std::size_t N>
  void String(TRoomString<N>& s) {
    Byte(s.Len);
    Block(s.Chars.data(), N);
  }
};

bool IsBoolByte(std::uint8_t b) {
  return b <= 1;
}

bool PlayersAreSound(const TGameState& s) {
  if (s.PlayerCount < 1 || s.PlayerCount > kPlayersMax) return false;
  if (s.CurrentPlayer < 1 || s.CurrentPlayer > s.PlayerCount) return false;
  for (int p = 1; p <= kPlayersMax; ++p) {
    if (s.PlayerNames[p].Len > 10) return false;
    if (p <= s.PlayerCount && !IsPlayerName(s.PlayerNames[p].View())) return false;
  }
  return true;
}

// Letters still to be found: the tile set, less every letter seen.
bool TakeLetter(std::array<int, 256>& left, char letter) {
  auto& n = left[static_cast<unsigned char>(letter)];
  return n-- > 0;
}

// How many tiles of each letter the set has.
std::array<int, 256> TileSetLetters() {
  std::array<int, 256> counts{};
  for (int n = 1; n <= kTileCount; ++n) ++counts[static_cast<unsigned char>(TileLetter(n))];
  return counts;
}

// The frame around the board holds no letter.
bool FrameIsEmpty(const TGameState& s) {
  for (int i = 0; i <= kBoardSize + 1; ++i) {
    if (s.Board[0][i] != kEmptySquare || s.Board[kBoardSize + 1][i] != kEmptySquare ||
        s.Board[i][0] != kEmptySquare || s.Board[i][kBoardSize + 1] != kEmptySquare) {
      return false;
    }
  }
  return true;
}

// Every tile of the set once: in the bag, on the rack or on the board. No
// letter is taken more often than the set has it, so once all the set's
// tiles are counted none is left over.
bool TilesAreSound(const TGameState& s) {
  static const std::array<int, 256> kTileSet = TileSetLetters();
  std::array<int, 256> left = kTileSet;
  int found = 0;
  for (int n = 1; n <= kTileCount; ++n) {
    if (!IsBoolByte(s.InBag[n])) return false;
    if (!s.InBag[n]) continue;
    if (!TakeLetter(left, TileLetter(n))) return false;
    ++found;
  }
  std::array<bool, kTileCount + 1> onRack{};
  for (int k = 1; k <= kRackSlots; ++k) {
    if (!IsBoolByte(s.RackFilled[k])) return false;
    if (!s.RackFilled[k]) continue;
    int n = s.Rack[k];
    if (n < 1 || n > kTileCount || s.InBag[n] || onRack[n]) return false;
    onRack[n] = true;
    if (!TakeLetter(left, TileLetter(n))) return false;
    ++found;
  }
  if (!FrameIsEmpty(s)) return false;
  for (int x = 1; x <= kBoardSize; ++x) {
    for (int y = 1; y <= kBoardSize; ++y) {
      const char c = s.Board[x][y];
      const bool committed = s.Committed[x][y] != 0;
      if ((c != kEmptySquare) != committed) return false;
      if (!committed) continue;
      if (!IsLetter(c) || !TakeLetter(left, c)) return false;
      ++found;
    }
  }
  return found == kTileCount;
}

// What every game between two moves is and the turns rely on: the rack is
// full while the bag holds tiles (every move and exchange refills it, and a
// move's trials, taken back, fill every empty slot again), and a board with
// letters has one on the centre (the first move covers it; while it is
// empty, a computer move of one tile gives its letter back).
bool IsBetweenMoves(const TGameState& s) {
  const bool rackFull = std::all_of(s.RackFilled.begin() + 1, s.RackFilled.end(),
                                    [](std::uint8_t filled) { return filled != 0; });
  if (!rackFull &&
      std::any_of(s.InBag.begin() + 1, s.InBag.end(), [](std::uint8_t in) { return in != 0; })) {
    return false;
  }
  if (s.Committed[8][8] != 0) return true;
  for (int x = 1; x <= kBoardSize; ++x) {
    for (int y = 1; y <= kBoardSize; ++y) {
      if (s.Committed[x][y] != 0) return false;
    }
  }
  return true;
}

}  // namespace

TGameImage SerializeGameState(const TGameState& state) {
  TGameImage image;  // the walk writes every byte
  TWriter writer{image};
  WalkImage(writer, state);
  return image;
}

void DeserializeGameState(const std::uint8_t* image, TGameState& state) {
  TReader reader{image};
  WalkImage(reader, state);
}

bool ImageIsSound(const TGameState& state) {
  for (int i = 1; i <= kMaxLaid; ++i) {
    if (state.LaidX[i] > kBoardSize || state.LaidY[i] > kBoardSize) return false;
  }
  return PlayersAreSound(state) && TilesAreSound(state) && IsBetweenMoves(state);
}

bool IsNameCharacter(unsigned char c) {
  constexpr unsigned char kSharpS = 225;
  return IsLetter(static_cast<char>(c)) || c == ' ' || c == kSharpS;
}

bool IsPlayerName(std::string_view name) {
  if (name.empty() || name.size() > 10) return false;
  if (name == "Namenlos") return true;
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return IsNameCharacter(u) || (u >= '0' && u <= '9') || u == '.';
  });
}

bool IsComputer(int player) {
  return player >= 1 && player <= kPlayersMax && Game.PlayerNames[player] == "COMPUTER";
}

}  // namespace lexikulo

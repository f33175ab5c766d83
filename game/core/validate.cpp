// Move validation: the geometry checks in their fixed order, the main word
// and one cross word for each of its letters with their points (bytes that
// wrap), then the look-ups in the dictionary and the user word list; and
// the cross words kept while the board is fixed.
#include "game/core/validate.h"

#include <algorithm>

#include "game/core/state.h"
#include "game/core/tileset.h"
#include "game/core/view.h"
#include "game/dictionary/dictionary.h"
#include "game/dictionary/userlist.h"
#include "platform/cp437/cp437.h"

namespace lexikulo {

std::array<std::string, 16> Words;
std::array<std::uint8_t, 16> WordPoints;

namespace {

// ---- The cross words kept while the board is fixed ----

// What the squares across a square read, on one side and the other, up to
// the first empty square or the edge.
struct TAcross {
  std::uint32_t Fixing = 0;       // valid while it equals Fixings (and BoardFixed)
  char Letters[kBoardSize] = {};  // those before the square, then those after it
  std::uint8_t Length = 0;        // of Letters, at most 14
  std::uint8_t Before = 0;        // how many of them lie before the square
  std::uint8_t Points = 0;        // their plain values (modulo 256)
  std::uint64_t Known = 0;        // per letter index, 2 bits: 1 a word, 2 not (0: not looked up)
};

bool BoardFixed = false;
std::uint32_t Fixings = 0;  // the TFixedBoard in force, by number
std::array<TAcross, 2 * 16 * 16> Across;

void ResetWords() {
  Words.fill("");
  WordPoints.fill(0);
  BoardFixed = false;
  ++Fixings;
}
[[maybe_unused]] const bool kWordsReset = (AddStateReset(ResetWords), true);

constexpr int kCentre = 8;

bool OnBoard(int x, int y) {
  return x >= 1 && x <= kBoardSize && y >= 1 && y <= kBoardSize;
}

// Squares off the board read as empty and uncommitted, like the frame.
char LetterAt(int x, int y) {
  return OnBoard(x, y) ? Game.Board[x][y] : kEmptySquare;
}
bool CommittedAt(int x, int y) {
  return OnBoard(x, y) && Game.Committed[x][y] != 0;
}

// The column (x = Fixed) or row (y = Fixed) of the laid tiles. Position p
// runs along it; `across` steps to the neighbouring lines.
struct TLine {
  bool Column;
  int Fixed;
  int X(int p, int across) const { return Column ? Fixed + across : p; }
  int Y(int p, int across) const { return Column ? p : Fixed + across; }
  char Letter(int p, int across = 0) const { return LetterAt(X(p, across), Y(p, across)); }
  bool Committed(int p, int across = 0) const { return CommittedAt(X(p, across), Y(p, across)); }
  int PositionOfLaid(int i) const { return Column ? Game.LaidY[i] : Game.LaidX[i]; }
};

std::uint8_t Value(char letter) {
  return static_cast<std::uint8_t>(LetterValue(letter));
}

std::uint8_t Reject(std::uint8_t code, std::string_view message) {
  if (!Work.QuietMode) View().Message(message);
  return code;
}

// Only a state that no game reaches (no tiles, or squares off the board)
// fails here; it is refused before anything indexes the board with it.
bool LaidListSound() {
  if (Work.LaidCount < 1 || Work.LaidCount > kMaxLaid) return false;
  for (int i = 1; i <= Work.LaidCount; ++i) {
    if (!OnBoard(Game.LaidX[i], Game.LaidY[i])) return false;
  }
  return true;
}

bool AllInOneLine() {
  bool sameX = true, sameY = true;
  for (int i = 2; i <= Work.LaidCount; ++i) {
    sameX = sameX && Game.LaidX[i] == Game.LaidX[1];
    sameY = sameY && Game.LaidY[i] == Game.LaidY[1];
  }
  return sameX || sameY;
}

// A single tile is read as a column when a committed tile lies directly
// above or below it, otherwise as a row.
TLine LineOfLaidTiles() {
  const int x = Game.LaidX[1], y = Game.LaidY[1];
  bool column = false;
  if (Work.LaidCount >= 2) {
    column = Game.LaidX[2] == x;
  } else {
    column = CommittedAt(x, y - 1) || CommittedAt(x, y + 1);
  }
  return column ? TLine{true, x} : TLine{false, y};
}

bool LaidAt(const TLine& line, int p) {
  for (int i = 1; i <= Work.LaidCount; ++i) {
    if (line.PositionOfLaid(i) == p) return true;
  }
  return false;
}

// Whether any square of lo..hi or beside it across touches a committed tile.
bool TouchesCommitted(const TLine& line, int lo, int hi) {
  for (int p = lo; p <= hi; ++p) {
    if (line.Committed(p, 1) || line.Committed(p) || line.Committed(p, -1)) return true;
  }
  return false;
}

// The squares across square p of the line while the board is fixed, read
// when first asked for; nothing when the board is not fixed or square p
// holds no letter of the alphabet.
TAcross* KeptAcross(const TLine& line, int p) {
  if (!BoardFixed || !Work.QuietMode || LetterIndex(line.Letter(p)) < 0) return nullptr;
  TAcross& across = Across[(line.Column ? 256 : 0) + 16 * line.X(p, 0) + line.Y(p, 0)];
  if (across.Fixing == Fixings) return &across;
  across = TAcross{};
  across.Fixing = Fixings;
  int before = 0, after = 0;
  while (line.Letter(p, -(before + 1)) != kEmptySquare) ++before;
  while (line.Letter(p, after + 1) != kEmptySquare) ++after;
  for (int d = -before; d <= after; ++d) {
    if (d == 0) continue;
    across.Letters[across.Length++] = line.Letter(p, d);
    across.Points = static_cast<std::uint8_t>(across.Points + Value(line.Letter(p, d)));
  }
  across.Before = static_cast<std::uint8_t>(before);
  return &across;
}

// Per word k of the move: the squares across kept for it, with the index of
// its letter, while the board is fixed.
struct TKeptWord {
  TAcross* Across = nullptr;
  int Letter = 0;
};
std::array<TKeptWord, 16> KeptWords;

// The cross word through square p into Words[k], its letters other than p
// at their plain values added to `sum`. Each side stops for good at its
// first empty square or at the edge.
void BuildCrossWord(const TLine& line, int p, int k, std::uint8_t& sum) {
  if (TAcross* across = KeptAcross(line, p)) {
    const char* letters = across->Letters;
    Words[k].assign(letters, across->Before);
    Words[k] += line.Letter(p);
    Words[k].append(letters + across->Before, across->Length - across->Before);
    sum = static_cast<std::uint8_t>(sum + across->Points);
    KeptWords[k] = {across, LetterIndex(line.Letter(p))};
    return;
  }
  bool after = true, before = true;
  for (int d = 1; after || before; ++d) {
    if (after && (after = line.Letter(p, d) != kEmptySquare)) {
      Words[k] += line.Letter(p, d);
      sum = static_cast<std::uint8_t>(sum + Value(line.Letter(p, d)));
    }
    if (before && (before = line.Letter(p, -d) != kEmptySquare)) {
      Words[k].insert(0, 1, line.Letter(p, -d));
      sum = static_cast<std::uint8_t>(sum + Value(line.Letter(p, -d)));
    }
  }
}

// One letter of the main word at position q, appended as word `count`.
// Premiums count only for tiles of this move.
void ScoreLetter(const TLine& line, int q, int count, std::uint8_t& letterSum) {
  const char letter = line.Letter(q);
  Words[0] += letter;
  Words[count] = std::string(1, letter);
  std::uint8_t v = Value(letter);
  const std::uint8_t kind =
      line.Committed(q) ? std::uint8_t{kPlain} : PremiumKindOf(line.X(q, 0), line.Y(q, 0));
  if (kind == kTripleLetter) v = static_cast<std::uint8_t>(3 * v);
  if (kind == kDoubleLetter) v = static_cast<std::uint8_t>(2 * v);
  std::uint8_t crossSum = v;
  letterSum = static_cast<std::uint8_t>(letterSum + v);
  const bool isNew = LaidAt(line, q);
  std::uint8_t crossMultiplier = isNew ? 1 : 0;
  if (isNew && (kind == kDoubleWord || kind == kTripleWord)) {
    crossMultiplier = kind == kDoubleWord ? 2 : 3;
    WordPoints[0] = static_cast<std::uint8_t>(WordPoints[0] + crossMultiplier);
  }
  BuildCrossWord(line, q, count, crossSum);
  WordPoints[count] = static_cast<std::uint8_t>(crossMultiplier * crossSum);
}

// The main word along the line from lo to its first empty square; returns
// the number of its letters and sets `end` to that square (15 when the word
// reaches the edge).
int BuildWords(const TLine& line, int lo, int hi, int& end) {
  int count = 0;
  std::uint8_t letterSum = 0;
  end = kBoardSize;
  for (int q = 1; q <= kBoardSize; ++q) {
    if (line.Letter(q) == kEmptySquare || q < lo || q > hi) {
      if (count > 0) {
        end = q;
        break;
      }
      continue;
    }
    ++count;
    ScoreLetter(line, q, count, letterSum);
  }
  if (WordPoints[0] == 0) WordPoints[0] = 1;
  WordPoints[0] = static_cast<std::uint8_t>(WordPoints[0] * letterSum);
  return count;
}

// A human player may accept a word that neither list knows; it is then
// appended to the user word list. A write that stops short (a full disk)
// loses only the storing of the word: the player accepted it, so it counts.
bool AcceptUnknownWord(const std::string& word) {
  const std::string quoted = "\"" + word + "\"";
  View().Message(quoted + " steht nicht im Wörterbuch !"_cp437);
  if (!View().Question(quoted + " gelten lassen ?")) return false;
  switch (AppendUserWord(word)) {
    case TUserListAppend::kStored:
      return true;
    case TUserListAppend::kWriteFailed:
      View().Message("Das Wort konnte nicht gespeichert werden !");
      return true;
    case TUserListAppend::kCreateFailed:
      View().Message("Nicht genug Speicherplatz vorhanden oder Schreibschutz !");
      break;
    case TUserListAppend::kTooLittleSpace:
      View().Message("Nicht genug Speicherplatz vorhanden !");
      break;
    case TUserListAppend::kAppendFailed:
      View().Message("Fehler beim Schreiben (Schreibschutz ?) !");
      break;
  }
  return false;
}

bool Known(const std::string& word) {
  return IsWord(word) || IsUserWord(word);
}

// Whether word k is known, looked up once while the board is fixed.
bool KnownWord(int k) {
  const std::string& word = Words[k];
  if (word.size() < 2) return true;
  const TKeptWord kept = KeptWords[k];
  if (kept.Across == nullptr) return Known(word);
  std::uint64_t& looked = kept.Across->Known;
  const int shift = 2 * kept.Letter;
  if ((looked >> shift & 3) == 0) looked |= std::uint64_t{Known(word) ? 1u : 2u} << shift;
  return (looked >> shift & 3) == 1;
}

std::uint8_t LookUpWords(int count) {
  for (int k = 0; k <= count; ++k) {
    if (KnownWord(k)) continue;
    const std::string& word = Words[k];
    if (Work.QuietMode || !AcceptUnknownWord(word)) {
      WordPoints[k] = 0;
      return kUnknownWord;
    }
  }
  return kValidMove;
}

}  // namespace

std::uint8_t ValidateMove() {
  for (std::string& word : Words) word.clear();  // no string to make, none to free
  WordPoints.fill(0);
  KeptWords.fill({});
  const std::string_view notInLine = "Die Buchstaben wurden nicht in einer Spalte/Zeile gelegt";
  if (!LaidListSound() || !AllInOneLine()) return Reject(kNotInLine, notInLine);
  const TLine line = LineOfLaidTiles();

  int lo = kBoardSize, hi = 1;
  for (int i = 1; i <= Work.LaidCount; ++i) {
    lo = std::min(lo, line.PositionOfLaid(i));
    hi = std::max(hi, line.PositionOfLaid(i));
  }
  while (lo > 1 && line.Letter(lo - 1) != kEmptySquare) --lo;
  while (hi < kBoardSize && line.Letter(hi + 1) != kEmptySquare) ++hi;

  const bool firstMove = !CommittedAt(kCentre, kCentre);
  if (firstMove && (line.Fixed != kCentre || lo > kCentre || hi < kCentre)) {
    return Reject(kMissesCentre, "Das erste Wort muß das mittlere Feld berühren !"_cp437);
  }
  if (!firstMove && !TouchesCommitted(line, lo, hi)) {
    return Reject(kNoContact, "Mindestens ein Buchstabe hat keine Verbindung zu bereits gelegten");
  }

  int end = kBoardSize;
  const int count = BuildWords(line, lo, hi, end);
  if (count == 1 && Words[0].size() == 1 && Words[1].size() == 1) {
    return Reject(kLoneTile, "Ein Buchstabe liegt ohne Verbindung");
  }
  for (int i = 1; i <= Work.LaidCount; ++i) {
    if (line.PositionOfLaid(i) > end) {
      return Reject(kGap, "Die Buchstaben ergeben kein ZUSAMMENHÄNGENDES Wort"_cp437);
    }
  }
  for (int k = 0; k <= count; ++k) {
    if (Words[k].size() == 1) WordPoints[k] = 0;
  }
  return LookUpWords(count);
}

// Nothing is kept unless every letter on the board is committed: a trial
// takes back every tile not committed on its line.
TFixedBoard::TFixedBoard() {
  ++Fixings;
  BoardFixed = true;
  for (int x = 1; x <= kBoardSize; ++x) {
    for (int y = 1; y <= kBoardSize; ++y) {
      if (Game.Board[x][y] != kEmptySquare && Game.Committed[x][y] == 0) BoardFixed = false;
    }
  }
}

TFixedBoard::~TFixedBoard() {
  BoardFixed = false;
  ++Fixings;
}

}  // namespace lexikulo

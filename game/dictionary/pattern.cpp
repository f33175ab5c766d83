// The pattern search: the candidate limit, the trial of one word on a line,
// the depth-first dictionary walk pruned by the available letters and by
// the line, the scan of the user word list and the hand-out of the
// candidates.
#include "game/dictionary/pattern.h"

#include <algorithm>
#include <bit>

#include "game/core/view.h"
#include "game/dictionary/dictionary.h"
#include "game/dictionary/treenodes.h"
#include "game/dictionary/userlist.h"

namespace lexikulo {

std::array<TLine, kMaxCandidates + 1> Candidates;

namespace {

void ResetCandidates() {
  Candidates = {};
}
[[maybe_unused]] const bool kCandidatesReset = (AddStateReset(ResetCandidates), true);

using TLetterCounts = std::array<int, 256>;

unsigned char Byte(char c) {
  return static_cast<unsigned char>(c);
}

// Outside the hint and the first move, SearchDepth limits the candidates.
bool DepthLimits(const TLine& Marks) {
  return !Work.HintMode && !IsFirstMove(Marks);
}

bool OverLimit(const TLine& Marks, int count) {
  return count > kMaxCandidates || (DepthLimits(Marks) && count > Settings.SearchDepth);
}

// The rack's letters by count, so that a word's letters are taken out of
// them by index, with no copy of the rack searched for each one.
TLetterCounts CountsOf(std::string_view Rack) {
  TLetterCounts counts{};
  for (char c : Rack) ++counts[Byte(c)];
  return counts;
}

// The letters of the rack and those on the line, by count.
TLetterCounts LineAndRackLetters(const TLine& Line, std::string_view Rack) {
  TLetterCounts counts = CountsOf(Rack);
  for (char c : Line) {
    if (c != kEmptySquare) ++counts[Byte(c)];
  }
  return counts;
}

// Every letter of the word is on its square already or comes from the rack,
// whose counts it leaves as they were.
bool LettersFit(std::string_view Word, const TLine& Line, TLetterCounts& rack, int s) {
  const char* squares = Line.data() + (s - 1);
  std::size_t k = 0;
  for (; k < Word.size(); ++k) {
    if (squares[k] != kEmptySquare) {
      if (squares[k] != Word[k]) break;
    } else if (rack[Byte(Word[k])]-- == 0) {
      ++rack[Byte(Word[k])];
      break;
    }
  }
  const bool fits = k == Word.size();
  while (k-- > 0) {
    if (squares[k] == kEmptySquare) ++rack[Byte(Word[k])];
  }
  return fits;
}

// Whether the rack holds all of a word's letters. The walk knows it, and
// its starts agree with the line's letters already; TryWord asks.
enum class TRackHolds { kNotAsked, kNo, kYes };

// TryWord at the start positions `starts` (all of which meet the rules).
// Wherever the word covers only empty squares, its letters fit exactly when
// the rack holds them all, which is asked once. At starts that agree with
// the line's letters, a word the rack holds fits wherever it lies.
void TryPlacements(const TLineRules& rules, const TLine& Marks, std::string_view Word,
                   const TLine& Line, TLetterCounts& rack, std::uint8_t& CandidateCount,
                   TSquares starts, TRackHolds holds) {
  if (CandidateCount >= kMaxCandidates ||
      (DepthLimits(Marks) && CandidateCount > Settings.SearchDepth)) {
    return;
  }
  const auto span = static_cast<TSquares>((1u << Word.size()) - 1);
  const bool agreed = holds != TRackHolds::kNotAsked;
  for (; starts != 0; starts &= starts - 1) {
    const int s = std::countr_zero(starts) + 1;
    if ((rules.Filled >> (s - 1) & span) == 0) {
      if (holds == TRackHolds::kNotAsked) {
        holds = LettersFit(Word, Line, rack, s) ? TRackHolds::kYes : TRackHolds::kNo;
      }
      if (holds == TRackHolds::kNo) continue;
    } else if (!(agreed && holds == TRackHolds::kYes) && !LettersFit(Word, Line, rack, s)) {
      continue;
    }
    TLine candidate = Line;
    std::copy(Word.begin(), Word.end(), candidate.begin() + s - 1);
    View().CandidateProgress(CandidateCount);  // "how far am I?"
    if (OverLimit(Marks, CandidateCount + 1)) return;
    ++CandidateCount;
    Candidates[CandidateCount] = candidate;
  }
}

TSquares StartsFor(const TLineRules& rules, std::string_view Word) {
  return Word.empty() || Word.size() > kBoardSize ? 0 : rules.Starts[Word.size()];
}

// The depth-first walk of the letter tree in file order, over either kind
// of node (treenodes.h). Besides the letters available it follows, for
// each depth, the start positions at which the prefix can still become a
// placement: each letter on a square that holds it or on an empty one
// (then from the rack), no more empty squares than the rack has tiles, and
// some length from there on that the rules allow. A prefix with no such
// start is left with all its longer words, and a word goes to TryWord only
// at the starts left. All of it only leaves out what TryWord would reject,
// so the candidates and their order are those of the plain walk.
//
// Beyond the end of the file every node is a word-end "Ü" followed by
// siblings just like it; once such a node has offered its word (or cannot
// be used) the rest of that chain would only repeat it, so the walk leaves
// the chain there.
template <typename TNodes>
class TWalk {
 public:
  TWalk(const TNodes& nodes, const TLine& line, const TLine& marks, std::string_view rack,
        std::uint8_t& count)
      : nodes_(nodes),
        line_(line),
        marks_(marks),
        count_(count),
        rules_(line, marks),
        rack_(CountsOf(rack)),
        spare_(rack_),
        viable_(rules_.ViableStarts(line, rack.size())),
        avail_(LineAndRackLetters(line, rack)),
        pos_(nodes.Root()) {
    // A letter goes on a square that holds it, or on an empty one from the rack.
    const auto empty = static_cast<TSquares>(kAllSquares & ~rules_.Filled);
    for (char c : rack) fits_[Byte(c)] = empty;
    for (int q = 0; q < kBoardSize; ++q) {
      if (line[q] != kEmptySquare) fits_[Byte(line[q])] |= 1 << q;
    }
  }

  void Run() {
    if (CandidateLimitReached(marks_, count_)) return;
    for (std::int64_t visits = 0; visits < kMaxWalkNodes; ++visits) {
      if (!Visit()) return;
    }
  }

 private:
  bool Visit();
  bool OfferWord(bool beyond, std::size_t depth);
  bool Backtrack();
  void Take(char letter) {
    --avail_[Byte(letter)];
    if (spare_[Byte(letter)]-- <= 0) ++short_;
  }
  void PutBack(char letter) {
    ++avail_[Byte(letter)];
    if (++spare_[Byte(letter)] <= 0) --short_;
  }

  const TNodes& nodes_;
  const TLine& line_;
  const TLine& marks_;
  std::uint8_t& count_;
  const TLineRules rules_;
  TLetterCounts rack_;
  // The rack's letters less the prefix's, and how many letters the prefix
  // has more of than the rack: while none, the rack holds the prefix.
  TLetterCounts spare_;
  int short_ = 0;
  // Per length: the starts at which a prefix that long can still become a
  // placement.
  const TStartsByLength viable_;
  TLetterCounts avail_;
  // Per letter: the squares that hold it, and the empty ones if the rack does.
  std::array<TSquares, 256> fits_{};
  std::array<char, kBoardSize> prefix_{};
  std::size_t depth_ = 0;                                // the letters of prefix_
  std::array<std::uint32_t, kBoardSize + 1> pending_{};  // per depth: the sibling still to visit
  // Per depth: the starts at which the prefix fits the line and can still
  // become a placement.
  TStartsByLength agrees_{kAllSquares};
  std::uint32_t pos_;
};

// One node; false when the walk is over.
template <typename TNodes>
bool TWalk<TNodes>::Visit() {
  const internal::TTreeNode node = nodes_.At(pos_);
  prefix_[depth_++] = node.Letter;
  const std::size_t depth = depth_;
  pending_[depth] = node.Sibling;
  agrees_[depth] = agrees_[depth - 1] & (fits_[Byte(node.Letter)] >> (depth - 1)) & viable_[depth];
  if (avail_[Byte(node.Letter)] == 0 || agrees_[depth] == 0) {
    --depth_;
    if (node.Sibling > 0 && !node.Beyond) {
      pos_ = node.Sibling;
      return true;
    }
    return depth_ != 0 && Backtrack();
  }
  Take(node.Letter);
  if (node.WordEnd && !OfferWord(node.Beyond, depth)) return false;
  if (node.Child > 0 && depth < kBoardSize) {
    pos_ = node.Child;
    return true;
  }
  return Backtrack();
}

// The prefix is a word: TryWord; false when the limit is now reached.
template <typename TNodes>
bool TWalk<TNodes>::OfferWord(bool beyond, std::size_t depth) {
  const std::uint8_t before = count_;
  const TSquares starts = agrees_[depth] & rules_.Starts[depth];
  if (starts != 0) {
    const TRackHolds holds = short_ == 0 ? TRackHolds::kYes : TRackHolds::kNo;
    TryPlacements(rules_, marks_, {prefix_.data(), depth_}, line_, rack_, count_, starts, holds);
  }
  if (CandidateLimitReached(marks_, count_)) return false;
  if (beyond && count_ == before) pending_[depth] = 0;
  return true;
}

// Back up to the deepest depth with a sibling still to visit, putting the
// letters left behind back; false when there is none.
template <typename TNodes>
bool TWalk<TNodes>::Backtrack() {
  for (std::size_t depth = depth_; depth >= 1; --depth) {
    PutBack(prefix_[--depth_]);
    if (pending_[depth] > 0) {
      pos_ = pending_[depth];
      pending_[depth] = 0;
      return true;
    }
  }
  return false;
}

// A user word qualifies when its letters (the first 15 of them) can be
// taken one by one from the line's and the rack's letters.
bool Qualifies(std::string_view word, TLetterCounts letters) {
  if (word.empty()) return false;
  for (char c : word.substr(0, kBoardSize)) {
    if (letters[Byte(c)]-- == 0) return false;
  }
  return true;
}

void ScanUserWords(const TLine& Line, std::string_view Rack, const TLine& Marks,
                   std::uint8_t& CandidateCount) {
  const TLetterCounts letters = LineAndRackLetters(Line, Rack);
  const TLineRules rules(Line, Marks);
  ScanUserList([&](std::string_view word) {
    if (Qualifies(word, letters)) TryWord(rules, Marks, word, Line, Rack, CandidateCount);
    return !CandidateLimitReached(Marks, CandidateCount);
  });
}

// The first move and the hint search with every cross word allowed.
void Collect(const TLine& Line, std::string_view Rack, const TLine& Marks,
             std::uint8_t& CandidateCount) {
  const std::uint8_t complexity = Settings.Complexity;
  const bool boost = !DepthLimits(Marks);
  if (boost) Settings.Complexity = 15;
  CollectCandidates(Line, Marks, Rack, CandidateCount);
  if (Work.UserListExists && !CandidateLimitReached(Marks, CandidateCount)) {
    ScanUserWords(Line, Rack, Marks, CandidateCount);
  }
  if (boost) Settings.Complexity = complexity;
}

}  // namespace

bool CandidateLimitReached(const TLine& Marks, std::uint8_t CandidateCount) {
  return CandidateCount >= kMaxCandidates ||
         (DepthLimits(Marks) && CandidateCount >= Settings.SearchDepth);
}

// The placements of one word, in increasing start position. On the first
// move only those covering square 8; a word longer than 15 letters has none.
void TryWord(const TLine& Marks, std::string_view Word, const TLine& Line, std::string_view Rack,
             std::uint8_t& CandidateCount) {
  TryWord(TLineRules(Line, Marks), Marks, Word, Line, Rack, CandidateCount);
}

void TryWord(const TLineRules& Rules, const TLine& Marks, std::string_view Word, const TLine& Line,
             std::string_view Rack, std::uint8_t& CandidateCount) {
  TLetterCounts rack = CountsOf(Rack);
  TryPlacements(Rules, Marks, Word, Line, rack, CandidateCount, StartsFor(Rules, Word),
                TRackHolds::kNotAsked);
}

void CollectCandidates(const TLine& Line, const TLine& Marks, std::string_view Rack,
                       std::uint8_t& CandidateCount) {
  if (!DictFile) return;
  internal::WithTreeNodes(
      [&](const auto& nodes) { TWalk(nodes, Line, Marks, Rack, CandidateCount).Run(); });
}

int NextCandidate(const TLine& Line, std::string_view Rack, TLine& Marks,
                  std::uint8_t& CandidateCount) {
  CandidateCount = std::min<std::uint8_t>(CandidateCount, kMaxCandidates);
  if (CandidateCount == 0) Collect(Line, Rack, Marks, CandidateCount);
  if (CandidateCount == 0) return 0;
  Marks = Candidates[CandidateCount];
  const int result = CandidateCount == 1 ? 1 : 2;
  --CandidateCount;
  return result;
}

}  // namespace lexikulo

// The pattern search: the candidate limit, the trial of one word on a line,
// the depth-first dictionary walk pruned by the available letters, the scan
// of the user word list and the hand-out of the candidates.
#include "game/dictionary/pattern.h"

#include <algorithm>
#include <string>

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

bool FirstMove(const TLine& Marks) {
  return Marks[7] == kCentreMark;
}

// Outside the hint and the first move, SearchDepth limits the candidates.
bool DepthLimits(const TLine& Marks) {
  return !Work.HintMode && !FirstMove(Marks);
}

bool OverLimit(const TLine& Marks, int count) {
  return count > kMaxCandidates || (DepthLimits(Marks) && count > Settings.SearchDepth);
}

// Whether the span s .. s + L - 1 holds a letter or an anchor.
bool Touches(const TLine& Line, const TLine& Marks, int s, int L) {
  for (int k = s - 1; k < s - 1 + L; ++k) {
    if (Line[k] != kEmptySquare || Marks[k] == kAnchorMark) return true;
  }
  return false;
}

int AnchorsCovered(const TLine& Marks, int s, int L) {
  return static_cast<int>(
      std::count(Marks.begin() + s - 1, Marks.begin() + s - 1 + L, kAnchorMark));
}

// Every letter of the word is on its square already or comes from the rack.
bool LettersFit(std::string_view Word, const TLine& Line, std::string_view Rack, int s) {
  // The rack's few letters as a short string (no allocation): each letter
  // used is taken out of it.
  std::string rack(Rack);
  for (std::size_t k = 0; k < Word.size(); ++k) {
    char square = Line[static_cast<std::size_t>(s - 1) + k];
    if (square != kEmptySquare) {
      if (square != Word[k]) return false;
      continue;
    }
    std::size_t at = rack.find(Word[k]);
    if (at == std::string::npos) return false;
    rack[at] = rack.back();
    rack.pop_back();
  }
  return true;
}

bool ReadsAlready(std::string_view Word, const TLine& Line, int s) {
  return std::equal(Word.begin(), Word.end(), Line.begin() + s - 1);
}

// The squares just before and after the span are empty (or off the line).
bool EndsFree(const TLine& Line, int s, int L) {
  return (s == 1 || Line[s - 2] == kEmptySquare) &&
         (s + L > kBoardSize || Line[s + L - 1] == kEmptySquare);
}

bool ValidPlacement(const TLine& Marks, std::string_view Word, const TLine& Line,
                    std::string_view Rack, int s) {
  const int L = static_cast<int>(Word.size());
  if (!FirstMove(Marks)) {
    if (!Touches(Line, Marks, s, L)) return false;
    if (AnchorsCovered(Marks, s, L) > Settings.Complexity) return false;
  }
  return EndsFree(Line, s, L) && LettersFit(Word, Line, Rack, s) && !ReadsAlready(Word, Line, s);
}

// The depth-first walk of the letter tree in file order, over either kind
// of node (treenodes.h). Beyond the end of the file every node is a
// word-end "Ü" followed by siblings just like it; once such a node has
// offered its word (or "Ü" is not available) the rest of that chain would
// only repeat it, so the walk leaves the chain there.
template <typename TNodes>
class TWalk {
 public:
  TWalk(const TNodes& nodes, const TLine& line, const TLine& marks, std::string_view rack,
        std::uint8_t& count)
      : nodes_(nodes), line_(line), marks_(marks), rack_(rack), count_(count), pos_(nodes.Root()) {
    for (char c : rack) ++avail_[Byte(c)];
    for (char c : line) {
      if (c != kEmptySquare) ++avail_[Byte(c)];
    }
  }

  void Run() {
    for (std::int64_t visits = 0; visits < kMaxWalkNodes; ++visits) {
      if (!Visit()) return;
    }
  }

 private:
  bool Visit();
  bool OfferWord(bool beyond, std::size_t depth);
  bool Backtrack();

  const TNodes& nodes_;
  const TLine& line_;
  const TLine& marks_;
  std::string_view rack_;
  std::uint8_t& count_;
  TLetterCounts avail_{};
  std::string prefix_;
  std::array<std::uint32_t, kBoardSize + 1> pending_{};  // per depth: the sibling still to visit
  std::uint32_t pos_;
};

// One node; false when the walk is over.
template <typename TNodes>
bool TWalk<TNodes>::Visit() {
  const internal::TTreeNode node = nodes_.At(pos_);
  prefix_ += node.Letter;
  const std::size_t depth = prefix_.size();
  pending_[depth] = node.Sibling;
  if (avail_[Byte(node.Letter)] == 0) {
    prefix_.pop_back();
    if (node.Sibling > 0 && !node.Beyond) {
      pos_ = node.Sibling;
      return true;
    }
    return !prefix_.empty() && Backtrack();
  }
  if (node.WordEnd && !OfferWord(node.Beyond, depth)) return false;
  --avail_[Byte(node.Letter)];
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
  TryWord(marks_, prefix_, line_, rack_, count_);
  if (CandidateLimitReached(marks_, count_)) return false;
  if (beyond && count_ == before) pending_[depth] = 0;
  return true;
}

// Back up to the deepest depth with a sibling still to visit, putting the
// letters left behind back; false when there is none.
template <typename TNodes>
bool TWalk<TNodes>::Backtrack() {
  for (std::size_t depth = prefix_.size(); depth >= 1; --depth) {
    ++avail_[Byte(prefix_.back())];
    prefix_.pop_back();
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
  TLetterCounts letters{};
  for (char c : Line) {
    if (c != kEmptySquare) ++letters[Byte(c)];
  }
  for (char c : Rack) ++letters[Byte(c)];
  ScanUserList([&](std::string_view word) {
    if (Qualifies(word, letters)) TryWord(Marks, word, Line, Rack, CandidateCount);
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
  if (CandidateCount >= kMaxCandidates ||
      (DepthLimits(Marks) && CandidateCount > Settings.SearchDepth)) {
    return;
  }
  const int L = static_cast<int>(Word.size());
  if (L < 1 || L > kBoardSize) return;
  const int from = FirstMove(Marks) ? std::max(1, 9 - L) : 1;
  const int to = FirstMove(Marks) ? std::min(8, kBoardSize + 1 - L) : kBoardSize + 1 - L;
  for (int s = from; s <= to; ++s) {
    if (!ValidPlacement(Marks, Word, Line, Rack, s)) continue;
    TLine candidate = Line;
    std::copy(Word.begin(), Word.end(), candidate.begin() + s - 1);
    View().CandidateProgress(CandidateCount);  // "how far am I?"
    if (OverLimit(Marks, CandidateCount + 1)) return;
    ++CandidateCount;
    Candidates[CandidateCount] = candidate;
  }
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

// The pattern search's dictionary walk: depth first over the letter tree
// in file order, pruned by the available letters and by the line, each
// word it meets tried on the line (pattern.cpp).
#include <cstdint>
#include <string_view>

#include "game/dictionary/dictionary.h"
#include "game/dictionary/pattern.h"
#include "game/dictionary/placements.h"
#include "game/dictionary/treenodes.h"

namespace lexikulo {

namespace {

using internal::Byte;
using internal::TLetterCounts;
using internal::TRackHolds;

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
        rack_(internal::CountsOf(rack)),
        spare_(rack_),
        viable_(rules_.ViableStarts(rack.size())),
        avail_(internal::LineAndRackLetters(line, rack)),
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
    internal::TryPlacements(rules_, marks_, {prefix_.data(), depth_}, line_, rack_, count_, starts,
                            holds);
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

}  // namespace

void CollectCandidates(const TLine& Line, const TLine& Marks, std::string_view Rack,
                       std::uint8_t& CandidateCount) {
  if (!DictFile) return;
  internal::WithTreeNodes(
      [&](const auto& nodes) { TWalk(nodes, Line, Marks, Rack, CandidateCount).Run(); });
}

}  // namespace lexikulo

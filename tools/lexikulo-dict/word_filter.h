// The German word filter: which words of the sources (word_sources.h) go
// into the game's dictionary. A German crossword player lays nouns, verbs,
// adjectives and function words in all their forms, and no proper names
// (people, places, rivers, brands, companies) and no abbreviations.
//
// The base is the plain word list (wngerman). A word written small is
// kept; a word the spelling dictionary writes with a full stop is an
// abbreviation. A capitalised word is a noun or a name, and the sources
// decide which, in this order:
//   1. a name: the German-English dictionary knows it only as a name, or
//      the place catalogues list it and no noun lexicon knows it;
//   2. a noun: a form of a noun of the noun lexicon, or a noun of the
//      German-English dictionary (or a form of the same spelling stem);
//   3. a name: its spelling stems take the genitive "s" and nothing else,
//      no plural and no place in a compound;
//   4. a noun: a spelling stem inflected as a noun (plural, or a place in
//      compounds);
//   5. a noun: a compound whose last part is a noun by 2 or 4 and whose
//      first part is a word (with or without a joining "s", "n", "en" ...);
//   6. otherwise a name: no source knows it as a noun.
// The lexicons add every form of their nouns, verbs and adjectives, judged
// the same way, except forms known to be wrong (a doubled "s" after a long
// vowel, "EISSES"; the dative "-e" where the list has none; comparisons of
// participles). Last, the reviewed exceptions file puts words in or out.
//
// Used by lexikulo-dict build and its tests.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/lexikulo-dict/word_sources.h"

namespace lexikulo::words {

struct TSources {
  std::vector<std::string> WordList;
  THunspell Hunspell;
  TBilingual Bilingual;
  TWordSet Places;
  TLexicons Lexicons;
  std::map<std::string, bool> Exceptions;  // GameKey -> in
};

enum class ERule {
  Form,          // not 2 to 15 of the game's letters with a vowel, or two capitals
  Abbreviation,  // written with a full stop
  SmallLetter,   // not a noun and not a name
  Name,          // known only as a name
  PlaceName,     // a place, and no noun lexicon knows it
  LexiconNoun,   // a noun of the noun lexicon or the German-English dictionary
  StemName,      // the spelling stems make only a genitive
  StemNoun,      // the spelling stems inflect it as a noun
  Compound,      // a noun as the last part after a word
  NoNounSource,  // capitalised, and no source knows it as a noun
  DoubledS,      // the noun lexicon's wrong "-sses"
  DativeE,       // the noun lexicon's dative "-e"
  ParticipleCompared,
  Exception,  // the exceptions file
};
const char* RuleName(ERule rule);

struct TVerdict {
  bool Keep = false;
  ERule Rule = ERule::Form;
  std::string Detail;
};

class TGermanFilter {
 public:
  explicit TGermanFilter(const TSources& sources);

  // The verdict on one spelling of the word list.
  TVerdict Judge(const std::string& spelling);

  struct TResult {
    std::vector<std::string> Words;            // the game's forms (CP437), sorted
    std::size_t ListWords = 0;                 // distinct words of the list alone
    std::map<ERule, std::size_t> Kept;         // words in, by the rule that keeps them
    std::map<ERule, std::size_t> Dropped;      // list words left out, by rule
    std::map<std::string, std::size_t> Added;  // words not in the list, by source
    std::map<ERule, std::size_t> Rejected;     // lexicon words not in the list left out
    std::vector<std::string> Changes;          // "-WORD\trule\tdetail", "+WORD\tsource\trule"
  };
  TResult Build();

  // Every spelling of the sources that makes `word`, with its verdict and
  // reason, and whether the word is in.
  std::string Explain(std::string_view word);

 private:
  struct TCandidate {
    const std::string* Spelling;
    const char* Source;
    const TLexicons::TNounForm* Noun;  // for the noun lexicon's forms
  };
  TVerdict JudgeCandidate(const TCandidate& c);
  std::optional<std::string> NameEvidence(const std::string& w);
  std::optional<std::string> LexiconNoun(const std::string& w);
  std::optional<std::string> StemName(const std::string& w);
  std::optional<std::string> StemNoun(const std::string& w);
  std::optional<std::string> Compound(const std::string& w);
  bool IsNoun(const std::string& w);
  bool IsModifier(const std::string& m);
  std::vector<std::string> Family(const std::string& w);

  const TSources& sources_;
  std::vector<TCandidate> candidates_;
  TWordSet small_words_;  // words written small, of the list and the lexicons
  std::unordered_map<std::string, bool> noun_memo_;
  std::unordered_map<std::string, std::optional<std::string>> compound_memo_;
};

}  // namespace lexikulo::words

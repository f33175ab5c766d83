// lexikulo-dict: builds, lists and queries the game's dictionary file.
//
//   lexikulo-dict build WORDLIST ... -o FILE     UTF-8 lists, one word a line,
//                                                every word the game can hold
//   lexikulo-dict build --german LEXICONS ...    the German dictionary from the
//                                                packages' sources (word_filter.h);
//                                                --explain WORD says why a word is
//                                                in or out
//   lexikulo-dict list FILE                      every word, in file order
//   lexikulo-dict lookup FILE WORD ...           "WORD 1" or "WORD 0" each
//
// list and lookup read the file with the game's own reader, after the
// game's own check (a damaged file is refused); words are shown and taken
// in UTF-8.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/dictionary/dictionary.h"
#include "platform/cmdline/cmdline.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "tools/lexikulo-dict/dict_writer.h"
#include "tools/lexikulo-dict/word_filter.h"

namespace {

namespace words = lexikulo::words;

// Serves both Usage() and the help answer in main. Nothing ties these texts to the parsing, so an
// option added to or renamed in Build has to be changed here by hand as well.
constexpr cmdline::TProgramHelp kHelp = {
    "lexikulo-dict",
    "usage: lexikulo-dict build WORDLIST ... -o FILE\n"
    "       lexikulo-dict build --german LEXICONS [-o FILE] [--explain WORD ...]\n"
    "             [--exceptions FILE] [--changes FILE] [--wngerman LIST]\n"
    "             [--hunspell DIC] [--dict-de-en FILE] [--places MO ...]\n"
    "       lexikulo-dict list FILE\n"
    "       lexikulo-dict lookup FILE WORD ...\n",
    "Builds, lists and queries the dictionary file of the game, lexikulo.bit.\n"
    "\n"
    "  build WORDLIST   takes every word of UTF-8 lists, one word a line, that the\n"
    "                   game can hold\n"
    "  build --german   the German dictionary from the packages' word sources and\n"
    "                   the npm lexicons in LEXICONS; --explain WORD says why a word\n"
    "                   is in or out\n"
    "  list             prints every word of FILE, in file order\n"
    "  lookup           prints \"WORD 1\" for each WORD that FILE holds, else \"WORD 0\"\n"
    "\n"
    "list and lookup read the file with the game's own reader. See lexikulo-dict(1).\n"};

int Usage() {
  return cmdline::UsageError(kHelp);
}

// The new file replaces an old one only once it is written whole.
bool WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  // The temporary name is the target's full name with ".tmp" appended, so "lexikulo.bit" is first
  // written as "lexikulo.bit.tmp" in the same directory. The rename below therefore stays within
  // one directory.
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    // The inner block closes the stream before the rename. A leftover temporary file of an earlier
    // run is overwritten.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One test covers the opening, the write and the flush: a stream that failed to open or to
    // write keeps its failed state until here. Returning now leaves the old target as it was.
    if (!out.flush()) return false;
  }
  std::error_code ec;
  // The overload with an error code reports a failed rename through the return value instead of
  // throwing, so callers have a single way to see failure.
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

// Writes the dictionary of `words` (the game's forms) and reports its shape.
int WriteDictionaryFile(std::vector<std::string> words, const std::string& output) {
  lexikulo::TWriterStats stats;
  std::vector<std::uint8_t> bytes;
  try {
    // An empty list or a word the tree cannot hold arrives here as an exception and becomes a
    // message and exit status 1, before any file is touched.
    bytes = lexikulo::WriteDictionary(std::move(words), &stats);
  } catch (const std::exception& e) {
    std::cerr << "lexikulo-dict: " << e.what() << "\n";
    return 1;
  }
  if (!WriteFile(output, {reinterpret_cast<const char*>(bytes.data()), bytes.size()})) {
    std::cerr << "lexikulo-dict: cannot write " << output << "\n";
    return 1;
  }
  std::printf(
      "%zu words, %zu nodes (%zu in the unshared tree), %zu shared lists, "
      "%zu linked word ends\n",
      stats.Words, stats.Nodes, stats.TreeNodes, stats.SharedLists, stats.LinkedEnds);
  std::printf("links of 4/8/16/32 bits: %zu/%zu/%zu/%zu\n", stats.LinkWidths[0],
              stats.LinkWidths[1], stats.LinkWidths[2], stats.LinkWidths[3]);
  std::printf("%s: %zu bytes\n", output.c_str(), bytes.size());
  return 0;
}

// Plain lists: every word the game can hold, as it is.
int BuildPlain(const std::vector<std::string>& lists, const std::string& output) {
  std::vector<std::string> words;
  std::size_t read = 0;
  try {
    for (const std::string& list : lists) {
      for (const std::string& line : words::ReadPlainList(list)) {
        ++read;
        // A line that NormalizeWord refuses is counted in `read` only, which is how the report
        // below knows how many were dropped.
        if (auto word = lexikulo::NormalizeWord(line)) words.push_back(std::move(*word));
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "lexikulo-dict: " << e.what() << "\n";
    return 1;
  }
  // std::unique removes only neighbouring duplicates, so the sort has to come first.
  // WriteDictionary would accept duplicates too; removing them here gives the counts for the
  // report.
  std::sort(words.begin(), words.end());
  const std::size_t normalised = words.size();
  words.erase(std::unique(words.begin(), words.end()), words.end());
  // Dropped includes the duplicates. With 10 lines read, 8 of them normalised and 6 distinct, this
  // prints kept 6, dropped 4 (2 of them duplicates).
  std::printf("read %zu words, kept %zu, dropped %zu (%zu of them duplicates)\n", read,
              words.size(), read - words.size(), normalised - words.size());
  return WriteDictionaryFile(std::move(words), output);
}

// Filled by Build from the command line. An empty Exceptions or Changes means that file is not
// used, an empty Lexicons is refused, and an empty Places is replaced by Build's default
// catalogues.
struct TGermanOptions {
  std::string Lexicons, Exceptions, Changes;
  std::string WordList = "/usr/share/dict/ngerman";
  std::string Hunspell = "/usr/share/hunspell/de_DE.dic";
  std::string Bilingual = "/usr/share/dictd/german-english.dict.dz";
  std::vector<std::string> Places;
  std::vector<std::string> Explain;
};

// Runs `read`, telling what it reads and how long it took.
template <typename F>
void Step(const std::string& what, F&& read) {
  std::printf("reading %s ...", what.c_str());
  // The line has no newline yet, so it is flushed by hand to be visible while a long read runs. If
  // `read` throws, the line stays open, and BuildGerman's error message starts with a newline for
  // that reason.
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  read();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf(" %.1f s\n", took.count());
  std::fflush(stdout);
}

// Loads the sources one after the other. An exception from any reader passes through Step to
// BuildGerman, which ends the run.
words::TSources ReadSources(const TGermanOptions& o) {
  words::TSources s;
  Step(o.WordList, [&] { s.WordList = words::ReadPlainList(o.WordList); });
  Step(o.Hunspell, [&] {
    // The affix file is taken from beside the word file under the same name: "de_DE.dic" leads to
    // "de_DE.aff". So --hunspell needs only one path.
    s.Hunspell = words::ReadHunspell(o.Hunspell,
                                     std::filesystem::path(o.Hunspell).replace_extension(".aff"));
  });
  Step(o.Bilingual, [&] { s.Bilingual = words::ReadBilingual(o.Bilingual); });
  for (const std::string& mo : o.Places) {
    // All catalogues are pooled into one collection; which of them a place came from is not kept.
    Step(mo, [&] { s.Places.merge(words::ReadPlaceCatalogue(mo)); });
  }
  Step("the lexicons in " + o.Lexicons, [&] { s.Lexicons = words::ReadLexicons(o.Lexicons); });
  if (!o.Exceptions.empty()) {
    Step(o.Exceptions, [&] { s.Exceptions = words::ReadExceptions(o.Exceptions); });
  }
  return s;
}

// The first line balances: words = list words - dropped + added. With 1000 list words, 50 dropped
// and 200 added it shows 1150.
void Report(const words::TGermanFilter::TResult& r) {
  std::size_t dropped = 0, added = 0;
  for (const auto& [rule, n] : r.Dropped) dropped += n;
  for (const auto& [source, n] : r.Added) added += n;
  std::printf("%zu words: of the list's %zu, %zu dropped; %zu added\n", r.Words.size(), r.ListWords,
              dropped, added);
  // These counts cover every word that is in, those of the list and the added ones alike, so they
  // sum to the total of words and not to the list's.
  for (const auto& [rule, n] : r.Kept) std::printf("  in      %7zu  %s\n", n, RuleName(rule));
  for (const auto& [rule, n] : r.Dropped) std::printf("  dropped %7zu  %s\n", n, RuleName(rule));
  for (const auto& [source, n] : r.Added) std::printf("  added   %7zu  %s\n", n, source.c_str());
  // Words from the other sources that stayed out. They were never in the list, so they enter
  // neither total above.
  for (const auto& [rule, n] : r.Rejected) {
    std::printf("  not added %5zu  %s\n", n, RuleName(rule));
  }
}

int BuildGerman(const TGermanOptions& o, const std::string& output) {
  try {
    // The filter's candidates point at the strings inside `sources`, so this object must outlive
    // the filter and stay unchanged. Declaring it first ensures that it is destroyed last.
    const words::TSources sources = ReadSources(o);
    words::TGermanFilter filter(sources);
    for (const std::string& word : o.Explain) std::fputs(filter.Explain(word).c_str(), stdout);
    // Without -o the run was only for --explain and ends before the full build.
    if (output.empty()) return 0;
    std::printf("filtering ...\n");
    std::fflush(stdout);
    words::TGermanFilter::TResult result = filter.Build();
    Report(result);
    if (!o.Changes.empty()) {
      std::string text;
      for (const std::string& line : result.Changes) text += line + "\n";
      // The changes are written before the dictionary, so a failure here returns with the old
      // dictionary still in place.
      if (!WriteFile(o.Changes, text)) {
        std::cerr << "lexikulo-dict: cannot write " << o.Changes << "\n";
        return 1;
      }
    }
    return WriteDictionaryFile(std::move(result.Words), output);
  } catch (const std::exception& e) {
    std::cerr << "\nlexikulo-dict: " << e.what() << "\n";
    return 1;
  }
}

// Parses the options, then checks the combination. Any path option other than -o selects the
// German build, which still insists on --german itself.
int Build(const std::vector<std::string>& args) {
  std::vector<std::string> lists;
  std::string output;
  TGermanOptions german;
  bool is_german = false;
  // Maps each option that takes one path to the variable it sets. Giving such an option twice
  // keeps the last value.
  const std::map<std::string, std::string*> paths = {{"-o", &output},
                                                     {"--german", &german.Lexicons},
                                                     {"--exceptions", &german.Exceptions},
                                                     {"--changes", &german.Changes},
                                                     {"--wngerman", &german.WordList},
                                                     {"--hunspell", &german.Hunspell},
                                                     {"--dict-de-en", &german.Bilingual}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    // An option at the very end has no value. It then fails the value branches below and falls
    // through to the "-" test, which answers with the usage.
    const bool has_value = i + 1 < args.size();
    auto path = paths.find(args[i]);
    if (path != paths.end() && has_value) {
      *path->second = args[++i];
      // `i` has already moved on to the value, so the option's name is at i - 1.
      is_german |= args[i - 1] != "-o";
    } else if (args[i] == "--places" && has_value) {
      // Each occurrence takes one value and adds it to those before.
      german.Places.push_back(args[++i]);
    } else if (args[i] == "--explain" && has_value) {
      german.Explain.push_back(args[++i]);
    } else if (args[i].starts_with("-")) {
      return Usage();
    } else {
      lists.push_back(args[i]);
    }
  }
  // A plain build needs both an output file and at least one list.
  if (!is_german) return output.empty() || lists.empty() ? Usage() : BuildPlain(lists, output);
  // Bare list names belong to the plain build only and are refused here.
  if (!lists.empty() || german.Lexicons.empty()) return Usage();
  // A German run must have something to do: write a file, explain a word, or both.
  if (output.empty() && german.Explain.empty()) return Usage();
  // The installed catalogues are only a default: a single --places replaces all three.
  if (german.Places.empty()) {
    for (const char* catalogue : {"geonames", "iso_3166-1", "iso_3166-2"}) {
      german.Places.push_back(std::string("/usr/share/locale/de/LC_MESSAGES/") + catalogue + ".mo");
    }
  }
  return BuildGerman(german, output);
}

// The game's reader takes DOS paths; the host path is mapped onto one.
// A file the game would refuse is refused here too.
bool Open(const std::string& path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  // A path that cannot be made absolute or mapped leaves this empty, then `file` null, so these
  // failures share the message below with a file that cannot be opened.
  auto dos_path = ec ? std::nullopt : dos::FromHostPath(absolute.string());
  auto file = dos_path ? lexikulo::TBitFile::Init(*dos_path, 0, true) : nullptr;
  if (!file) {
    std::cerr << "lexikulo-dict: cannot read " << path << "\n";
    return false;
  }
  // The check below, ForEachWord and IsWord take no file argument: they work on the dictionary
  // installed here. Open must therefore succeed before List or Lookup asks anything.
  lexikulo::UseDictionary(std::move(file));
  if (!lexikulo::DictionaryIsSound()) {
    std::cerr << "lexikulo-dict: " << path << " is damaged\n";
    return false;
  }
  return true;
}

int List(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  if (!Open(args[0])) return 1;
  std::string out;
  bool whole = lexikulo::ForEachWord([&](std::string_view word) {
    out += cp437::ToUtf8(word);
    out += '\n';
    // Output is collected and written in pieces of a little over 64 KiB, which avoids one write
    // per word without holding the whole listing in memory.
    if (out.size() > (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
    return true;
  });
  // Writes what is left since the last full piece, including the words found before a listing that
  // stopped early.
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (!whole) std::cerr << "lexikulo-dict: damaged file, the listing stopped\n";
  // Exit status 0 needs both a complete walk and a successful flush.
  return std::fflush(stdout) == 0 && whole ? 0 : 1;
}

int Lookup(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  if (!Open(args[0])) return 1;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // The word is echoed as it was typed, while the query uses its CP437 form. A word that is
    // absent is an ordinary answer, so the exit status stays 0.
    std::printf("%s %d\n", args[i].c_str(), lexikulo::IsWord(cp437::FromUtf8(args[i])) ? 1 : 0);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before the argument count is checked, so a request for help or the version is not taken
  // for a wrong command.
  if (auto done = cmdline::AnswerHelpOrVersion(argc, argv, kHelp)) return *done;
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  // Holds what follows the command, so index 0 is the first argument after it. The argc check
  // above must stay in front: with no command, argv + 2 would lie beyond argv + argc.
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "build") return Build(args);
  if (command == "list") return List(args);
  if (command == "lookup") return Lookup(args);
  return Usage();
}

// lexikulo-dict: builds, lists and queries the game's dictionary file.
//
//   lexikulo-dict build [WORDLIST ...] -o FILE   UTF-8 lists, one word a line
//                                                (default /usr/share/dict/ngerman)
//   lexikulo-dict list FILE                      every word, in file order
//   lexikulo-dict lookup FILE WORD ...           "WORD 1" or "WORD 0" each
//
// list and lookup read the file with the game's own reader, after the
// game's own check (a damaged file is refused); words are shown and taken
// in UTF-8.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/dictionary/dictionary.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "tools/lexikulo-dict/dict_writer.h"

namespace {

constexpr const char* kDefaultList = "/usr/share/dict/ngerman";

int Usage() {
  std::cerr << "usage: lexikulo-dict build [WORDLIST ...] -o FILE\n"
               "       lexikulo-dict list FILE\n"
               "       lexikulo-dict lookup FILE WORD ...\n";
  return 2;
}

struct TCounts {
  std::size_t Read = 0, Kept = 0, Dropped = 0;
};

bool ReadList(const std::string& path, std::vector<std::string>& words, TCounts& counts) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "lexikulo-dict: cannot read " << path << "\n";
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    ++counts.Read;
    if (auto word = lexikulo::NormalizeWord(line)) {
      words.push_back(std::move(*word));
    } else {
      ++counts.Dropped;
    }
  }
  return true;
}

// The new file replaces an old one only once it is written whole.
bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

int Build(const std::vector<std::string>& args) {
  std::vector<std::string> lists;
  std::string output;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      output = args[++i];
    } else {
      lists.push_back(args[i]);
    }
  }
  if (output.empty()) return Usage();
  if (lists.empty()) lists.push_back(kDefaultList);
  std::vector<std::string> words;
  TCounts counts;
  for (const std::string& list : lists) {
    if (!ReadList(list, words, counts)) return 1;
  }
  lexikulo::TWriterStats stats;
  std::vector<std::uint8_t> bytes;
  try {
    bytes = lexikulo::WriteDictionary(words, &stats);
  } catch (const std::exception& e) {
    std::cerr << "lexikulo-dict: " << e.what() << "\n";
    return 1;
  }
  counts.Kept = stats.Words;
  counts.Dropped = counts.Read - counts.Kept;
  if (!WriteFile(output, bytes)) {
    std::cerr << "lexikulo-dict: cannot write " << output << "\n";
    return 1;
  }
  std::printf("read %zu words, kept %zu, dropped %zu (%zu of them duplicates)\n", counts.Read,
              counts.Kept, counts.Dropped, words.size() - counts.Kept);
  std::printf("%zu nodes (%zu in the unshared tree), %zu shared lists, %zu linked word ends\n",
              stats.Nodes, stats.TreeNodes, stats.SharedLists, stats.LinkedEnds);
  std::printf("links of 4/8/16/32 bits: %zu/%zu/%zu/%zu\n", stats.LinkWidths[0],
              stats.LinkWidths[1], stats.LinkWidths[2], stats.LinkWidths[3]);
  std::printf("%s: %zu bytes\n", output.c_str(), bytes.size());
  return 0;
}

// The game's reader takes DOS paths; the host path is mapped onto one.
// A file the game would refuse is refused here too.
bool Open(const std::string& path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  auto dos_path = ec ? std::nullopt : dos::FromHostPath(absolute.string());
  auto file = dos_path ? lexikulo::TBitFile::Init(*dos_path, 0, true) : nullptr;
  if (!file) {
    std::cerr << "lexikulo-dict: cannot read " << path << "\n";
    return false;
  }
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
    if (out.size() > (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
    return true;
  });
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (!whole) std::cerr << "lexikulo-dict: damaged file, the listing stopped\n";
  return std::fflush(stdout) == 0 && whole ? 0 : 1;
}

int Lookup(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  if (!Open(args[0])) return 1;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::printf("%s %d\n", args[i].c_str(), lexikulo::IsWord(cp437::FromUtf8(args[i])) ? 1 : 0);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "build") return Build(args);
  if (command == "list") return List(args);
  if (command == "lookup") return Lookup(args);
  return Usage();
}

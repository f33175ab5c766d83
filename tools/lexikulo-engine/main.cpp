// lexikulo-engine: the game's computer player on the command line, with no
// screen, no sound and no waits.
//
//   lexikulo-engine move STATE.dat [--complexity C] [--depth D] [--seed S] [--out OUT.dat]
//       One computer move for the player whose turn it is in the 26514-byte
//       game image, with lexikulo.bit and lexikulo.neu of the current
//       directory. Prints "move SCORE WORD[,WORD...] X,Y,L[ X,Y,L...]",
//       "exchange SLOT" or "pass". --out writes the game after the turn
//       (the next player to move); --seed fixes the generator that refills
//       and exchanges draw from.
//   lexikulo-engine selfplay --games N [--complexity C] [--depth D] [--seed S] [--moves]
//       N games of two computer players (game i from seed S + i - 1); a
//       line per game, with --moves a line per turn, and a summary of the
//       points and milliseconds per move.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "game/core/random.h"
#include "game/core/state.h"
#include "game/dictionary/dictionary.h"
#include "platform/cmdline/cmdline.h"
#include "platform/dos/dos.h"
#include "tools/lexikulo-engine/engine.h"

namespace {

using lexikulo::engine::TLevel;

constexpr cmdline::TProgramHelp kHelp = {
    "lexikulo-engine",
    "usage: lexikulo-engine move STATE.dat [--complexity C] [--depth D] [--seed S]"
    " [--out OUT.dat]\n"
    "       lexikulo-engine selfplay --games N [--complexity C] [--depth D]"
    " [--seed S] [--moves]\n",
    "The game's computer player with no screen, with lexikulo.bit and lexikulo.neu\n"
    "of the current directory.\n"
    "\n"
    "  move            one move for the player to move in the saved game STATE.dat\n"
    "  selfplay        N games of two computer players, game i from seed S + i - 1\n"
    "  --complexity C  the player's complexity, 0 to 15 (default 5)\n"
    "  --depth D       the search depth, 1 to 200 (default 100)\n"
    "  --seed S        the seed of the tile draw, 0 to 4294967295 (default: the clock)\n"
    "  --games N       the number of games, 1 to 1000000\n"
    "  --out OUT.dat   writes the game after the move\n"
    "  --moves         a line for every move of selfplay\n"
    "\n"
    "See lexikulo-engine(6).\n"};

int Usage() {
  return cmdline::UsageError(kHelp);
}

struct TOptions {
  TLevel Level;
  std::optional<std::uint32_t> Seed;
  std::string Out;
  int Games = 0;
  bool Moves = false;
  std::vector<std::string> Files;
};

// False (after a message) for an unknown option or a value out of range.
bool ParseOptions(int argc, char** argv, TOptions& options) {
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // The option's number, or false after a message that names its range.
    auto number = [&](std::int64_t min, std::int64_t max, auto& target) {
      const std::string text = i + 1 < argc ? argv[++i] : "";
      const auto v = cmdline::Number(text, min, max);
      if (v) {
        target = static_cast<std::remove_reference_t<decltype(target)>>(*v);
      } else {
        std::cerr << "lexikulo-engine: " << cmdline::RangeError(arg, text, min, max) << "\n";
      }
      return v.has_value();
    };
    if (arg == "--complexity") {
      if (!number(0, 15, options.Level.Complexity)) return false;
    } else if (arg == "--depth") {
      if (!number(1, 200, options.Level.SearchDepth)) return false;
    } else if (arg == "--seed") {
      if (!number(0, 0xFFFFFFFF, options.Seed)) return false;
    } else if (arg == "--games") {
      if (!number(1, 1000000, options.Games)) return false;
    } else if (arg == "--out" && i + 1 < argc) {
      options.Out = argv[++i];
    } else if (arg == "--moves") {
      options.Moves = true;
    } else if (!arg.starts_with("--")) {
      options.Files.push_back(arg);
    } else {
      std::cerr << "lexikulo-engine: bad option " << arg << "\n";
      return false;
    }
  }
  return true;
}

// The game's opening, with its check of the file.
bool OpenDictionary() {
  switch (lexikulo::OpenDictionary()) {
    case lexikulo::TDictionaryOpen::kOpened:
      return true;
    case lexikulo::TDictionaryOpen::kMissing:
      std::cerr << "lexikulo-engine: cannot read lexikulo.bit in the current directory\n";
      return false;
    case lexikulo::TDictionaryOpen::kDamaged:
      break;
  }
  std::cerr << "lexikulo-engine: lexikulo.bit in the current directory is damaged\n";
  return false;
}

int Move(const TOptions& options) {
  if (options.Files.size() != 1 || options.Games != 0 || options.Moves) return Usage();
  std::string error;
  auto state = lexikulo::engine::LoadImage(options.Files[0], error);
  if (!state) {
    std::cerr << "lexikulo-engine: " << error << "\n";
    return 1;
  }
  lexikulo::engine::ResetEngine();
  if (!OpenDictionary()) return 1;
  lexikulo::Game = *state;
  lexikulo::RandSeed = options.Seed.value_or(lexikulo::engine::SeedFromClock());
  lexikulo::engine::PrepareLoadedGame(options.Level);
  const lexikulo::TGameState before = lexikulo::Game;
  lexikulo::engine::PlayComputerTurn();
  std::cout << lexikulo::engine::DescribeTurn(before) << "\n";
  if (!options.Out.empty() && !lexikulo::engine::SaveImage(options.Out, lexikulo::Game)) {
    std::cerr << "lexikulo-engine: cannot write " << options.Out << "\n";
    return 1;
  }
  return 0;
}

// The value below which `share` of the sorted values lie (nearest rank).
double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

int SelfPlay(const TOptions& options) {
  if (options.Games < 1 || !options.Files.empty() || !options.Out.empty()) return Usage();
  if (!OpenDictionary()) return 1;
  const std::uint32_t seed = options.Seed.value_or(lexikulo::engine::SeedFromClock());
  std::vector<double> ms;
  long points = 0;
  for (int g = 1; g <= options.Games; ++g) {
    const std::uint32_t gameSeed = seed + static_cast<std::uint32_t>(g - 1);
    const auto result = lexikulo::engine::PlaySelfGame(
        gameSeed, options.Level,
        [&](const lexikulo::TGameState&, const std::string& line, double took) {
          ms.push_back(took);
          if (options.Moves) std::cout << "  " << line << "\n";
        });
    points += result.Score1 + result.Score2;
    std::cout << "game " << g << " seed " << gameSeed << " scores " << result.Score1 << ' '
              << result.Score2 << " moves " << result.Turns
              << (result.Finished ? "" : " unfinished") << "\n";
  }
  char summary[160];
  std::snprintf(summary, sizeof summary,
                "moves %zu, points per move %.2f, milliseconds per move: median %.2f, 95th "
                "percentile %.2f",
                ms.size(), ms.empty() ? 0.0 : static_cast<double>(points) / ms.size(),
                Percentile(ms, 0.5), Percentile(ms, 0.95));
  std::cout << summary << "\n";
  return 0;
}

int Run(int argc, char** argv) {
  if (argc < 2) return Usage();
  TOptions options;
  if (!ParseOptions(argc, argv, options)) return Usage();
  const std::string command = argv[1];
  if (command == "move") return Move(options);
  if (command == "selfplay") return SelfPlay(options);
  return Usage();
}

}  // namespace

// The game's code ends the program through the DOS layer (an I/O error
// reports "Runtime error N" and exits with N).
int main(int argc, char** argv) {
  if (auto done = cmdline::AnswerHelpOrVersion(argc, argv, kHelp)) return *done;
  return dos::RunMain([&] { return Run(argc, argv); });
}

// Writes the compressor's fixed test inputs and our compressed streams of
// them, so that crosscheck.sh can have a second decoder expand each one, and
// expands single streams with our decoder. A developer tool; nothing in the
// programs uses it.
//
//   dcl-streams write DIR     writes DIR/<sample>.in and DIR/<sample>.<setting>.dcl
//                             and prints "<sha256> <sample> <setting>" for each stream
//   dcl-streams explode       expands standard input to standard output; the exit
//                             status is explode's result
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/cmdline/cmdline.h"
#include "platform/dcl/dcl.h"
#include "tools/dcl-samples/samples.h"
#include "tools/dcl-samples/sha256.h"

namespace {

constexpr cmdline::TProgramHelp kHelp = {
    "dcl-streams",
    "usage: dcl-streams write DIR\n"
    "       dcl-streams explode <IN >OUT\n",
    "  write     writes the compressor's fixed inputs and our streams of them into\n"
    "            DIR and prints \"SHA256 SAMPLE SETTING\" for each stream\n"
    "  explode   expands standard input to standard output; the exit status is\n"
    "            the decoder's result\n"};

bool Save(const std::filesystem::path& file, const dclsamples::Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int WriteStreams(const std::filesystem::path& dir) {
  for (const auto& sample : dclsamples::VerifiedSamples()) {
    const auto input = sample.make();
    if (!Save(dir / (sample.name + ".in"), input)) return 1;
    for (const auto& setting : sample.settings) {
      int result = 0;
      auto stream = dclsamples::Implode(input, setting.mode, setting.dictionary_size, &result);
      if (result != dcl::kOk || !Save(dir / (sample.name + "." + setting.name + ".dcl"), stream)) {
        return 1;
      }
      std::printf("%s %s %s\n", dclsamples::Sha256Hex(stream).c_str(), sample.name.c_str(),
                  setting.name.c_str());
    }
  }
  return 0;
}

int ExplodeStdin() {
  std::vector<unsigned char> work(dcl::kExplodeWorkSize);
  return dcl::explode(
      [](unsigned char* buf, std::size_t size) { return std::fread(buf, 1, size, stdin); },
      [](const unsigned char* buf, std::size_t size) {
        return std::fwrite(buf, 1, size, stdout) == size;
      },
      work.data(), work.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (auto done = cmdline::AnswerHelpOrVersion(argc, argv, kHelp)) return *done;
  if (argc == 3 && std::strcmp(argv[1], "write") == 0) return WriteStreams(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "explode") == 0) return ExplodeStdin();
  return cmdline::UsageError(kHelp);
}

// Tests of the compressor: round trips of the fixed inputs (text, binary,
// random, empty, 1 byte, 4 KB - 1 to 4 KB + 1, 3 MB) through our decoder and
// libdynamite, the digests of the streams that node-pkware was seen to
// expand (tools/dcl-crosscheck redoes that check), node-pkware itself
// (installed by scripts/bootstrap test), sizes against node-pkware's, and
// the callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/dcl/dcl.h"
#include "tests/dcl/cross_decoders.h"
#include "tests/support/test_support.h"
#include "tools/dcl-samples/samples.h"
#include "tools/dcl-samples/sha256.h"

namespace {

using dclsamples::Bytes;

Bytes Fixture(const std::string& name) {
  return testsupport::ReadBytes(testsupport::SourceDir() / "tests/dcl/data" / name);
}

// "sample setting" -> digest, from the file crosscheck.sh writes.
std::map<std::string, std::string> VerifiedDigests() {
  // Blank lines, lines that start with '#' and lines with fewer than three fields are skipped.
  // Fields are split at whitespace, so a sample or setting name with a space in it would never be
  // found again. Of two lines with the same sample and setting, the later one wins.
  std::map<std::string, std::string> digests;
  std::istringstream lines(
      testsupport::ReadText(testsupport::SourceDir() / "tests/dcl/data/verified-streams.txt"));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string digest, sample, setting;
    if (line.empty() || line[0] == '#' || !(fields >> digest >> sample >> setting)) continue;
    digests[sample + " " + setting] = digest;
  }
  return digests;
}

// ---- The fixed inputs, one test per input and setting ----

struct StreamCase {
  // Both are indices, the first into VerifiedSamples() and the second into that sample's settings.
  // They hold only while that list gives the same order on each call, since the case list, SetUp
  // and the test names each fetch it anew.
  std::size_t sample;
  std::size_t setting;
};
// GoogleTest finds this by its name and parameter type, and prints it where a failure would
// otherwise show the raw bytes of the case.
void PrintTo(const StreamCase& c, std::ostream* os) {
  *os << "sample " << c.sample << ", setting " << c.setting;
}

// This runs while the tests are being registered, so it only counts settings and leaves the call
// of make() to SetUp.
std::vector<StreamCase> AllStreamCases() {
  std::vector<StreamCase> cases;
  const auto samples = dclsamples::VerifiedSamples();
  for (std::size_t i = 0; i < samples.size(); ++i) {
    for (std::size_t j = 0; j < samples[i].settings.size(); ++j) cases.push_back({i, j});
  }
  return cases;
}

class DclVerifiedStream : public ::testing::TestWithParam<StreamCase> {
 protected:
  // The stream is made here, once for each case. A fatal failure in SetUp keeps the test body from
  // running, so the body can take stream_ as a finished stream.
  void SetUp() override {
    const auto sample = dclsamples::VerifiedSamples()[GetParam().sample];
    name_ = sample.name;
    setting_ = sample.settings[GetParam().setting];
    input_ = sample.make();
    int result = -1;
    stream_ = dclsamples::Implode(input_, setting_.mode, setting_.dictionary_size, &result);
    ASSERT_EQ(result, dcl::kOk);
  }

  std::string name_;
  dclsamples::Setting setting_;
  Bytes input_;
  Bytes stream_;
};

TEST_P(DclVerifiedStream, IsTheStreamNodePkwareExpandedAndRoundTrips) {
  const auto digests = VerifiedDigests();
  auto it = digests.find(name_ + " " + setting_.name);
  ASSERT_NE(it, digests.end()) << "no verified digest; run tools/dcl-crosscheck/crosscheck.sh";
  // A mismatch does not end the test: the round trip below still runs, and so tells a stream that
  // is merely different from one that no longer decodes.
  EXPECT_EQ(dclsamples::Sha256Hex(stream_), it->second)
      << "the compressor's output changed; check it with tools/dcl-crosscheck/crosscheck.sh";

  int result = -1;
  EXPECT_TRUE(dclsamples::Explode(stream_, &result) == input_);
  EXPECT_EQ(result, dcl::kOk);
  // Only streams with binary literals go through the second decoder. Those with ASCII literals
  // rest on the digest and on our own decoder.
  if (setting_.mode == dcl::LiteralMode::kBinary) {
    EXPECT_TRUE(dclsamples::DynamiteExplode(stream_, input_.size()) == input_);
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, DclVerifiedStream, ::testing::ValuesIn(AllStreamCases()),
                         [](const auto& param_info) {
                           const auto sample =
                               dclsamples::VerifiedSamples()[param_info.param.sample];
                           std::string name =
                               sample.name + "_" + sample.settings[param_info.param.setting].name;
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // and each name once. Two samples or settings that differ just in '-'
                           // against '_' would therefore clash.
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// node-pkware expands every one of those streams to its input: the check
// that crosscheck.sh made when it recorded the digests, made again.
TEST(DclImplode, NodePkwareExpandsEveryVerifiedStream) {
  const auto explode = dclsamples::NodePkwareExplode();
  if (explode.empty()) {
    GTEST_SKIP() << "node-pkware not found in " << dclsamples::NodePkwareDir()
                 << ": 'scripts/bootstrap test' installs it there";
  }
  const auto dir = testsupport::ScratchDir();
  for (const auto& sample : dclsamples::VerifiedSamples()) {
    const Bytes input = sample.make();
    for (const auto& setting : sample.settings) {
      SCOPED_TRACE(sample.name + " " + setting.name);
      testsupport::WriteBytes(dir / "stream.dcl",
                              dclsamples::Implode(input, setting.mode, setting.dictionary_size));
      // The stream is given by its bare name, so the command must run with `dir` as its working
      // directory. A failure ends the test because `out` could still hold what the previous stream
      // expanded to.
      ASSERT_EQ(testsupport::RunCommand("'" + explode.string() +
                                        "' stream.dcl --output=" + (dir / "out").string()),
                0);
      EXPECT_TRUE(testsupport::ReadBytes(dir / "out") == input);
    }
  }
}

// ---- Sizes and callbacks ----

TEST(DclImplode, IsNoLargerThanNodePkware) {
  for (const char* input : {"text", "binary"}) {
    // The first letter picks the extension: "text" reads text.txt and "binary" reads binary.bin. A
    // further input that starts with 't' would get .txt as well.
    const Bytes original = Fixture(std::string(input) + (input[0] == 't' ? ".txt" : ".bin"));
    for (const auto& setting : dclsamples::AllSettings()) {
      const std::string theirs = std::string("node-pkware/") + input + "-" + setting.name + ".dcl";
      Bytes ours = dclsamples::Implode(original, setting.mode, setting.dictionary_size);
      EXPECT_LE(ours.size(), Fixture(theirs).size()) << theirs;
    }
  }
}

TEST(DclImplode, OutputDoesNotDependOnHowTheInputArrives) {
  const Bytes input = dclsamples::Text(70000, 5);
  const Bytes whole = dclsamples::Implode(input, dcl::LiteralMode::kAscii, 2048);
  for (std::size_t piece : {1, 7, 4096}) {
    std::size_t next = 0;
    Bytes out;
    int result = dcl::implode(
        [&](unsigned char* buf, std::size_t size) {
          // The smallest of the room offered, the piece and what is left. With pieces of 4096 and
          // enough room, 70000 bytes arrive as 17 full reads and one of 368; after that n is 0,
          // which tells the compressor that the input has ended.
          std::size_t n = std::min({size, piece, input.size() - next});
          std::memcpy(buf, input.data() + next, n);
          next += n;
          return n;
        },
        [&](const unsigned char* buf, std::size_t size) {
          out.insert(out.end(), buf, buf + size);
          return true;
        },
        dcl::LiteralMode::kAscii, 2048);
    EXPECT_EQ(result, dcl::kOk);
    EXPECT_TRUE(out == whole) << "pieces of " << piece;
  }
}

TEST(DclImplode, RejectsBadSettingsBeforeWritingAnything) {
  struct Case {
    int mode;
    std::size_t dictionary_size;
    int result;
  };
  // Each row has one bad value beside a good one, so the expected code can come from one check
  // only. The sizes are zero, below the smallest, between two valid ones and above the largest.
  const Case cases[] = {
      {2, 4096, dcl::kBadLiteralMode},    {-1, 1024, dcl::kBadLiteralMode},
      {0, 0, dcl::kBadDictionarySize},    {0, 512, dcl::kBadDictionarySize},
      {1, 1000, dcl::kBadDictionarySize}, {1, 8192, dcl::kBadDictionarySize},
  };
  for (const auto& c : cases) {
    bool wrote = false;
    // The reader reports an empty input. Even that has a header to write, so `wrote` would show a
    // check that came after the header. The writer returns true, so a write could not hide behind
    // kWriteFailed.
    int result = dcl::implode([](unsigned char*, std::size_t) { return std::size_t{0}; },
                              [&](const unsigned char*, std::size_t) { return wrote = true; },
                              static_cast<dcl::LiteralMode>(c.mode), c.dictionary_size);
    EXPECT_EQ(result, c.result) << c.mode << " " << c.dictionary_size;
    EXPECT_FALSE(wrote);
  }
}

TEST(DclImplode, ReportsAWriteThatFailsAndStopsWriting) {
  // Random bytes hardly compress, so plenty of output is still to come when the first write is
  // refused. The count of 1 then shows that the refused write is neither tried again nor followed
  // by a final flush.
  const Bytes input = dclsamples::Random(300000, 6);
  std::size_t next = 0;
  int writes = 0;
  int result = dcl::implode(
      [&](unsigned char* buf, std::size_t size) {
        std::size_t n = std::min(size, input.size() - next);
        std::memcpy(buf, input.data() + next, n);
        next += n;
        return n;
      },
      [&](const unsigned char*, std::size_t) {
        ++writes;
        return false;
      },
      dcl::LiteralMode::kBinary, 4096);
  EXPECT_EQ(result, dcl::kWriteFailed);
  EXPECT_EQ(writes, 1);
}

// A kept compressor starts each stream with tables that hold the positions
// of the streams before it: the same text again (whose old entries hash
// alike), other data in every setting, and streams cut off by a failed write
// or by a reader that throws must not change what it makes.
TEST(DclImplode, AKeptCompressorMakesTheStreamsOfAFreshOne) {
  const auto settings = dclsamples::AllSettings();
  const Bytes text = dclsamples::Text(90000, 7);
  // The positions matter, because the loop cuts a stream off just before inputs 2 and 4. The start
  // of the same text thus follows a reader that threw, and the empty input follows a refused
  // write. An entry put in front would shift both.
  const Bytes inputs[] = {text,
                          text,
                          Bytes(text.begin(), text.begin() + 5000),
                          dclsamples::Binary(10000, 3),
                          {},
                          dclsamples::Random(3000, 8),
                          Bytes(600, 'a')};
  dcl::Imploder kept;
  // Reads `text`, and throws once the first block (64 KB and more) is in.
  const auto cut_off = [&, next = std::size_t{0}](unsigned char* buf, std::size_t size) mutable {
    if (next >= 60000) throw std::runtime_error("read error");
    const std::size_t n = std::min<std::size_t>(size, 40000);
    std::memcpy(buf, text.data() + next, n);
    next += n;
    return n;
  };
  const auto accept = [](const unsigned char*, std::size_t) { return true; };
  const auto refuse = [](const unsigned char*, std::size_t) { return false; };
  for (std::size_t i = 0; i < std::size(inputs); ++i) {
    // Neighbouring inputs take neighbouring settings, so the second pass over the same text also
    // meets tables that were filled under the setting before.
    const auto& setting = settings[i % settings.size()];
    Bytes fresh, again;
    // The exception has to come out of Implode to the caller, and `kept` is used again straight
    // after it without any reset.
    if (i == 2) {
      EXPECT_THROW(kept.Implode(cut_off, accept, setting.mode, setting.dictionary_size),
                   std::runtime_error);
    }
    if (i == 4) {
      EXPECT_EQ(kept.Implode(cut_off, refuse, setting.mode, setting.dictionary_size),
                dcl::kWriteFailed);
    }
    // The free function gives the reference stream. Both calls must succeed before the bytes are
    // compared, or two streams broken off alike could pass as equal.
    ASSERT_EQ(dcl::implode(inputs[i], fresh, setting.mode, setting.dictionary_size), dcl::kOk);
    ASSERT_EQ(kept.Implode(inputs[i], again, setting.mode, setting.dictionary_size), dcl::kOk);
    EXPECT_TRUE(again == fresh) << "stream " << i << ", " << setting.name;
  }
}

}  // namespace

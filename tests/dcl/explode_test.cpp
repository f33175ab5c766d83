// Tests of the decoder: streams that another compressor (node-pkware) wrote
// in both literal modes with all dictionary sizes, hand-built streams at the
// edges of the format, bad headers, truncated and damaged input, and the
// callbacks and work area as the installer uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "platform/dcl/dcl.h"
#include "tests/dcl/cross_decoders.h"
#include "tests/dcl/stream_writer.h"
#include "tests/support/test_support.h"
#include "tools/dcl-samples/samples.h"

namespace {

using dclsamples::Bytes;
using dclsamples::StreamWriter;

// `out` holds what the writer accepted, also when `result` is an error.
struct Outcome {
  int result;
  Bytes out;
};

// Runs explode on `stream`, read in pieces of at most `piece` bytes into a
// work area of exactly `work_size` bytes (so that the sanitizers see any
// overrun). The writer fails from its `fail_at`-th call on.
Outcome Explode(const Bytes& stream, std::size_t piece = std::numeric_limits<std::size_t>::max(),
                std::size_t work_size = dcl::kExplodeWorkSize,
                std::size_t fail_at = std::numeric_limits<std::size_t>::max()) {
  std::size_t next = 0;
  std::size_t writes = 0;
  Outcome outcome{0, {}};
  Bytes work(work_size);
  outcome.result = dcl::explode(
      [&](unsigned char* buf, std::size_t size) {
        std::size_t n = std::min({size, piece, stream.size() - next});
        if (n > 0) std::memcpy(buf, stream.data() + next, n);
        next += n;
        return n;
      },
      [&](const unsigned char* buf, std::size_t size) {
        EXPECT_GT(size, 0u);
        // The count keeps rising, so calls after the first refused one fail too, and refused bytes
        // never reach `out`: with `fail_at` 2 the first stretch is kept and the second dropped.
        if (++writes >= fail_at) return false;
        outcome.out.insert(outcome.out.end(), buf, buf + size);
        return true;
      },
      work.data(), work.size());
  return outcome;
}

Bytes Fixture(const std::string& name) {
  return testsupport::ReadBytes(testsupport::SourceDir() / "tests/dcl/data" / name);
}

// ---- Streams from node-pkware ----

class DclNodePkwareStream : public ::testing::TestWithParam<std::string> {};

TEST_P(DclNodePkwareStream, ExpandsToTheOriginalInAnyReadPieces) {
  const std::string& name = GetParam();
  const Bytes original = Fixture(name.starts_with("text") ? "text.txt" : "binary.bin");
  const Bytes stream = Fixture("node-pkware/" + name + ".dcl");
  // Pieces of 1 and 5 bytes make the decoder refill in the middle of codes, while the last size
  // leaves the limit to the room it offers.
  for (std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{1} << 20}) {
    Outcome outcome = Explode(stream, piece);
    ASSERT_EQ(outcome.result, dcl::kOk) << "pieces of " << piece;
    EXPECT_TRUE(outcome.out == original) << "pieces of " << piece;
  }
  // The literal mode is the middle part of the name, so the dashes matter: "text-binary-1024"
  // matches, "binary-ascii-1024" does not. The original's size as limit turns surplus output into
  // an error.
  if (name.find("-binary-") != std::string::npos) {
    EXPECT_TRUE(dclsamples::DynamiteExplode(stream, original.size()) == original);
  }
}

TEST_P(DclNodePkwareStream, ReportsEveryCutBeforeTheEndCode) {
  const Bytes stream = Fixture("node-pkware/" + GetParam() + ".dcl");
  // Sizes 0 and 1 cut inside the two-byte header and 2 leaves only the header; the rest cut into
  // the coded data.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3},
                           std::size_t{777}, stream.size() / 2, stream.size() - 3}) {
    Bytes cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(Explode(cut).result, dcl::kUnexpectedEnd) << "cut to " << size;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DclNodePkwareStream,
                         ::testing::Values("text-ascii-1024", "text-ascii-2048", "text-ascii-4096",
                                           "text-binary-1024", "text-binary-2048",
                                           "text-binary-4096", "binary-ascii-1024",
                                           "binary-ascii-2048", "binary-ascii-4096",
                                           "binary-binary-1024", "binary-binary-2048",
                                           "binary-binary-4096"),
                         [](const auto& param_info) {
                           // gtest allows no dashes in test names, so text-ascii-1024 becomes
                           // text_ascii_1024.
                           std::string name = param_info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// ---- Hand-built streams ----

TEST(DclExplode, ExpandsTheFormatsWorkedExample) {
  // The six bytes after the header stand for 13 letters. As plain literals of 9 bits these would
  // need 117 bits, far more than 48, so the result depends on copying as well.
  Outcome outcome = Explode({0x00, 0x04, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f});
  ASSERT_EQ(outcome.result, dcl::kOk);
  EXPECT_EQ(std::string(outcome.out.begin(), outcome.out.end()), "AIAIAIAIAIAIA");
}

TEST(DclExplode, CopiesAtTheLimitsOfLengthAndDistance) {
  auto literals = [](StreamWriter w, const Bytes& bytes) {
    for (auto b : bytes) w.Literal(b);
    return w;
  };
  // Builds the expected output from plain bytes: `n` bytes of `from` are added in one go, which
  // matches a copy only while it does not overlap its own output.
  auto append = [](Bytes bytes, const Bytes& from, std::size_t start, std::size_t n) {
    bytes.insert(bytes.end(), from.begin() + static_cast<std::ptrdiff_t>(start),
                 from.begin() + static_cast<std::ptrdiff_t>(start + n));
    return bytes;
  };
  // Longer than the decoder collects before it hands output on, so that the
  // farthest copy reaches back over that point.
  const Bytes text = dclsamples::Text(12000, 9);
  const Bytes head(text.begin(), text.begin() + 300);
  struct Case {
    const char* what;
    Bytes stream;
    Bytes expected;
  };
  // A copy longer than its distance reads bytes it has just written: ab with 7 bytes from 2 back
  // gives ababababa. After the longer texts the source starts at the length so far minus the
  // distance, such as 12000 - 4096 = 7904 or 300 - 256 = 44.
  const Case cases[] = {
      {"longest copy of one byte", StreamWriter(0, 4).Literal('x').Copy(518, 1).End().Bytes(),
       Bytes(519, 'x')},
      {"overlapping copy",
       StreamWriter(1, 5).Literal('a').Literal('b').Copy(7, 2).End().Bytes(),
       {'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a'}},
      {"longest copy from 4K back",
       literals(StreamWriter(0, 6), text).Copy(518, 4096).End().Bytes(),
       append(text, text, text.size() - 4096, 518)},
      {"copy from 1K back", literals(StreamWriter(1, 4), text).Copy(3, 1024).End().Bytes(),
       append(text, text, text.size() - 1024, 3)},
      {"copy from the very first byte",
       literals(StreamWriter(0, 5), head).Copy(20, 300).End().Bytes(), append(head, head, 0, 20)},
      {"length 2 from 256 back", literals(StreamWriter(0, 6), head).Copy(2, 256).End().Bytes(),
       append(head, head, 300 - 256, 2)},
      {"nothing but the end code", StreamWriter(1, 6).End().Bytes(), {}},
  };
  for (const auto& c : cases) {
    Outcome outcome = Explode(c.stream);
    ASSERT_EQ(outcome.result, dcl::kOk) << c.what;
    EXPECT_TRUE(outcome.out == c.expected) << c.what;
  }
}

TEST(DclExplode, ExpandsEveryLiteralCode) {
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  // Literals are stored plainly in mode 0 and by a code of varying length in mode 1, so each mode
  // needs all 256 values.
  for (unsigned mode : {0u, 1u}) {
    StreamWriter w(mode, 6);
    for (auto b : all) w.Literal(b);
    Outcome outcome = Explode(w.End().Bytes());
    ASSERT_EQ(outcome.result, dcl::kOk) << "mode " << mode;
    EXPECT_TRUE(outcome.out == all) << "mode " << mode;
  }
}

TEST(DclExplode, RejectsDistancesBeforeTheStart) {
  // Each copy reaches one byte too far: 1 back with no output, 2 back after one byte, 3 back after
  // two. The decoder must refuse these rather than hand on what the work area held before.
  const Bytes cases[] = {
      StreamWriter(0, 4).Copy(2, 1).End().Bytes(),
      StreamWriter(0, 4).Literal('a').Copy(3, 2).End().Bytes(),
      StreamWriter(1, 6).Literal('a').Literal('b').Copy(2, 3).End().Bytes(),
  };
  for (const auto& stream : cases) EXPECT_EQ(Explode(stream).result, dcl::kBadData);
}

TEST(DclExplode, IgnoresBytesAfterTheEndCode) {
  // Header, eight plain literals and the end code fill exactly 13 bytes.
  const std::string word = "Lexikulo";
  StreamWriter w(0, 4);
  for (char ch : word) w.Literal(static_cast<std::uint8_t>(ch));
  Bytes stream = w.End().Bytes();
  // The header takes 16 bits, the literals 8 x 9 and the end code 16, together 104. With no
  // padding bits left, the added bytes begin right after the end code.
  ASSERT_EQ(stream.size(), 13u);
  stream.insert(stream.end(), {0x00, 0xFF, 0x13});
  Outcome outcome = Explode(stream, 1);
  ASSERT_EQ(outcome.result, dcl::kOk);
  EXPECT_EQ(std::string(outcome.out.begin(), outcome.out.end()), word);
}

TEST(DclExplode, ReportsEveryTruncationOfASmallStream) {
  for (unsigned mode : {0u, 1u}) {
    const Bytes stream =
        StreamWriter(mode, 5).Literal('L').Literal('e').Copy(4, 2).Literal('x').End().Bytes();
    // The whole stream must pass first, or the errors below would prove nothing about the cuts.
    // Even with just the last byte gone the end code is incomplete.
    ASSERT_EQ(Explode(stream).result, dcl::kOk);
    for (std::size_t size = 0; size < stream.size(); ++size) {
      Bytes cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(size));
      EXPECT_EQ(Explode(cut).result, dcl::kUnexpectedEnd) << "mode " << mode << ", " << size;
    }
  }
}

TEST(DclExplode, ChecksTheHeader) {
  struct Case {
    Bytes stream;
    int result;
  };
  // A lone 0x07 is refused for its literal mode, so the first byte is judged without waiting for
  // the second; a lone 0x00 is valid so far and just ends early. Sizes 3 and 7 lie right beside
  // the accepted range of 4 to 6.
  const Case cases[] = {
      {{}, dcl::kUnexpectedEnd},
      {{0x00}, dcl::kUnexpectedEnd},
      {{0x02, 0x04}, dcl::kBadLiteralMode},
      {{0xFF, 0x06}, dcl::kBadLiteralMode},
      {{0x07}, dcl::kBadLiteralMode},
      {{0x00, 0x03}, dcl::kBadDictionarySize},
      {{0x01, 0x07}, dcl::kBadDictionarySize},
      {{0x00, 0x00}, dcl::kBadDictionarySize},
      {{0x01, 0x06}, dcl::kUnexpectedEnd},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Explode(c.stream).result, c.result) << ::testing::PrintToString(c.stream);
  }
}

// ---- Callbacks and work area ----

TEST(DclExplode, ReportsAWriteThatFails) {
  const Bytes original = Fixture("text.txt");
  const Bytes stream = Fixture("node-pkware/text-ascii-4096.dcl");
  // The output is handed on in a few stretches; fail the first and a later one.
  for (std::size_t fail_at : {1, 2}) {
    Outcome outcome = Explode(stream, 4096, dcl::kExplodeWorkSize, fail_at);
    EXPECT_EQ(outcome.result, dcl::kWriteFailed) << fail_at;
    // With `fail_at` 1 nothing was accepted and the comparison is empty; with 2 the first stretch
    // must match the start of the original.
    EXPECT_TRUE(std::equal(outcome.out.begin(), outcome.out.end(), original.begin()));
  }
}

TEST(DclExplode, NeedsAWorkAreaOfFullSize) {
  const Bytes stream = StreamWriter(0, 4).Literal('a').End().Bytes();
  EXPECT_EQ(Explode(stream, 64, dcl::kExplodeWorkSize - 1).result, dcl::kBadWorkArea);
  // The number is written out so that a kExplodeWorkSize grown beyond it fails here.
  EXPECT_EQ(Explode(stream, 64, 35256).result, dcl::kOk);
  // The reader gives no input, so kBadWorkArea rather than kUnexpectedEnd shows that the null
  // pointer is caught before the missing input counts.
  EXPECT_EQ(dcl::explode([](unsigned char*, std::size_t) { return std::size_t{0}; },
                         [](const unsigned char*, std::size_t) { return true; }, nullptr),
            dcl::kBadWorkArea);
}

}  // namespace

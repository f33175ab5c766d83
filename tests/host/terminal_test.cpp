// Text mode on the terminal: the bytes a terminal sends turned into BIOS
// keystrokes, and the console's code page 437 output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/console/console.h"
#include "platform/cp437/cp437.h"
#include "platform/host/machine.h"
#include "platform/host/terminal.h"
#include "tests/support/test_support.h"

namespace host::internal {
namespace {

std::vector<std::uint16_t> Decode(std::vector<std::string> chunks, bool expire = false) {
  TKeyDecoder decoder;
  std::vector<std::uint16_t> keys;
  for (const std::string& chunk : chunks) decoder.Feed(chunk, keys);
  if (expire) decoder.Expire(keys);
  return keys;
}

TEST(KeyDecoderTest, BytesBecomeKeystrokes) {
  constexpr std::uint16_t kUp = ExtendedKey(scan::kUp), kRight = ExtendedKey(scan::kRight);
  struct Case {
    std::vector<std::string> chunks;
    std::vector<std::uint16_t> keys;
  } cases[] = {
      {{"aZ 1"}, {'a', 'Z', ' ', '1'}},
      {{"\x1b[A\x1b[C"}, {kUp, kRight}},
      {{"\x1bOA"}, {kUp}},
      {{"\x1b[1;5C"}, {kRight}},  // with a modifier
      {{"\x1b[", "A"}, {kUp}},    // a sequence split between reads
      {{"\x1bOP", "\x1b[15~", "\x1b[21~"}, {ExtendedKey(59), ExtendedKey(63), ExtendedKey(68)}},
      {{"\x1b[3~\x1b[5~\x1b[H\x1b[4~"},
       {ExtendedKey(scan::kDelete), ExtendedKey(scan::kPageUp), ExtendedKey(scan::kHome),
        ExtendedKey(scan::kEnd)}},
      {{"\xc3\xa4\xc3", "\x9f"}, {132, 225}},  // ä and a ß split between reads
      {{"\xe2\x82\xac!"}, {'!'}},              // € has no place in code page 437
      {{"\x80\xff\xc3!"}, {'!'}},              // stray and broken bytes are no keys
      {{"\r\n\n\r"}, {13, 13, 13}},            // CR LF is one line end
      {{"\x7f\x08\t\x03"}, {8, 8, 9, 3}},
      {{"\x1b[99999999999999999999999A!"}, {'!'}},  // too long for any key
      {{"\x1b[9;\x01x"}, {'x'}},                    // a broken sequence is dropped
      {{"\x1b[Z"}, {}},                             // a sequence of no key
      {{"\x1b\x1b[A"}, {27, kUp}},
      {{"\x1bx"}, {27, 'x'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.chunks), c.keys) << testing::PrintToString(c.chunks);
  }
}

TEST(KeyDecoderTest, ALoneEscapeIsTheEscKeyOnceNoMoreBytesCome) {
  EXPECT_EQ(Decode({"\x1b"}), (std::vector<std::uint16_t>{}));
  EXPECT_EQ(Decode({"\x1b"}, true), (std::vector<std::uint16_t>{27}));
  EXPECT_EQ(Decode({"\x1b["}, true), (std::vector<std::uint16_t>{27, '['}));
  EXPECT_EQ(Decode({"\xc3"}, true), (std::vector<std::uint16_t>{}));
}

// Runs `write` with stdout going to a file and returns what it wrote.
std::string Captured(const std::function<void()>& write) {
  std::fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  std::FILE* file = std::fopen("stdout.txt", "w");
  dup2(fileno(file), STDOUT_FILENO);
  write();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::fclose(file);
  return testsupport::ReadText("stdout.txt");
}

TEST(ConsoleTest, WritesUtf8AndShowsControlBytesAsGlyphs) {
  std::string out = Captured([] {
    console::Write("Spielen j/n"_cp437);
    console::WriteLn(" äöüß"_cp437);
    console::WriteLn(std::string("\x1b[2J\x01\tA\r\x07", 9));
    console::ClrScr();  // not a terminal: nothing
  });
  EXPECT_EQ(out,
            "Spielen j/n \xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f\n"
            "\xe2\x86\x90[2J\xe2\x98\xba\tA\r\x07\n");
}

}  // namespace
}  // namespace host::internal

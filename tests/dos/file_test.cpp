// TFile: block transfer, positions, the text reader and appending.
#include <sys/stat.h>

#include "tests/dos/dos_fixture.h"

namespace dostest {
namespace {

using DosFile = DosTest;

std::vector<std::string> ReadLines(const std::string& name, std::size_t max = 255) {
  dos::TFile file;
  EXPECT_EQ(file.Open(name, dos::OpenMode::kRead), dos::kOk);
  std::vector<std::string> lines;
  while (!file.Eof()) {
    std::string line;
    EXPECT_EQ(file.ReadLine(line, max), dos::kOk);
    lines.push_back(line);
  }
  return lines;
}

using Lines = std::vector<std::string>;

TEST_F(DosFile, ReadsTextLines) {
  struct Case {
    std::string content;
    Lines lines;
  } cases[] = {
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"HAUSEN\r\n", {"HAUSEN"}},
      {"x \r\n\r\n\r\ny", {"x ", "", "", "y"}},
      {"x\r\n\x1A"
       "after the end",
       {"x"}},
      {"x\x1Ay", {"x"}},
      {"\x1A", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    Put("t.txt", c.content);
    EXPECT_EQ(ReadLines("t.txt"), c.lines) << c.content;
  }
}

TEST_F(DosFile, LongLinesKeepTheirStartAndLoseTheRest) {
  Put("t.txt", std::string(300, 'a') + "\r\nnext\r\n");
  EXPECT_EQ(ReadLines("t.txt"), (Lines{std::string(255, 'a'), "next"}));
  EXPECT_EQ(ReadLines("t.txt", 3), (Lines{"aaa", "nex"}));
}

// A line end split by the reader's buffer still counts as one line end,
// and an end-of-file mark that a refill brings in ends the text there.
// The buffer holds 64 KiB; a line is searched 256 bytes at a time.
TEST_F(DosFile, LinesAcrossTheReadBuffer) {
  for (std::size_t length : {255u, 256u, 257u, 65535u, 65536u, 65537u, 200000u}) {
    const std::string w(length, 'w');
    const struct {
      std::string content;
      Lines lines;
    } cases[] = {
        {w + "\r\nz", {w, "z"}}, {w + "\x1A" + "after", {w}}, {w + "\r\x1A" + "after", {w}},
        {w + "\n\r", {w, ""}},   {"\r" + w + "\r", {"", w}},
    };
    for (const auto& c : cases) {
      Put("t.txt", c.content);
      EXPECT_EQ(ReadLines("t.txt", 1 << 20), c.lines) << length;
    }
  }
}

TEST_F(DosFile, ReadingPastTheEndGivesEmptyLines) {
  Put("t.txt", "only");
  dos::TFile file;
  ASSERT_EQ(file.Open("t.txt", dos::OpenMode::kRead), dos::kOk);
  std::string line;
  ASSERT_EQ(file.ReadLine(line), dos::kOk);
  EXPECT_EQ(line, "only");
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(file.ReadLine(line), dos::kOk);
  EXPECT_EQ(line, "");
}

TEST_F(DosFile, BlockTransferSeekAndSize) {
  std::string data;
  for (int i = 0; i < 100000; ++i) data += static_cast<char>(i * 7);
  dos::TFile file;
  ASSERT_EQ(file.Create("b.bin"), dos::kOk);
  std::size_t done = 0;
  ASSERT_EQ(file.Write(data.data(), data.size(), done), dos::kOk);
  EXPECT_EQ(done, data.size());
  std::int64_t size = 0;
  ASSERT_EQ(file.Size(size), dos::kOk);
  EXPECT_EQ(size, 100000);

  std::string back(data.size() + 10, '\0');
  ASSERT_EQ(file.Seek(0), dos::kOk);
  ASSERT_EQ(file.Read(back.data(), 5, done), dos::kOk);  // buffered, then a direct large read
  ASSERT_EQ(file.Read(back.data() + 5, back.size() - 5, done), dos::kOk);
  EXPECT_EQ(done, data.size() - 5);  // the end met early is no error
  EXPECT_EQ(back.substr(0, data.size()), data);
  EXPECT_EQ(file.Position(), 100000);

  ASSERT_EQ(file.Seek(99998), dos::kOk);
  char tail[4] = {};
  ASSERT_EQ(file.Read(tail, 4, done), dos::kOk);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(file.Seek(-1), dos::kDiskReadError);

  ASSERT_EQ(file.Seek(10), dos::kOk);
  ASSERT_EQ(file.Truncate(), dos::kOk);
  ASSERT_EQ(file.Size(size), dos::kOk);
  EXPECT_EQ(size, 10);
  EXPECT_EQ(file.Close(), dos::kOk);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Read(tail, 1, done), dos::kFileNotOpen);
}

TEST_F(DosFile, WritesKeepTheReadBufferTrue) {
  Put("t.txt", "one\r\ntwo\r\nsix\r\n");
  dos::TFile file;
  ASSERT_EQ(file.Open("t.txt"), dos::kOk);
  std::string line;
  ASSERT_EQ(file.ReadLine(line), dos::kOk);  // the whole file is in the buffer now
  EXPECT_EQ(file.WriteText("TWO"), dos::kOk);
  ASSERT_EQ(file.Seek(0), dos::kOk);
  for (const char* want : {"one", "TWO", "six"}) {
    ASSERT_EQ(file.ReadLine(line), dos::kOk);
    EXPECT_EQ(line, want);
  }
}

TEST_F(DosFile, AccessModesAreEnforced) {
  Put("t.txt", "x");
  dos::TFile file;
  std::size_t done = 0;
  char byte = 0;
  ASSERT_EQ(file.Open("t.txt", dos::OpenMode::kRead), dos::kOk);
  EXPECT_EQ(file.Write("y", 1, done), dos::kFileNotOpenForOutput);
  EXPECT_EQ(file.Truncate(), dos::kFileNotOpenForOutput);
  ASSERT_EQ(file.Open("t.txt", dos::OpenMode::kWrite), dos::kOk);  // reopening closes first
  EXPECT_EQ(file.Read(&byte, 1, done), dos::kFileNotOpenForInput);
  std::string line;
  EXPECT_EQ(file.ReadLine(line), dos::kFileNotOpenForInput);
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(file.WriteText("y"), dos::kOk);
  file.Close();
  EXPECT_EQ(Get("t.txt"), "y");
}

TEST_F(DosFile, CreateReplacesAndAppendAddsAtTheEnd) {
  Put("w.neu", "old stuff");
  dos::TFile file;
  ASSERT_EQ(file.Create("W.NEU"), dos::kOk);
  EXPECT_EQ(file.WriteLine("HAUS"), dos::kOk);
  file.Close();
  EXPECT_EQ(Get("w.neu"), "HAUS\r\n");

  ASSERT_EQ(file.Append("w.neu"), dos::kOk);
  EXPECT_EQ(file.WriteLine("MAUS"), dos::kOk);
  file.Close();
  EXPECT_EQ(Get("w.neu"), "HAUS\r\nMAUS\r\n");
}

// The first end-of-file mark in the last 128 bytes is overwritten, with what
// lay behind it; one further back is text and stays.
TEST_F(DosFile, AppendOverwritesAnEndOfFileMark) {
  struct Case {
    std::string before, after;
  } cases[] = {
      {"A\r\n\x1A", "A\r\nB\r\n"},
      {"A\r\n\x1A\x1Ajunk", "A\r\nB\r\n"},
      {"\x1A" + std::string(200, 'x'), "\x1A" + std::string(200, 'x') + "B\r\n"},
      {"", "B\r\n"},
  };
  for (const Case& c : cases) {
    Put("c.bat", c.before);
    dos::TFile file;
    ASSERT_EQ(file.Append("c.bat"), dos::kOk);
    EXPECT_EQ(file.WriteLine("B"), dos::kOk);
    file.Close();
    EXPECT_EQ(Get("c.bat"), c.after);
  }
}

// Every way of opening reaches the file that the names' lookup finds: the
// exact names first, also beside a twin in other letters, else the first
// in byte order that differs only in case. Nothing new is made beside it.
TEST_F(DosFile, EveryOpenReachesTheFileTheNamesFind) {
  struct Case {
    const char* path;
    const char* host;
  } cases[] = {
      {"twin\\abc", "twin/abc"},
      {"twin\\ABC", "twin/ABC"},
      {"TWIN\\Abc", "twin/ABC"},
      {"Dir\\Sub\\file.TXT", "Dir/Sub/file.TXT"},
      {"dir\\SUB\\FILE.txt", "Dir/Sub/file.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Put("twin/abc", "lower");
    Put("twin/ABC", "upper");
    Put("Dir/Sub/file.TXT", "deep");
    const std::string before = Get(c.host);
    EXPECT_EQ(ReadLines(c.path), Lines{before});
    dos::TFile file;
    ASSERT_EQ(file.Append(c.path), dos::kOk);
    EXPECT_EQ(file.WriteText("+"), dos::kOk);
    file.Close();
    EXPECT_EQ(Get(c.host), before + "+");
    ASSERT_EQ(dos::WriteWholeFile(c.path, "new", 3), dos::kOk);
    EXPECT_EQ(Get(c.host), "new");
    EXPECT_EQ(testsupport::Listing(root_ / "twin"), (Lines{"ABC", "abc"}));
    EXPECT_EQ(testsupport::Listing(root_ / "Dir" / "Sub"), Lines{"file.TXT"});
  }
}

// A name opened again reaches the file it names now: after a change of
// the current directory, of the current drive or of a drive's mapping.
TEST_F(DosFile, ANameOpenedAgainFollowsEveryChangeOfDirectoryAndDrive) {
  Put("a.txt", "D root");
  Put("sub/a.txt", "D sub");
  Put("e/a.txt", "E root");
  const auto read = [] { return ReadLines("a.txt"); };
  EXPECT_EQ(read(), Lines{"D root"});
  ASSERT_EQ(dos::ChDir("sub"), dos::kOk);
  EXPECT_EQ(read(), Lines{"D sub"});
  dos::SetCurrentDrive(4);
  EXPECT_EQ(read(), Lines{"E root"});
  EXPECT_EQ(ReadLines("D:a.txt"), Lines{"D sub"});
  dos::SetCurrentDrive(3);
  EXPECT_EQ(read(), Lines{"D sub"});
  ASSERT_EQ(dos::ChDir("\\"), dos::kOk);
  EXPECT_EQ(read(), Lines{"D root"});
  dos::MapDrive(3, Host("sub"));
  EXPECT_EQ(read(), Lines{"D sub"});
  EXPECT_EQ(ReadLines("D:\\a.txt"), Lines{"D sub"});
  MapDrives("D=" + Host("e"));
  EXPECT_EQ(ReadLines("D:\\a.txt"), Lines{"E root"});
}

// The read buffer is sized to the file as it was opened; what was added
// since is read all the same.
TEST_F(DosFile, WhatAFileGainsAfterTheOpenIsRead) {
  Put("grows.txt", "A\r\n");
  dos::TFile file;
  ASSERT_EQ(file.Open("grows.txt", dos::OpenMode::kRead), dos::kOk);
  const std::string added = "B\r\n" + std::string(3000, 'C') + "\r\nD";
  Put("grows.txt", "A\r\n" + added);
  Lines lines;
  while (!file.Eof()) {
    std::string line;
    ASSERT_EQ(file.ReadLine(line, 5000), dos::kOk);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (Lines{"A", "B", std::string(3000, 'C'), "D"}));
}

// Where a read found the end it is not read again, but a seek or a write
// there makes the next read look: another writer's lines and our own
// after the end are read.
TEST_F(DosFile, AFoundEndIsLookedAtAgainAfterASeekOrAWrite) {
  Put("grows.txt", "A\r\n");
  dos::TFile file;
  ASSERT_EQ(file.Open("grows.txt", dos::OpenMode::kReadWrite), dos::kOk);
  std::string line;
  ASSERT_EQ(file.ReadLine(line, 10), dos::kOk);
  ASSERT_TRUE(file.Eof());
  Put("grows.txt", "A\r\nB\r\n");
  ASSERT_EQ(file.Seek(file.Position()), dos::kOk);
  ASSERT_EQ(file.ReadLine(line, 10), dos::kOk);
  EXPECT_EQ(line, "B");
  ASSERT_TRUE(file.Eof());
  const std::int64_t end = file.Position();
  ASSERT_EQ(file.WriteText("C\r\n"), dos::kOk);
  ASSERT_EQ(file.Seek(end), dos::kOk);
  ASSERT_EQ(file.ReadLine(line, 10), dos::kOk);
  EXPECT_EQ(line, "C");
  EXPECT_TRUE(file.Eof());
}

// Neither may stall or touch a device: a FIFO without a writer would block
// a plain open for ever.
TEST_F(DosFile, DevicesAreNoFiles) {
  ASSERT_EQ(::mkfifo(Host("pipe").c_str(), 0666), 0);
  dos::TFile file;
  EXPECT_EQ(file.Open("pipe", dos::OpenMode::kRead), dos::kAccessDenied);
  EXPECT_EQ(file.Append("pipe"), dos::kAccessDenied);
  MapDrives("D=/dev");
  EXPECT_EQ(file.Open("D:\\null", dos::OpenMode::kRead), dos::kAccessDenied);
  EXPECT_EQ(file.Create("D:\\null"), dos::kAccessDenied);
}

}  // namespace
}  // namespace dostest

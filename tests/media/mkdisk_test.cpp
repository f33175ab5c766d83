// lexikulo-mkdisk on small fixtures: which file lands on which diskette and
// in which form, the NEEDSPACE it fills in, the room of a diskette, its
// refusals, and how new media replace old ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/dcl/dcl.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::ReadText;
using testsupport::WriteBytes;
using testsupport::WriteText;

// A failing `explode` is recorded with `EXPECT_EQ` and does not stop the test: the caller still
// gets whatever bytes came out and compares them, so one bad file shows up as two failures.
std::vector<std::uint8_t> Explode(const std::vector<std::uint8_t>& packed) {
  std::vector<std::uint8_t> out;
  EXPECT_EQ(dcl::explode(packed, out), dcl::kOk);
  return out;
}

// Strings six short words together, so the result repeats itself and packs well; the tests use it
// where they expect the compressed form with `$` in its name. The seed fixes the bytes for each
// run. The loop overshoots by up to one word and `resize` cuts it back, so the text may end inside
// a word or between CR and LF.
std::vector<std::uint8_t> Text(std::size_t size, unsigned seed) {
  static const char* const kWords[] = {"Wort ", "Spiel ", "Brett ", "Stein ", "legen ", "\r\n"};
  std::mt19937 rng(seed);
  std::string text;
  while (text.size() < size) text += kWords[rng() % std::size(kWords)];
  text.resize(size);
  return {text.begin(), text.end()};
}

// Keeps the low byte of each generator output. Such bytes hold no repeats worth packing, so the
// tests use them where a file must land on the diskette plain and at its full size.
std::vector<std::uint8_t> Random(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}

// Every file below `dir`, as relative paths.
std::set<std::string> Listing(const fs::path& dir) {
  // A set, because the directory iterator promises no order. Directories are left out, so an empty
  // one that stays behind goes unnoticed here. A missing `dir` makes the iterator throw, which
  // gtest reports as a failure.
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), dir).string());
  }
  return names;
}

bool Executable(const fs::path& file) {
  return (fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// The placeholder stands once as a whole value and once inside a sentence, since both must be
// filled in. The string ends after [DISKS], so a test appends its own [FILES] and later sections.
const char kDisks[] =
    "[SETUP]\n"
    "NEEDSPACE=@NEEDSPACE@\n"
    "SPACE=Es fehlen @NEEDSPACE@ KB.\n"
    "[DISKS]\n"
    "1=A,Diskette 1\n"
    "2=B,Diskette 2\n";

class MkdiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counts the tests within one process, which gives them the roots mk1, mk2 and so on; media
    // written by one test are then never taken for the earlier media of another.
    static int runs = 0;
    root_ = testsupport::ScratchDir() / ("mk" + std::to_string(++runs));
    // Makes `root_` on the way, which the writes below need. `Out()` is deliberately not made: a
    // test checks that a refused run leaves it missing.
    fs::create_directories(Files());
    // A stand-in for the installer, small enough for tiny diskettes.
    WriteText(SetupScript(), "#!/bin/sh\n");
    fs::permissions(SetupScript(), fs::perms::owner_all);
  }

  fs::path Files() const { return root_ / "files"; }
  fs::path Out() const { return root_ / "out"; }
  fs::path SetupScript() const { return root_ / "setup"; }

  // Writes the SETUP.INF (lines ended with CR LF) and runs the tool on it.
  int Run(const std::string& inf, const std::string& options = "") const {
    std::string crlf;
    // `inf` must use bare \n, as a CR LF in it would become CR CR LF. A last line without \n stays
    // without a line end, which the checksum test relies on.
    for (char c : inf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteText(root_ / "SETUP.INF", crlf);
    // The paths are quoted for the shell, but `options` goes in as it is, so that it can hold
    // several arguments, such as "--disk-size 2048".
    return RunArgs("'" + (root_ / "SETUP.INF").string() + "' '" + Files().string() + "' '" +
                   Out().string() + "' --setup '" + SetupScript().string() + "' " + options);
  }
  int RunArgs(const std::string& args) const {
    return testsupport::RunCommand(std::string(MKDISK_PROGRAM) + " " + args, root_ / "stdout.txt",
                                   root_ / "stderr.txt");
  }
  std::string Errors() const { return ReadText(root_ / "stderr.txt"); }

 private:
  fs::path root_;
};

TEST_F(MkdiskTest, WritesEachFileOntoItsDiskette) {
  // Different seeds and sizes, so that two files swapped by mistake cannot compare equal.
  const auto program = Text(5000, 1);
  const auto readme = Text(3000, 2);
  const auto words = Text(2000, 3);
  const auto picture = Random(1500, 4);
  WriteBytes(Files() / "SPIEL", program);
  fs::permissions(Files() / "SPIEL", fs::perms::owner_all);
  WriteBytes(Files() / "lies.txt", readme);  // found without regard to case
  fs::create_directories(Files() / "DATEN");
  WriteBytes(Files() / "DATEN" / "WORTE.TXT", words);
  WriteBytes(Files() / "BILD.BIN", picture);
  // Disk 2 first, a line twice, a file under two names: the order and the
  // files are the installer's.
  ASSERT_EQ(Run(std::string(kDisks) + "[FILES]\n"
                                      "2:DATEN\\WORTE.TXT,Wortliste,DATEN\n"
                                      "2:BILD.BIN,Bild\n"
                                      "1:SPIEL,Programm\n"
                                      "1:LIES.TXT,Lies mich\n"
                                      "1:LIES.TXT,Lies mich\n"
                                      "1:lies.txt,Noch einmal\n"
                                      "[INI]\n"
                                      "SPIEL.INI,Spiel,Pfad,{DIR}\n"),
            0)
      << Errors();

  const fs::path disk1 = Out() / "disk1", disk2 = Out() / "disk2";
  // Three lines name LIES.TXT, one of them in small letters, yet one file is written, under the
  // spelling of the first line and not that of lies.txt in the source directory. In the packed
  // name `$` takes the place of the third letter of the extension, or is added where there is no
  // extension: LIES.TX$, but SPIEL$.
  EXPECT_EQ(Listing(Out()),
            (std::set<std::string>{"disk1/setup", "disk1/SETUP.INF", "disk1/SPIEL$",
                                   "disk1/LIES.TX$", "disk2/BILD.BIN", "disk2/DATEN/WORTE.TX$"}));
  EXPECT_EQ(ReadText(disk1 / "setup"), "#!/bin/sh\n");
  EXPECT_TRUE(Executable(disk1 / "setup"));
  EXPECT_EQ(Explode(ReadBytes(disk1 / "SPIEL$")), program);
  EXPECT_TRUE(Executable(disk1 / "SPIEL$")) << "a program keeps its permission bits";
  EXPECT_EQ(Explode(ReadBytes(disk1 / "LIES.TX$")), readme);
  EXPECT_EQ(Explode(ReadBytes(disk2 / "DATEN" / "WORTE.TX$")), words);
  EXPECT_EQ(ReadBytes(disk2 / "BILD.BIN"), picture) << "random bytes stay plain";

  // 5 + 3 + 2 + 2 KB of files, 1 KB for SETUP.LOG and 1 KB for SPIEL.INI.
  const std::string inf = ReadText(disk1 / "SETUP.INF");
  // The sizes are those of the expanded files, rounded up to whole KB: 5000 bytes count as 5 and
  // 1500 as 2. LIES.TXT counts once although three lines name it; counted per line it would add 6
  // KB more.
  EXPECT_NE(inf.find("\r\nNEEDSPACE=14\r\n"), std::string::npos) << inf;
  EXPECT_NE(inf.find("\r\nSPACE=Es fehlen 14 KB.\r\n"), std::string::npos) << inf;
  EXPECT_NE(inf.find("\r\n2:DATEN\\WORTE.TXT,Wortliste,DATEN\r\n"), std::string::npos);
}

TEST_F(MkdiskTest, RefusesFaultyDescriptionsAndKeepsEarlierMedia) {
  WriteBytes(Files() / "LIES.TXT", Text(3000, 2));
  struct Case {
    const char* files;  // the lines of [FILES]
    const char* message;
  };
  // Several cases begin with a good line, so a tool that wrote while it read would leave LIES.TXT
  // behind. The path `..\files\LIES.TXT` leads back to a file that exists: it must be refused for
  // its form, not because nothing is found.
  const Case cases[] = {
      {"1:LIES.TXT\n1:FEHLT.DAT\n", "FEHLT.DAT: no such file in "},
      {"1:LIES.TXT\n3:LIES.TXT\n", "disk 3 is not named in [DISKS]"},
      {":LIES.TXT\n", "names no disk"},
      {"1:..\\files\\LIES.TXT\n", "below the diskette's root"},
      {"1:\\LIES.TXT\n", "below the diskette's root"},
      {"1:C:\\LIES.TXT\n", "below the diskette's root"},
      {"1:DATEN\\\\LIES.TXT\n", "below the diskette's root"},
      {"1:LIES.TXT\x01\n", "below the diskette's root"},
      {"1:\"LIES.TXT,Etikett\n", "below the diskette's root"},  // a quote left open
      {"1:LIES.TXT\n[CHECKSUMS]\n1:LIES.TXT=3000,00000000\n", "writes it itself"},
      {"", "lists no files"},
  };
  fs::create_directories(Out() / "disk1");
  // Stands for media of an earlier run. The cases share it, so a single refusal that cleared or
  // added to `Out()` would make the listing below fail.
  WriteText(Out() / "disk1" / "EARLIER", "x");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    EXPECT_EQ(Run(std::string(kDisks) + "[FILES]\n" + c.files), 1);
    EXPECT_NE(Errors().find(c.message), std::string::npos) << Errors();
    EXPECT_EQ(Listing(Out()), std::set<std::string>{"disk1/EARLIER"});
  }
  // Goes past `Run`, which would write a description first. The command line itself is well
  // formed, so an unreadable description ends with 1 and not with the 2 of a usage error.
  EXPECT_EQ(RunArgs("'" + (Out() / "none.inf").string() + "' '" + Files().string() + "' '" +
                    Out().string() + "'"),
            1);
  EXPECT_NE(Errors().find("none.inf: cannot be read"), std::string::npos) << Errors();
}

TEST_F(MkdiskTest, WritesTheSizeAndCrcOfEveryInstalledFile) {
  WriteText(Files() / "ZAHLEN.TXT", "123456789");  // CRC-32 check value: CBF43926
  // Has no bytes at all, so its entry must read size 0 and checksum 00000000; it must not be
  // dropped from the list.
  WriteText(Files() / "LEER.TXT", "");
  const auto text = Text(5000, 8);
  WriteBytes(Files() / "TEXT.TXT", text);
  // A description whose text ends in an end-of-file mark, its last line
  // without a line end: the checksums must go where the installer reads.
  ASSERT_EQ(Run(std::string(kDisks) + "[FILES]\n1:ZAHLEN.TXT\n2:leer.txt\n1:TEXT.TXT,Text\n"
                                      "1:TEXT.TXT,noch einmal\n[INI]\nX.INI,,,Zeile\x1A"),
            0)
      << Errors();
  const std::string inf = ReadText(Out() / "disk1" / "SETUP.INF");
  char crc[16];
  // Eight digits with leading zeros and capital letters, the form the section uses; with the
  // closing zero byte that takes 9 of the 16 bytes.
  std::snprintf(crc, sizeof crc, "%08X", dcl::Crc32(0, text.data(), text.size()));
  // One search string from the last [INI] line to the mark proves several rules at once: the open
  // last line gets its line end, the section comes before the mark, and the mark stays last. The
  // entries are sorted by disk and name, not in [FILES] order (TEXT.TXT precedes ZAHLEN.TXT),
  // TEXT.TXT appears once for its two lines, and leer.txt keeps the spelling of the description.
  EXPECT_NE(inf.find("\r\nX.INI,,,Zeile\r\n[CHECKSUMS]\r\n"
                     "1:TEXT.TXT=5000," +
                     std::string(crc) +
                     "\r\n"
                     "1:ZAHLEN.TXT=9,CBF43926\r\n"
                     "2:leer.txt=0,00000000\r\n\x1A"),
            std::string::npos)
      << inf;
  // The compressed file's checksum is that of the file it expands to.
  EXPECT_EQ(Explode(ReadBytes(Out() / "disk1" / "TEXT.TX$")), text);
}

TEST_F(MkdiskTest, RefusesANeedSpaceTheInstallerCannotRead) {
  WriteBytes(Files() / "LIES.TXT", Text(3000, 2));
  // The value must be a number as a whole: a unit, a thousands comma or a word spoils it, and
  // 99999999999 is too large for 32 bits. "@NEEDSPACE@ KB" shows that a filled-in value is held to
  // the same rule.
  for (const char* need : {"12 KB", "1,000", "99999999999", "@NEEDSPACE@ KB", "zwei"}) {
    SCOPED_TRACE(need);
    EXPECT_EQ(Run(std::string("[SETUP]\nNEEDSPACE=") + need +
                  "\n[DISKS]\n1=A,Diskette 1\n[FILES]\n1:LIES.TXT\n"),
              1);
    EXPECT_NE(Errors().find("is no whole number that the installer can read"), std::string::npos)
        << Errors();
    // Holds only while no run has succeeded yet, so this loop has to come before the one with the
    // accepted values, which creates `Out()`.
    EXPECT_FALSE(fs::exists(Out()));
  }
  for (const char* need : {"5", "$400", "@NEEDSPACE@"}) {
    SCOPED_TRACE(need);
    EXPECT_EQ(Run(std::string("[SETUP]\nNEEDSPACE=") + need +
                  "\n[DISKS]\n1=A,Diskette 1\n[FILES]\n1:LIES.TXT\n"),
              0)
        << Errors();
  }
}

TEST_F(MkdiskTest, DiskSizeCountsWholeSectorsAndDirectories) {
  // Disk 1: the installer, SETUP.INF and 100 bytes, a sector each. Disk 2:
  // 1500 bytes in three sectors and their directory in one.
  WriteBytes(Files() / "KLEIN.BIN", Random(100, 5));
  fs::create_directories(Files() / "DATEN");
  // Random bytes keep the file at 1500 bytes on the diskette; packed text would take fewer sectors
  // and upset the sum.
  WriteBytes(Files() / "DATEN" / "BILD.BIN", Random(1500, 6));
  const std::string inf = std::string(kDisks) + "[FILES]\n1:KLEIN.BIN\n2:DATEN\\BILD.BIN\n";
  // Disk 2 fills this size to the last byte: 1500 bytes take 3 sectors of 512, or 1536, and the
  // directory adds 512, which makes 2048. Disk 1 needs 3 sectors, 1536 bytes, and is not the one
  // that decides.
  EXPECT_EQ(Run(inf, "--disk-size 2048"), 0) << Errors();
  // One byte less must fail, so a diskette may be filled exactly but not beyond.
  EXPECT_EQ(Run(inf, "--disk-size 2047"), 1);
  EXPECT_NE(Errors().find("disk2 would need 2048 bytes, more than the 2047 bytes of a diskette"),
            std::string::npos)
      << Errors();
}

TEST_F(MkdiskTest, NewMediaReplaceEarlierOnesWhole) {
  // A file that was stored plain must not stay beside its compressed form:
  // the installer would take the stale plain one.
  const std::string inf = std::string(kDisks) + "[FILES]\n1:TEXT.TXT\n";
  WriteBytes(Files() / "TEXT.TXT", Random(2000, 6));
  ASSERT_EQ(Run(inf), 0) << Errors();
  // A file the tool never wrote. It must vanish as well, which shows that the old media are
  // replaced as a whole and not file by file.
  WriteText(Out() / "disk1" / "STRAY", "x");
  EXPECT_TRUE(fs::exists(Out() / "disk1" / "TEXT.TXT"));
  const auto text = Text(2000, 7);
  WriteBytes(Files() / "TEXT.TXT", text);
  ASSERT_EQ(Run(inf), 0) << Errors();
  // Also shows that disk 2, named in [DISKS] but given no file, gets no directory.
  EXPECT_EQ(Listing(Out()),
            (std::set<std::string>{"disk1/setup", "disk1/SETUP.INF", "disk1/TEXT.TX$"}));
  EXPECT_EQ(Explode(ReadBytes(Out() / "disk1" / "TEXT.TX$")), text);
}

TEST_F(MkdiskTest, WrongCommandLinesEndWithTwo) {
  // This description does not exist. The runs still end with 2 and the usage text, so the
  // arguments are judged before the file is opened.
  const std::string inf = "'" + (Out() / "SETUP.INF").string() + "'";
  for (const std::string& args : {std::string(""), inf + " files", inf + " files out extra",
                                  inf + " files out --disk-size 12x",
                                  inf + " files out --disk-size 0", inf + " files out --fast"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(RunArgs(args), 2);
    EXPECT_NE(Errors().find("usage: lexikulo-mkdisk"), std::string::npos);
  }
  // Run again on its own for the exact message. The upper bound it names is 2^63 - 1, the largest
  // signed 64-bit number.
  EXPECT_EQ(RunArgs(inf + " files out --disk-size 0"), 2);
  EXPECT_NE(Errors().find("--disk-size takes a number from 1 to 9223372036854775807, not 0\n"),
            std::string::npos)
      << Errors();
}

}  // namespace

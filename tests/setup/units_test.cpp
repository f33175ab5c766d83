// The installer's string and path operations and the SETUP.INF reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dcl/dcl.h"
#include "setup/inf_file.h"
#include "setup/paths.h"
#include "setup/strings.h"
#include "tests/setup/drives.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace setup;

TEST(SetupStringsTest, TrimUpperCaseAndReplaceAll) {
  // Trim takes blanks and quotes off both ends in whatever mix they come, so a text made of
  // nothing else shrinks to the empty string. A quote between other characters stays, and
  // TrimSpaces in the fourth check stops at the quotes.
  EXPECT_EQ(Trim("  \"Hallo Welt\" "), "Hallo Welt");
  EXPECT_EQ(Trim(" \" \"\" "), "");
  EXPECT_EQ(Trim("a\"b"), "a\"b");
  EXPECT_EQ(TrimSpaces(" \"x\" "), "\"x\"");
  // Upper case reaches a to z here. The bytes of ß and the code page 437 bytes 84, 94 and 81 must
  // come through unchanged.
  EXPECT_EQ(UpperCase("straße \x84\x94\x81 {dir}"), "STRAßE \x84\x94\x81 {DIR}");
  EXPECT_TRUE(SameText("Setup", "sETUP"));
  EXPECT_FALSE(SameText("\x84", "\x8E"));  // ä and Ä are different letters here

  struct Case {
    std::string text, replacement, expected;
  };
  // The search ignores case, and scanning goes on behind the inserted text, so a replacement that
  // holds {DIR} itself still comes to an end. The last case checks the length limit: 250 letters
  // plus 10 digits would be 260 characters, the result stops at 255, and so five digits are left.
  const Case cases[] = {
      {"{DIR}\\BIN;{dir};{Dir}", "C:\\Q", "C:\\Q\\BIN;C:\\Q;C:\\Q"},
      {"{DIR}", "D:\\{DIR}", "D:\\{DIR}"},  // the inserted text is not searched again
      {"{DI}{DIR", "X", "{DI}{DIR"},
      {std::string(250, 'a') + "{DIR}", "0123456789", std::string(250, 'a') + "01234"},
  };
  for (const Case& c : cases) {
    std::string s = c.text;
    ReplaceAll("{DIR}", c.replacement, s);
    EXPECT_EQ(s, c.expected) << c.text;
  }
  // Two matches in differing case stand side by side: abc and AbC each become one dash, and the
  // final ab is too short to match.
  std::string letters = "zabcAbCab";
  ReplaceAll("ABC", "-", letters);
  EXPECT_EQ(letters, "z--ab");
}

TEST(SetupStringsTest, NextFieldSplitsOutsideQuotes) {
  struct Case {
    std::string line;
    char sep;
    std::vector<std::string> fields;  // taken one after another
    std::string rest;
  };
  // NextField cuts the text up to the first separator outside quotes off the front and returns it
  // trimmed. An unclosed quote hides the separators behind it, so the field runs to the end of the
  // line. A used-up line goes on giving empty fields: after a, an empty field and b, a fourth call
  // on "a,,b" returns "" again, so a caller can't tell a missing field from an empty one.
  const Case cases[] = {
      {"1:SPIEL.EXE,Das Spiel,BIN", ':', {"1"}, "SPIEL.EXE,Das Spiel,BIN"},
      {"SPIEL.EXE,Das Spiel,BIN", ',', {"SPIEL.EXE", "Das Spiel", "BIN"}, ""},
      {"\"A,B.TXT\", \"Liste, neu\" ,X", ',', {"A,B.TXT", "Liste, neu", "X"}, ""},
      {"a,,b", ',', {"a", "", "b", ""}, ""},
      {"\"offen,bis zum Ende", ',', {"offen,bis zum Ende", ""}, ""},
      {"\"", ',', {"", ""}, ""},
      {"x,\"", ',', {"x", "", ""}, ""},
      {"", ',', {""}, ""},
  };
  for (const Case& c : cases) {
    std::string s = c.line;
    // Each call shortens s, so the fields have to be asked for in their order in the line; what is
    // left over is compared afterwards.
    for (const std::string& field : c.fields) EXPECT_EQ(NextField(s, c.sep), field) << c.line;
    EXPECT_EQ(s, c.rest) << c.line;
  }
}

// Adds nothing to DrivesTest. TEST_F takes the suite name from the fixture class, so the derived
// class gives these tests a name of their own.
class SetupPathsTest : public DrivesTest {};

TEST_F(SetupPathsTest, MakeDirPathCompressedNameAndLastName) {
  struct Case {
    const char *base, *sub, *expected;
  };
  // The result ends in one backslash whether or not the parts had one. A sub path with a leading
  // backslash keeps just the drive of the base, and one with a drive letter replaces the base
  // altogether.
  const Case cases[] = {
      {"C:\\SPIEL", "DATEN", "C:\\SPIEL\\DATEN\\"},
      {"C:\\SPIEL", "\\TEMP", "C:\\TEMP\\"},
      {"C:\\SPIEL", "D:\\X", "D:\\X\\"},
      {"C:\\SPIEL", "", "C:\\SPIEL\\"},
      {"C:\\SPIEL\\", "A\\B\\", "C:\\SPIEL\\A\\B\\"},
      {"D:\\", "", "D:\\"},
      {"", "", "C:\\"},  // an empty base is the current directory
      {"", "A:\\", "A:\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeDirPath(c.base, c.sub), c.expected) << c.base << " + " << c.sub;
  }
  // The path is cut to 79 characters: "C:\" and 90 letters would already make 93.
  EXPECT_EQ(MakeDirPath("C:\\" + std::string(90, 'X'), "").size(), 79u);

  // A three-letter extension gives up its last letter for the $, so the name keeps its length. The
  // other shapes tried here, with one letter, five letters or no extension, get the $ appended.
  EXPECT_EQ(CompressedName("A:\\SPIEL.EXE"), "A:\\SPIEL.EX$");
  EXPECT_EQ(CompressedName("A:\\LIES.C"), "A:\\LIES.C$");
  EXPECT_EQ(CompressedName("A:\\LIESMICH"), "A:\\LIESMICH$");
  EXPECT_EQ(CompressedName("A:\\DATEN\\WORT.LISTE"), "A:\\DATEN\\WORT.LISTE$");
  EXPECT_EQ(LastName("DATEN\\SUB\\WORT.BIT"), "WORT.BIT");
  EXPECT_EQ(LastName("WORT.BIT"), "WORT.BIT");
}

TEST_F(SetupPathsTest, DrivesAndDirectories) {
  fs::create_directories(C() / "SPIEL");
  // A plain file beside the directories, so that DirExists can be seen to refuse a path that
  // exists but is no directory.
  testsupport::WriteText(C() / "SPIEL" / "A.TXT", "x");
  EXPECT_TRUE(DriveValid('C'));
  EXPECT_TRUE(DriveValid('d'));
  EXPECT_FALSE(DriveValid('Q'));
  EXPECT_FALSE(DriveValid('1'));
  EXPECT_TRUE(DirExists("D:\\"));
  EXPECT_TRUE(DirExists("C:\\SPIEL\\"));
  EXPECT_TRUE(DirExists("c:\\spiel"));
  EXPECT_FALSE(DirExists("C:\\SPIEL\\A.TXT"));
  EXPECT_FALSE(DirExists("C:\\FEHLT"));
  EXPECT_FALSE(DirExists("Q:\\"));
  // SP* would match SPIEL in a directory search, yet a pattern must not count as an existing
  // directory.
  EXPECT_FALSE(DirExists("C:\\SP*"));
  EXPECT_EQ(ParentDir("C:\\SPIEL\\A.TXT"), "C:\\SPIEL\\");
  // A bare name has no directory part, so its parent is the current directory, which is the root
  // of C: here.
  EXPECT_EQ(ParentDir("SPIEL"), "C:\\");
}

TEST_F(SetupPathsTest, EnsureDirCreatesMissingParents) {
  // None of the three levels exists yet, so the parents have to be made before C.
  EnsureDir("D:\\A\\B\\C\\");
  EXPECT_TRUE(fs::is_directory(D() / "A" / "B" / "C"));
  EnsureDir("D:\\A\\B\\C\\");  // already there
  EnsureDir("Q:\\X\\Y\\");     // no such drive: nothing happens
  MakeDirs("Q:\\X\\Y");        // and nothing loops
  // The calls for the missing drive Q: must not have put their directories on D: instead.
  EXPECT_FALSE(fs::exists(D() / "X"));
}

TEST_F(SetupPathsTest, AppendLogAddsLinesAndKeepsOldOnes) {
  AppendLog("D:\\", "A:\\X -> D:\\X");
  AppendLog("D:\\", "A:\\Y -> D:\\Y");
  // Comparing the whole file checks the order of the lines, the CR LF behind each, and that the
  // second call did not start the file afresh.
  EXPECT_EQ(testsupport::ReadText(D() / "SETUP.LOG"), "A:\\X -> D:\\X\r\nA:\\Y -> D:\\Y\r\n");
  // A log that cannot be opened is not recreated: its lines stay.
  dos::faults::FailOpen("SETUP.LOG", dos::kAccessDenied);
  // The open now fails with access denied. The call still has to return normally, and the
  // comparison below shows that Z was dropped while X and Y stayed.
  AppendLog("D:\\", "A:\\Z -> D:\\Z");
  EXPECT_EQ(testsupport::ReadText(D() / "SETUP.LOG"), "A:\\X -> D:\\X\r\nA:\\Y -> D:\\Y\r\n");
  AppendLog("Q:\\", "nowhere");  // no message, no crash
}

// ---- SETUP.INF ----

TInfFile InfOf(const std::vector<std::string>& lines) {
  TInfFile inf;
  // Lines go in through AddLine, which already strips a closing quote, so expected values in the
  // tests below lack it.
  for (const std::string& line : lines) inf.AddLine(line);
  return inf;
}

std::vector<std::string> SectionLines(const TInfFile& inf, const std::string& section) {
  std::vector<std::string> lines;
  // A section without lines and a section that doesn't exist both come back as an empty vector.
  inf.ForEachInSection(section, [&](const std::string& line) { lines.push_back(line); });
  return lines;
}

TEST(SetupInfTest, GetInfStringFindsTheFirstKeyOfTheFirstSection) {
  TInfFile inf = InfOf({
      "; Kommentar",
      "   ",
      "[setup]",
      "Title = QUIM 1.0 ",
      "CAPTION=\"Installation\"",
      "TITLE=zweiter Titel",
      "KEIN GLEICH",
      "\"Welcome\" = \"Hallo, Welt\"",
      "[ohne Klammer",
      "HINTER=der offenen Klammer",
      "[ DISKS ]",
      "1=A,Programmdiskette",
      "[SETUP]",
      "DIR=aus dem zweiten Abschnitt",
      "[FILES",
      "NACH=dem Kopf ohne Klammer",
  });
  struct Case {
    const char *section, *key, *expected;
  };
  // The expected "-" is the default passed in, which shows that a key was not found. TITLE stands
  // twice in the first section, and the earlier line wins.
  const Case cases[] = {
      {"SETUP", "TITLE", "QUIM 1.0"},          // case of section and key; blanks trimmed
      {"SETUP", "CAPTION", "\"Installation"},  // the closing quote went when the line was read
      {"SETUP", "welcome", "\"Hallo, Welt"},
      {"SETUP", "HINTER", "der offenen Klammer"},  // "[" alone ends no section's keys
      {"SETUP", "DIR", "-"},                       // the second [SETUP] is never read
      {"DISKS", "1", "A,Programmdiskette"},        // a blank-padded header names the section
      {"SETUP", "KEIN GLEICH", "-"},
      {"FILES", "NACH", "-"},  // "[FILES" starts no section
      {"FEHLT", "TITLE", "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(inf.GetInfString(c.section, c.key, "-"), c.expected) << c.section << "/" << c.key;
  }
  // GetInfString hands the value back with its opening quote, and it takes a Trim by the caller to
  // remove it.
  EXPECT_EQ(Trim(inf.GetInfString("SETUP", "CAPTION", "")), "Installation");
}

// A section looked in before has the lines added since, up to the next
// header that came.
TEST(SetupInfTest, LookupsSeeTheLinesAddedSince) {
  TInfFile inf = InfOf({"[SETUP]", "TITLE=eins"});
  // This lookup has to come before the lines are added: it reaches the end of the section while
  // DIR is still missing, and that result must not stick.
  EXPECT_EQ(inf.GetInfString("SETUP", "DIR", "-"), "-");
  EXPECT_EQ(SectionLines(inf, "SETUP"), (std::vector<std::string>{"TITLE=eins"}));
  inf.AddLine("DIR=C:\\QUIM");
  inf.AddLine("[DISKS]");
  inf.AddLine("NACH=dem Kopf");
  EXPECT_EQ(inf.GetInfString("SETUP", "DIR", "-"), "C:\\QUIM");
  // NACH was added behind [DISKS], so it belongs to that section although SETUP was looked up
  // earlier.
  EXPECT_EQ(inf.GetInfString("SETUP", "NACH", "-"), "-");
  EXPECT_EQ(SectionLines(inf, "SETUP"), (std::vector<std::string>{"TITLE=eins", "DIR=C:\\QUIM"}));
}

TEST(SetupInfTest, ForEachInSectionTakesTheNameAsWritten) {
  TInfFile inf = InfOf({
      "[ FILES ]",
      "1:NICHT.DA",
      "[files]",
      "2:B.TXT",
      "1:A.TXT,\"Datei, die erste\"",
      "[INI",
      "3:C.TXT",
      "[FILES]",
      "4:D.TXT",
      "[LEER]",
  });
  // Case is ignored, so [files] matches, but blanks count: "[ FILES ]" is a different section
  // here, whereas GetInfString finds a padded header. The unclosed "[INI" opens no section but
  // does end this one, so 3:C.TXT turns up nowhere, and the second [FILES] is not read.
  EXPECT_EQ(SectionLines(inf, "FILES"),
            (std::vector<std::string>{"2:B.TXT", "1:A.TXT,\"Datei, die erste"}));
  EXPECT_EQ(SectionLines(inf, " FILES "), std::vector<std::string>{"1:NICHT.DA"});
  EXPECT_TRUE(SectionLines(inf, "LEER").empty());
  EXPECT_TRUE(SectionLines(inf, "INI").empty());
  EXPECT_TRUE(SectionLines(inf, "FEHLT").empty());
}

TEST(SetupInfTest, GetInfIntTakesWholeNumbersOnly) {
  struct Case {
    const char* value;
    std::int32_t expected;
  };
  // A leading $ marks hexadecimal, so $1F is 16 + 15 = 31. Hex digits fill the 32-bit pattern,
  // which makes $ffffffff -1, while $100000000 needs a 33rd bit and is refused. Decimal values
  // outside the signed range give the default too; they don't wrap around.
  const Case cases[] = {
      {"500", 500},
      {"-12", -12},
      {"+7", 7},
      {"$1F", 31},
      {"$ffffffff", -1},
      {"\"640\"", 640},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      // Everything else gives the default.
      {"5,0", 99},
      {"5a", 99},
      {"5 0", 99},
      {"", 99},
      {"$", 99},
      {"-", 99},
      {"$1G", 99},
      {"2147483648", 99},
      {"$100000000", 99},
      {"1e3", 99},
  };
  for (const Case& c : cases) {
    TInfFile inf = InfOf({"[SETUP]", std::string("NEEDSPACE=") + c.value});
    EXPECT_EQ(inf.GetInfInt("SETUP", "NEEDSPACE", 99), c.expected) << c.value;
  }
  // A missing key gives the default just as an unusable value does.
  EXPECT_EQ(InfOf({"[SETUP]"}).GetInfInt("SETUP", "NEEDSPACE", 0), 0);
}

TEST(SetupInfTest, FilesLinesSplitAndNameAFileOrNot) {
  struct Case {
    const char* line;
    char disk;
    const char *source, *label, *subdir;
    bool names_a_file;
  };
  // The character before the colon is the disk; the rest splits at commas into source, label and
  // subdirectory. Splitting keeps a bad source as written, and NamesAFile judges it afterwards. It
  // needs a disk and a relative path of plain names, so an empty source, a leading, doubled or
  // trailing backslash, a drive, "..", a wildcard, an equals sign or a control character make it
  // false.
  const Case cases[] = {
      {"1:SPIEL.EXE,Das Spiel,BIN", '1', "SPIEL.EXE", "Das Spiel", "BIN", true},
      {"2:DATEN\\WORTE.TXT,,\\DATEN", '2', "DATEN\\WORTE.TXT", "", "\\DATEN", true},
      {"1:\"A.TXT", '1', "A.TXT", "", "", true},  // the reader took the closing quote
      {"1:\"A B.TXT\",\"Etikett, lang", '1', "A B.TXT", "Etikett, lang", "", true},
      {":A.TXT", '\0', "A.TXT", "", "", false},
      {"1:", '1', "", "", "", false},
      {"1:,Etikett", '1', "", "Etikett", "", false},
      // A quote left open takes the later fields into the source.
      {"1:\"A.TXT,Etikett,SUB", '1', "A.TXT,Etikett,SUB", "", "", false},
      {"1:\\A.TXT", '1', "\\A.TXT", "", "", false},
      {"1:C:\\A.TXT", '1', "C:\\A.TXT", "", "", false},
      {"1:A\\\\B.TXT", '1', "A\\\\B.TXT", "", "", false},
      {"1:..\\A.TXT", '1', "..\\A.TXT", "", "", false},
      {"1:A\\", '1', "A\\", "", "", false},
      {"1:*.TXT", '1', "*.TXT", "", "", false},
      {"1:A=B.TXT", '1', "A=B.TXT", "", "", false},
      {"1:A\x01.TXT", '1', "A\x01.TXT", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TFileLine entry = SplitFileLine(c.line);
    EXPECT_EQ(entry.Disk, c.disk);
    EXPECT_EQ(entry.Source, c.source);
    EXPECT_EQ(entry.Label, c.label);
    EXPECT_EQ(entry.SubDir, c.subdir);
    EXPECT_EQ(NamesAFile(entry), c.names_a_file);
  }
  // Labels are cut to 64 characters; the other six of the 70 are dropped.
  EXPECT_EQ(SplitFileLine("1:A.TXT," + std::string(70, 'L')).Label, std::string(64, 'L'));
  // Slash and backslash both separate names, even when mixed in one path.
  EXPECT_EQ(SourceNames("DATEN/SUB\\A.TXT"), (std::vector<std::string>{"DATEN", "SUB", "A.TXT"}));
  EXPECT_TRUE(SourceNames("DATEN\\SUB\\..").empty());  // no names kept from before the fault
}

TEST(SetupInfTest, ChecksumsAreReadOnlyWhole) {
  // The check value of CRC-32 (zlib's, ZIP's) over "123456789".
  EXPECT_EQ(dcl::Crc32(0, "123456789", 9), 0xCBF43926u);
  // The first argument is the checksum so far, so data read in pieces, here 4 and 5 bytes, gives
  // the same value as in one go.
  EXPECT_EQ(dcl::Crc32(dcl::Crc32(0, "1234", 4), "56789", 5), 0xCBF43926u);
  EXPECT_EQ(dcl::Crc32(0, "", 0), 0u);

  // The form is the size in decimal, a comma and eight hex digits, filled up with zeros: ABCDEF
  // has six and becomes 00ABCDEF.
  EXPECT_EQ(FormatChecksum({12, 0xABCDEF}), "12,00ABCDEF");
  EXPECT_EQ(ParseChecksum("12, 00abcdef"), (TChecksum{12, 0xABCDEF}));
  EXPECT_EQ(ParseChecksum("18446744073709551615,FFFFFFFF"), (TChecksum{UINT64_MAX, 0xFFFFFFFFu}));
  // Each text breaks the form in one way: a part missing, six or nine hex digits instead of eight,
  // a sign, a foreign character, a third field, a blank inside the number, or a size one above the
  // largest 64-bit value accepted above.
  for (const char* bad :
       {"", "12", "12,", "12,ABCDEF", "12,0ABCDEF00", "x,00000000", "-1,00000000", "+1,00000000",
        "12,0000000G", "12,00000000,3", "18446744073709551616,00000000", "1 2,00000000"}) {
    EXPECT_EQ(ParseChecksum(bad), std::nullopt) << bad;
  }

  // Both disks hold a file of the same name, but the one checksum is for disk 1. The lookup goes
  // by disk and source, ignores case and pays no heed to the label; 0000000A is 10.
  TInfFile inf = InfOf({"[FILES]", "1:A.TXT", "2:a.txt", "[CHECKSUMS]", "1:a.txt=5,0000000A"});
  EXPECT_EQ(inf.ChecksumOf(SplitFileLine("1:A.TXT,Etikett")), (TChecksum{5, 10}));
  EXPECT_EQ(inf.ChecksumOf(SplitFileLine("2:A.TXT")), std::nullopt) << "another disk's file";
  // A listed file without a checksum, like the one on disk 2, is not a fault.
  EXPECT_EQ(inf.FindFault(), std::nullopt);
}

TEST(SetupInfTest, FindFaultNamesTheFirstUnusableLine) {
  struct Case {
    std::vector<std::string> lines;
    std::optional<TInfFault::Kind> kind;
    const char* line;
  };
  // In the first case two lines are unusable and the earlier one is reported. Checksum lines are
  // examined even without a [FILES] section, lines of other sections such as [INI] are not, and a
  // missing section is no fault.
  const Case cases[] = {
      {{"[FILES]", "1:A.TXT", "1:\"B.TXT,Etikett", "1:"}, TInfFault::kNoFile, "1:\"B.TXT,Etikett"},
      {{"[FILES]", "1:A.TXT", "[CHECKSUMS]", "1:A.TXT=5"}, TInfFault::kBadChecksum, "1:A.TXT=5"},
      {{"[CHECKSUMS]", "1:A.TXT"}, TInfFault::kBadChecksum, "1:A.TXT"},
      {{"[FILES]", "1:A.TXT", "[INI]", "1:,,,x"}, std::nullopt, ""},
      {{"[SETUP]"}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::optional<TInfFault> fault = InfOf(c.lines).FindFault();
    // This has to be an ASSERT: once both sides agree on having a value, the comparisons below may
    // dereference c.kind as well as fault.
    ASSERT_EQ(fault.has_value(), c.kind.has_value());
    if (fault) {
      EXPECT_EQ(fault->What, *c.kind);
      EXPECT_EQ(fault->Line, c.line);
    }
  }
}

// Gives the loading test its own suite name on top of DrivesTest's drives.
class SetupInfLoadTest : public DrivesTest {};

TEST_F(SetupInfLoadTest, LoadKeepsTrimmedLinesOf255Characters) {
  std::string long_value(300, 'x');
  testsupport::WriteText(C() / "SETUP.INF",
                         "[SETUP]\r\n  ; comment\r\n\r\n  TITLE=\"T\"  \r\nLONG=" + long_value +
                             "\r\nLAST=ohne Zeilenende");
  TInfFile inf;
  ASSERT_EQ(inf.Load("C:\\SETUP.INF"), dos::kOk);
  // The comment and the blank line are gone, and TITLE lost its blanks and its closing quote.
  // "LONG=" takes 5 of the 255 characters, which leaves 250 of the 300 x. The last line counts
  // although no line end follows it.
  EXPECT_EQ(inf.Lines(),
            (std::vector<std::string>{"[SETUP]", "TITLE=\"T", "LONG=" + long_value.substr(0, 250),
                                      "LAST=ohne Zeilenende"}));
  EXPECT_EQ(inf.GetInfString("SETUP", "LONG", "").size(), 250u);
  TInfFile missing;
  EXPECT_NE(missing.Load("C:\\FEHLT.INF"), dos::kOk);
}

}  // namespace

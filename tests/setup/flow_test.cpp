// Whole runs of the installer, headless: the dialogs on screen, the exit
// codes, the space check, the copying from two diskettes with their disk
// prompts, the failures of a copy, and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp437/cp437.h"
#include "platform/dcl/dcl.h"
#include "tests/setup/run_setup.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::Listing;
using testsupport::ReadText;
using testsupport::WriteBytes;
using testsupport::WriteText;

// Ends inside [DISKS], so a test can append its own [FILES], [INI] or [CHECKSUMS] directly. A
// further [SETUP] key cannot be appended that way; the tests that need NEEDSPACE insert it in
// front of "[DISKS]". The %s in the Disk text is filled with the name given after the comma in
// [DISKS], such as "die Datendiskette".
const char kSetupSection[] =
    "[SETUP]\n"
    "TITLE=QUIM 1.0\n"
    "CAPTION=QUIM Installation\n"
    "Welcome=\"Willkommen zur Installation von QUIM.\"\n"
    "DIR=In welches Verzeichnis soll QUIM?\n"
    "DEFDIR=D:\\QUIM\n"
    "SPACE=Zu wenig Platz frei.\n"
    "Disk=Bitte legen Sie %s ein.\n"
    "EXIT=QUIM ist installiert.\n"
    "ERROR=Die Installation ist misslungen.\n"
    "[DISKS]\n"
    "1=A,die Programmdiskette\n"
    "2=B,die Datendiskette\n";

// Row `y` of a dump, from column `x`.
std::string DumpRow(const std::string& dump, int y, int x = 0) {
  std::size_t at = 0;
  for (int i = 0; i < y && at != std::string::npos; ++i) at = dump.find('\n', at) + 1;
  // The dump is UTF-8, where a frame character takes several bytes. Converting the row to code
  // page 437 first gives one byte per screen cell, so `x` and the lengths that callers pass to
  // substr count columns.
  std::string row = cp437::FromUtf8(dump.substr(at, dump.find('\n', at) - at));
  // substr throws when its start lies beyond the end, so `x` is held to the row's length. A row
  // shorter than `x` then comes back empty and fails the comparison instead of aborting the test.
  return row.substr(std::min<std::size_t>(static_cast<std::size_t>(x), row.size()));
}

// Takes a whole dump, which is UTF-8, as well as a row from DumpRow, which is code page 437. That
// works because the texts searched for are plain ASCII, the same bytes in both; text with umlauts
// has to be compared through DumpRow instead.
bool Shows(const std::string& dump, const std::string& text) {
  return dump.find(text) != std::string::npos;
}

// Splits the log at CR LF, which is expected after the last entry too. "a\r\nb\r\n" gives "a" (0
// to 1), then "b" (3 to 4), and stops at 6, the size, so no empty string follows the last entry.
// An empty log gives an empty vector.
std::vector<std::string> LogLines(const fs::path& log) {
  std::vector<std::string> lines;
  std::string text = ReadText(log);
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Adds nothing to SetupRun; it only gives these tests their own suite name. The drives, WriteInf,
// Run, Dump and Output all come from the base class.
class SetupFlowTest : public SetupRun {};

// Cancelling is a regular end, hence exit code 0. The dump has to come before the key in the
// script, since Esc closes the dialog that is to be examined. The columns checked here follow from
// an 80-column screen: the title has 36 + 8 + 36 cells.
TEST_F(SetupFlowTest, EscapeInTheWelcomeDialogEndsWithZero) {
  WriteInf(std::string(kSetupSection) + "[FILES]\n1:A.TXT\n");
  EXPECT_EQ(Run("dump welcome.txt\nkey Esc\n"), 0);
  const std::string dump = Dump("welcome.txt");
  // The title row and the bottom notice, in the colours of a menu bar.
  EXPECT_EQ(DumpRow(dump, 0), std::string(36, ' ') + "QUIM 1.0" + std::string(36, ' '));
  EXPECT_TRUE(Shows(DumpRow(dump, 24), "Esc: abbrechen"));
  // 0xB0 is the light shade of code page 437, the pattern of the desktop. Row 1 must be covered
  // from edge to edge.
  EXPECT_EQ(DumpRow(dump, 1), std::string(80, '\xB0'));
  // The welcome dialog: 52 x 9 in the middle of the desktop, no close icon.
  EXPECT_EQ(
      DumpRow(dump, 8, 14).substr(0, 52),
      "\xC9" + std::string(15, '\xCD') + " QUIM Installation " + std::string(16, '\xCD') + "\xBB");
  // The value of Welcome is quoted in the INF, and the quotes must not reach the screen. The blank
  // at the end of the expected text proves that nothing follows the sentence.
  EXPECT_EQ(DumpRow(dump, 10, 16).substr(0, 38), "Willkommen zur Installation von QUIM. ");
  // A button is 11 cells wide, and the lower half block 0xDC after it is its shadow. Including the
  // shadow in the comparison pins the button's width as well as its label.
  EXPECT_EQ(DumpRow(dump, 14, 24).substr(0, 12), "     OK    \xDC");
  EXPECT_EQ(DumpRow(dump, 14, 40).substr(0, 12), "  Abbruch  \xDC");
  // Leaving at the welcome dialog must have no effect: nothing is made on the target drive and no
  // closing line is printed.
  EXPECT_TRUE(fs::is_empty(DriveD()));
  EXPECT_EQ(Output(), "");
}

// Absent [SETUP] texts are not an error. The title row stays blank, the frame runs on without a
// gap for a caption, and the text row is empty, while DEFDIR still fills the input line of the
// directory dialog.
TEST_F(SetupFlowTest, MissingTextsLeaveRowsAndTitlesEmpty) {
  WriteInf("[SETUP]\nDEFDIR=D:\\QUIM\n");
  EXPECT_EQ(Run("dump welcome.txt\nkey Enter\ndump dir.txt\nkey Esc\n"), 0);
  const std::string welcome = Dump("welcome.txt");
  EXPECT_EQ(DumpRow(welcome, 0), std::string(80, ' '));
  EXPECT_EQ(DumpRow(welcome, 8, 14).substr(0, 52), "\xC9" + std::string(50, '\xCD') + "\xBB");
  EXPECT_EQ(DumpRow(welcome, 10, 15).substr(0, 50), std::string(50, ' '));
  EXPECT_EQ(DumpRow(Dump("dir.txt"), 12, 20).substr(0, 10), "D:\\QUIM   ");
}

// WriteInf is deliberately not called. The title comes from SETUP.INF otherwise, so the installer
// must fall back on its own "QUIM Setup". The only way on is the Abbruch button, and the exit code
// is 1, unlike the 0 of a cancelled run.
TEST_F(SetupFlowTest, MissingSetupInfEndsWithOne) {
  EXPECT_EQ(Run("dump missing.txt\nkey Enter\n"), 1);
  const std::string dump = Dump("missing.txt");
  EXPECT_EQ(DumpRow(dump, 0), std::string(35, ' ') + "QUIM Setup" + std::string(35, ' '));
  EXPECT_TRUE(Shows(DumpRow(dump, 8), " Fehler "));
  EXPECT_EQ(DumpRow(dump, 10, 23).substr(0, 32), "Datei SETUP.INF nicht gefunden! ");
  EXPECT_EQ(DumpRow(dump, 11, 23).substr(0, 19), "Setup wird beendet.");
  EXPECT_TRUE(Shows(DumpRow(dump, 14), "Abbruch"));
  EXPECT_FALSE(Shows(DumpRow(dump, 14), "OK"));
}

// The single Enter answers the welcome dialog, and the directory dialog then waits with no script
// left. Code 3 keeps this apart from a cancelled run (0) and an unusable SETUP.INF (1), so a test
// whose script is too short cannot pass for a normal end.
TEST_F(SetupFlowTest, ScriptUsedUpWhileWaitingEndsWithThree) {
  WriteInf(kSetupSection);
  EXPECT_EQ(Run("key Enter\n"), 3);
}

// Runs the same script with different NEEDSPACE values against a fixed amount of free space. The
// INF has no [FILES], so a run that passes the check has nothing to copy and goes straight to the
// exit message.
TEST_F(SetupFlowTest, SpaceCheckComparesFreeKilobytes) {
  // Every drive reports 1 MB (1024 KB) free.
  struct Case {
    // Value of NEEDSPACE in kilobytes; nullptr leaves the key out altogether.
    const char* need;
    bool passes;
  };
  // The limit is inclusive: 1024 needed of 1024 passes, 1025 does not. A dollar sign marks
  // hexadecimal, so $400 is 1024 and $401 is 1025. "1 025" passes although 1025 would fail, so the
  // blank is not skipped as a thousands separator; a negative need passes too.
  const Case cases[] = {{"1024", true},  {"1025", false}, {"$400", true}, {"$401", false},
                        {"1 025", true}, {"-5", true},    {nullptr, true}};
  for (const Case& c : cases) {
    const std::string need = c.need != nullptr ? c.need : "(none)";
    SCOPED_TRACE(need);
    // The rounds share one directory. Without this, a dump left by an earlier round could be read
    // as the result of a run that never wrote it.
    fs::remove(Root() / "after.txt");
    fs::remove(Root() / "again.txt");
    std::string inf = kSetupSection;
    if (c.need != nullptr)
      inf.insert(inf.find("[DISKS]"), std::string("NEEDSPACE=") + c.need + "\n");
    WriteInf(inf);
    // One script serves both outcomes. The third Enter closes either the exit message, which ends
    // the run and leaves the rest unused, or the error message, after which the directory dialog
    // is back and Esc leaves it. Both ways end with 0.
    int code = Run("key Enter\nkey Enter\ndump after.txt\nkey Enter\ndump again.txt\nkey Esc\n",
                   "free=1048576");
    EXPECT_EQ(code, 0);
    const std::string after = Dump("after.txt");
    if (c.passes) {
      EXPECT_TRUE(Shows(after, "QUIM ist installiert.")) << after;
    } else {
      EXPECT_TRUE(Shows(after, " Fehler ")) << after;
      EXPECT_TRUE(Shows(after, "Zu wenig Platz frei."));
      // Back in the directory dialog, with the directory entered.
      EXPECT_TRUE(Shows(Dump("again.txt"), "In welches Verzeichnis soll QUIM?"));
      EXPECT_EQ(DumpRow(Dump("again.txt"), 12, 20).substr(0, 8), "D:\\QUIM ");
    }
  }
}

TEST_F(SetupFlowTest, DirectoryIsTakenRelativeToTheCurrentOnes) {
  WriteText(DiskA() / "A.TXT", "a");
  struct Case {
    const char* typed;
    fs::path installed;
  };
  // "D:SPIEL\NEU" has no backslash after the colon, so it starts from the current directory of D:,
  // here the root of that drive. "spiel2" names no drive at all and starts from the current
  // directory of the current drive.
  const Case cases[] = {
      {"D:SPIEL\\NEU", DriveD() / "SPIEL" / "NEU"},
      {"spiel2", Root() / "spiel2"},  // the current directory is on C:, the host's root
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    WriteInf(std::string(kSetupSection) + "[FILES]\n1:A.TXT\n");
    // The typed text replaces the default D:\QUIM in the input line rather than being added to it;
    // otherwise the files would not land in the directories expected here.
    ASSERT_EQ(Run(std::string("key Enter\ntype ") + c.typed + "\nkey Enter\nkey Enter\n"), 0);
    EXPECT_EQ(ReadText(c.installed / "A.TXT"), "a");
    // The closing line names the directory as a path of the host, not as the DOS path that was
    // typed.
    EXPECT_EQ(Output(), "Die Dateien wurden nach " + c.installed.string() + " installiert.\n");
  }
}

// ---- Copying ----

TEST_F(SetupFlowTest, InstallsFromTwoDiskettesInOrder) {
  // The test data is of several kinds and sizes, so that plain copying and expanding are both
  // checked on more than a few bytes. The INF below names each file by its full name, also where
  // the disk holds it only in compressed form with a "$" as last character.
  const auto program = SampleBinary(70000, 1);
  const auto text = SampleText(50000);
  const auto picture = SampleBinary(20000, 2);
  const auto words = SampleText(3000);
  WriteBytes(DiskA() / "QUIM.EXE", program);
  WriteText(DiskA() / "LIES.TXT", "Lies mich!\r\n");
  // Both forms of BEIDE.DAT are on the disk, with different contents, to show which is taken: the
  // plain file wins.
  WriteText(DiskA() / "BEIDE.DAT", "plain");
  WriteBytes(DiskA() / "BEIDE.DA$", Implode(Bytes("compressed"), false, 1024));
  WriteBytes(DiskA() / "TEXT.TX$", Implode(text, true, 4096));
  // The same name on both disks, with the same target. Disk 2's copy must survive although the INF
  // lists it before disk 1's, which shows that the disk number decides the order and not the
  // position of the line.
  WriteText(DiskA() / "GLEICH.DAT", "von Diskette 1");
  fs::create_directories(DiskB() / "DATEN");
  WriteBytes(DiskB() / "DATEN" / "WORTE.TX$", Implode(words, true, 1024));
  WriteBytes(DiskB() / "BILD.BI$", Implode(picture, false, 2048));
  WriteText(DiskB() / "GLEICH.DAT", "von Diskette 2");
  // Programs stay executable, plain or compressed.
  fs::permissions(DiskA() / "QUIM.EXE", fs::perms::owner_exec, fs::perm_options::add);
  fs::permissions(DiskA() / "TEXT.TX$", fs::perms::owner_exec, fs::perm_options::add);
  // The lines are mixed on purpose: disks alternate and QUIM.EXE appears twice. The third field
  // covers the ways to name a target: DATEN lies below the chosen directory, \DOKU below the root
  // of its drive, D:\QUIM\GRAFIK is complete, and a missing field means the chosen directory
  // itself.
  WriteInf(std::string(kSetupSection) +
           "[FILES]\n"
           "2:DATEN\\WORTE.TXT,Wortliste,DATEN\n"
           "1:QUIM.EXE,Das Programm\n"
           "1:LIES.TXT,,\\DOKU\n"
           "2:GLEICH.DAT,zweite,ZIEL\n"
           "1:QUIM.EXE,Das Programm\n"
           "1:BEIDE.DAT,Beide\n"
           "1:TEXT.TXT,Text\n"
           "2:BILD.BIN,Bild,D:\\QUIM\\GRAFIK\n"
           "1:GLEICH.DAT,erste,ZIEL\n"
           "[INI]\n"
           "QUIM.INI,Pfade,Daten,{DIR}\\DATEN\n"
           ",Spiel,Pfad,{DIR}\n");
  // The first file of disk 2 is not on A:, so the prompt comes; B:\ stays in force.
  ASSERT_EQ(Run("key Enter\nkey Enter\ndump prompt.txt\ntype B:\\\nkey Enter\n"
                "dump exit.txt\nkey Enter\n"),
            0);
  const std::string prompt = Dump("prompt.txt");
  EXPECT_EQ(
      DumpRow(prompt, 7, 16).substr(0, 48),
      "\xC9" + std::string(13, '\xCD') + " QUIM Installation " + std::string(14, '\xCD') + "\xBB");
  EXPECT_EQ(DumpRow(prompt, 9, 18).substr(0, 39), "Bitte legen Sie die Datendiskette ein. ");
  EXPECT_EQ(DumpRow(prompt, 12, 20).substr(0, 4), "A:\\ ");
  EXPECT_TRUE(Shows(Dump("exit.txt"), "QUIM ist installiert."));

  const fs::path quim = DriveD() / "QUIM";
  EXPECT_EQ(ReadBytes(quim / "QUIM.EXE"), program);
  // Looks at the owner's bit alone, the one set on the sources above. BEIDE.DAT never had it and
  // serves as the counter-check that the bit is carried over and not set for every file.
  auto executable = [](const fs::path& p) {
    return (fs::status(p).permissions() & fs::perms::owner_exec) != fs::perms::none;
  };
  EXPECT_TRUE(executable(quim / "QUIM.EXE"));
  EXPECT_TRUE(executable(quim / "TEXT.TXT"));
  EXPECT_FALSE(executable(quim / "BEIDE.DAT"));
  EXPECT_EQ(ReadBytes(quim / "TEXT.TXT"), text);
  EXPECT_EQ(ReadText(quim / "BEIDE.DAT"), "plain");
  EXPECT_EQ(ReadText(DriveD() / "DOKU" / "LIES.TXT"), "Lies mich!\r\n");
  EXPECT_EQ(ReadBytes(quim / "GRAFIK" / "BILD.BIN"), picture);
  EXPECT_EQ(ReadBytes(quim / "DATEN" / "WORTE.TXT"), words);
  EXPECT_EQ(ReadText(quim / "ZIEL" / "GLEICH.DAT"), "von Diskette 2");
  // The source lies in DATEN and the target is DATEN too. Only the file name is joined to the
  // target, so the source's directory must not show up a second time below it.
  EXPECT_FALSE(fs::exists(quim / "DATEN" / "DATEN"));
  // Expected order: disk 1 before disk 2, and by name within a disk, whatever the order in the
  // INF. QUIM.EXE has one entry despite its two lines, and compressed files are logged under their
  // full names.
  EXPECT_EQ(LogLines(quim / "SETUP.LOG"), (std::vector<std::string>{
                                              "A:\\BEIDE.DAT -> D:\\QUIM\\BEIDE.DAT",
                                              "A:\\GLEICH.DAT -> D:\\QUIM\\ZIEL\\GLEICH.DAT",
                                              "A:\\LIES.TXT -> D:\\DOKU\\LIES.TXT",
                                              "A:\\QUIM.EXE -> D:\\QUIM\\QUIM.EXE",
                                              "A:\\TEXT.TXT -> D:\\QUIM\\TEXT.TXT",
                                              "B:\\BILD.BIN -> D:\\QUIM\\GRAFIK\\BILD.BIN",
                                              "B:\\DATEN\\WORTE.TXT -> D:\\QUIM\\DATEN\\WORTE.TXT",
                                              "B:\\GLEICH.DAT -> D:\\QUIM\\ZIEL\\GLEICH.DAT",
                                          }));
  // The edits come after the copying; a name without a directory is found or
  // made in the current directory, which is where the installer was started.
  EXPECT_EQ(ReadText(Root() / "QUIM.INI"), "[Pfade]\r\nDaten = D:\\QUIM\\DATEN\r\n");
  // No file name: the installer's own name with ".INI", beside it.
  EXPECT_EQ(ReadText(DiskA() / "setup.INI"), "[Spiel]\r\nPfad = D:\\QUIM\r\n");
  EXPECT_EQ(Output(), "Die Dateien wurden nach " + quim.string() + " installiert.\n");
}

// The faults that stop the tests' build of the installer (no free space, no
// file can be made) leave the shipped one, which the media hold, untouched.
TEST_F(SetupFlowTest, OnlyTheTestsBuildTakesDosFaults) {
  WriteText(DiskA() / "A.TXT", "a");
  std::string inf = std::string(kSetupSection) + "[FILES]\n1:A.TXT\n";
  inf.insert(inf.find("[DISKS]"), "NEEDSPACE=1\n");
  WriteInf(inf);
  const std::string script = "key Enter\nkey Enter\ndump after.txt\nkey Enter\nkey Esc\n";
  // Two faults joined by a semicolon. In the first run the space check already stops the
  // installer, as 0 KB is less than the 1 KB needed, so no file is attempted.
  const std::string faults = "free=0;create:*=5";
  ASSERT_EQ(Run(script, faults), 0);
  EXPECT_TRUE(Shows(Dump("after.txt"), "Zu wenig Platz frei.")) << Dump("after.txt");
  EXPECT_FALSE(fs::exists(DriveD() / "QUIM" / "A.TXT"));

  // Same script, same faults, other program: now the installation has to go through. The remaining
  // Enter closes the exit message, and the final Esc goes unused.
  UseShippedProgram();
  ASSERT_EQ(Run(script, faults), 0);
  EXPECT_TRUE(Shows(Dump("after.txt"), "QUIM ist installiert.")) << Dump("after.txt");
  EXPECT_EQ(ReadText(DriveD() / "QUIM" / "A.TXT"), "a");
}

// The log is extended, not started anew, so the same entry stands there twice. The second run also
// shows that a target file left by the first is no obstacle.
TEST_F(SetupFlowTest, TwoRunsAppendToTheLog) {
  WriteText(DiskA() / "A.TXT", "a");
  WriteInf(std::string(kSetupSection) + "[FILES]\n1:A.TXT\n");
  ASSERT_EQ(Run("key Enter\nkey Enter\nkey Enter\n"), 0);
  ASSERT_EQ(Run("key Enter\nkey Enter\nkey Enter\n"), 0);
  EXPECT_EQ(ReadText(DriveD() / "QUIM" / "SETUP.LOG"),
            "A:\\A.TXT -> D:\\QUIM\\A.TXT\r\nA:\\A.TXT -> D:\\QUIM\\A.TXT\r\n");
}

TEST_F(SetupFlowTest, MissingFilePromptsUntilCancelled) {
  WriteText(DiskA() / "A.TXT", "a");
  WriteText(DiskA() / "Z.TXT", "z");
  // FEHLT.TXT stands between two files that exist. That separates what was done before the failure
  // and is kept (A.TXT) from what comes after it and must not happen (Z.TXT and the edit of
  // QUIM.INI).
  WriteInf(std::string(kSetupSection) +
           "[FILES]\n1:A.TXT\n1:FEHLT.TXT\n1:Z.TXT\n[INI]\nD:\\QUIM.INI,A,B,C\n");
  // Enter at the prompt searches the same place again and brings the same prompt back; only Esc
  // gives up. The general error text follows, and the exit code is still 0.
  ASSERT_EQ(Run("key Enter\nkey Enter\n"
                "dump first.txt\nkey Enter\ndump second.txt\nkey Esc\n"
                "dump error.txt\nkey Enter\n"),
            0);
  for (const char* prompt : {"first.txt", "second.txt"}) {
    EXPECT_TRUE(Shows(Dump(prompt), "Bitte legen Sie die Programmdiskette ein.")) << prompt;
    // Between the SETUP text and the input line: the file looked for.
    EXPECT_EQ(DumpRow(Dump(prompt), 11, 19).substr(0, 26), "Nicht gefunden: FEHLT.TXT ");
  }
  const std::string error = Dump("error.txt");
  EXPECT_TRUE(Shows(error, " Information ")) << error;
  EXPECT_TRUE(Shows(error, "Die Installation ist misslungen."));
  EXPECT_EQ(ReadText(DriveD() / "QUIM" / "A.TXT"), "a");
  EXPECT_FALSE(fs::exists(DriveD() / "QUIM" / "Z.TXT"));
  EXPECT_FALSE(fs::exists(DriveD() / "QUIM.INI")) << "no edits after a failure";
  EXPECT_EQ(Output(), "") << "the current directory stays";
}

TEST_F(SetupFlowTest, FailedFileShowsItsMessageAndKeepsTheOldOne) {
  const auto data = SampleText(40000);
  const auto compressed = Implode(data, true, 2048);
  auto damaged_header = compressed;
  // The first byte of a DCL stream tells how literals are coded and may only be 0 or 1, so with 7
  // the expansion fails at the header. The stream cut in half fails later, once output has already
  // been produced.
  damaged_header[0] = 7;
  const std::vector<std::uint8_t> cut_short(compressed.begin(),
                                            compressed.begin() + compressed.size() / 2);
  struct Case {
    const char* name;
    const char* source;  // on A:, the name the data is stored under
    std::vector<std::uint8_t> bytes;
    std::string faults;
    // Takes the write permission from the existing B.DAT, which the installer must then leave
    // alone instead of replacing it.
    bool target_read_only;
  };
  const Case cases[] = {
      {"damaged compressed data", "B.DA$", damaged_header, "", false},
      {"compressed data cut short", "B.DA$", cut_short, "", false},
      {"full disk, plain", "B.DAT", data, "write:B.*=1000", false},
      {"full disk, compressed", "B.DA$", compressed, "write:B.*=1000", false},
      {"the target cannot be created", "B.DAT", data, "create:B.*=5", false},
      {"a read-only file of the target's name", "B.DAT", data, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty drive D:, so the log and the directory listing checked at the
    // end belong to this run alone. Both forms of B.DAT go as well, because a plain file left on
    // A: would be taken before the compressed one.
    fs::remove_all(DriveD());
    fs::remove_all(DiskA() / "B.DAT");
    fs::remove_all(DiskA() / "B.DA$");
    fs::create_directories(DriveD() / "QUIM");
    WriteText(DriveD() / "QUIM" / "B.DAT", "alt");
    // A file of the user's under a name that a temporary file might well have. The installer must
    // neither overwrite it while copying B.DAT nor remove it when cleaning up after the failure.
    WriteText(DriveD() / "QUIM" / "B.$$$", "des Benutzers");
    if (c.target_read_only) fs::permissions(DriveD() / "QUIM" / "B.DAT", fs::perms::owner_read);
    WriteText(DiskA() / "A.TXT", "a");
    WriteText(DiskA() / "C.TXT", "c");
    WriteBytes(DiskA() / c.source, c.bytes);
    WriteInf(std::string(kSetupSection) +
             "[FILES]\n1:A.TXT\n1:B.DAT\n1:C.TXT\n[INI]\nD:\\QUIM.INI,A,B,C\n");
    // Two messages follow each other: the first names the file, the second is the ERROR text of
    // the INF. Each needs its own Enter.
    ASSERT_EQ(Run("key Enter\nkey Enter\ndump failed.txt\nkey Enter\ndump error.txt\nkey Enter\n",
                  c.faults),
              0);
    const std::string failed = Dump("failed.txt");
    EXPECT_TRUE(Shows(failed, " Fehler ")) << failed;
    // The message wraps at a blank: 34 cells a line.
    EXPECT_EQ(DumpRow(failed, 10, 23).substr(0, 34), "Datei B.DAT konnte nicht          ");
    // "Datei B.DAT konnte nicht" takes 24 cells. With a blank and "installiert" it would be 36,
    // more than the 34 of a line, so the word moves to this row.
    EXPECT_EQ(DumpRow(failed, 11, 23).substr(0, 20), "installiert werden! ");
    EXPECT_TRUE(Shows(DumpRow(failed, 14), "Abbruch"));
    EXPECT_TRUE(Shows(Dump("error.txt"), "Die Installation ist misslungen."));
    EXPECT_EQ(ReadText(DriveD() / "QUIM" / "B.DAT"), "alt");
    EXPECT_EQ(ReadText(DriveD() / "QUIM" / "B.$$$"), "des Benutzers");
    EXPECT_EQ(ReadText(DriveD() / "QUIM" / "A.TXT"), "a");
    // The full listing also catches what no single check would: a partly written or temporary file
    // left behind, or C.TXT copied in spite of the failure before it.
    EXPECT_EQ(Listing(DriveD() / "QUIM"),
              (std::vector<std::string>{"A.TXT", "B.$$$", "B.DAT", "SETUP.LOG"}));
    EXPECT_FALSE(fs::exists(DriveD() / "QUIM.INI"));
    // Only what was installed whole is in the log.
    EXPECT_EQ(LogLines(DriveD() / "QUIM" / "SETUP.LOG"),
              std::vector<std::string>{"A:\\A.TXT -> D:\\QUIM\\A.TXT"});
    // Gives the owner write permission again after the read-only case, so that no protected file
    // is left for the next round or the cleanup.
    fs::permissions(DriveD() / "QUIM" / "B.DAT", fs::perms::owner_all);
  }
}

TEST_F(SetupFlowTest, DamagedMediaAreNeverInstalled) {
  const auto data = SampleText(40000);
  const auto compressed = Implode(data, true, 2048);
  // Builds the value of a [CHECKSUMS] line: the length, a comma and the CRC-32 as eight
  // hexadecimal digits. Both describe the expanded data, so one value fits the plain and the
  // compressed form. The buffer's ninth byte is for the terminating zero.
  const std::string checksum = std::to_string(data.size()) + "," + [&] {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", dcl::Crc32(0, data.data(), data.size()));
    return std::string(hex);
  }();
  auto changed = data;
  // Flips one bit and leaves the length at its old value, so only the CRC can give this file away.
  // The longer file below differs in its length as well.
  changed[20000] ^= 0x20;
  auto longer = data;
  longer.push_back('x');
  struct Case {
    std::string name;
    const char* stored_as;
    std::vector<std::uint8_t> bytes;
    bool with_checksums;
    bool installs;
  };
  std::vector<Case> cases = {
      {"a changed byte in a plain file", "B.DAT", changed, true, false},
      {"a plain file one byte longer", "B.DAT", longer, true, false},
      {"the right file", "B.DA$", compressed, true, true},
      {"without checksums a changed file installs as before", "B.DAT", changed, false, true},
  };
  // Single bits flipped across the compressed stream: whether the decoder
  // notices or expands something else, nothing wrong may be installed.
  for (std::size_t at : {3ul, 100ul, compressed.size() / 3, compressed.size() / 2,
                         compressed.size() - 40, compressed.size() - 2}) {
    auto flipped = compressed;
    // The offset also selects the bit, so different positions within a byte are hit: offset 3
    // flips bit 3 (0x08), offset 100 flips bit 4 (0x10).
    flipped[at] ^= static_cast<std::uint8_t>(1u << (at % 8));
    cases.push_back({"bit flipped at " + std::to_string(at), "B.DA$", flipped, true, false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(DriveD());
    fs::remove(DiskA() / "B.DAT");
    fs::remove(DiskA() / "B.DA$");
    fs::create_directories(DriveD() / "QUIM");
    WriteText(DriveD() / "QUIM" / "B.DAT", "alt");
    WriteBytes(DiskA() / c.stored_as, c.bytes);
    WriteInf(std::string(kSetupSection) + "[FILES]\n1:B.DAT\n" +
             (c.with_checksums ? "[CHECKSUMS]\n1:B.DAT=" + checksum + "\n" : ""));
    // Written for the longer way, with the message about the file and then the general one. Where
    // the installation succeeds, the first Enter after end.txt ends the run and the rest is not
    // used.
    ASSERT_EQ(Run("key Enter\nkey Enter\ndump end.txt\nkey Enter\ndump after.txt\nkey Enter\n"), 0);
    if (c.installs) {
      EXPECT_TRUE(Shows(Dump("end.txt"), "QUIM ist installiert.")) << Dump("end.txt");
      // With checksums the case holds the compressed stream, so the installed file must equal the
      // expanded data. Without them the changed plain file is copied as it is, since there is
      // nothing to compare it with.
      EXPECT_EQ(ReadBytes(DriveD() / "QUIM" / "B.DAT"), c.with_checksums ? data : c.bytes);
      continue;
    }
    EXPECT_TRUE(Shows(Dump("end.txt"), "Datei B.DAT konnte nicht")) << Dump("end.txt");
    EXPECT_TRUE(Shows(Dump("after.txt"), "Die Installation ist misslungen."));
    EXPECT_EQ(ReadText(DriveD() / "QUIM" / "B.DAT"), "alt");
    // Not even SETUP.LOG may exist: it records installed files, and B.DAT was the only one listed.
    EXPECT_EQ(Listing(DriveD() / "QUIM"), std::vector<std::string>{"B.DAT"});
  }
}

TEST_F(SetupFlowTest, SetupInfThatNamesNoFileIsRefusedWhenLoaded) {
  struct Case {
    const char* files;
    const char* row10;  // the message wraps at blanks: 34 cells a line
    const char* row11;
  };
  // The faults are a quote that is never closed, a line with nothing after the disk number, and a
  // malformed checksum. The rows are in code page 437, where 0x81 is "ü". That literal is split
  // because the "f" after it is a hexadecimal digit and would be read as part of the escape.
  const Case cases[] = {
      {"1:A.TXT\n1:\"B.TXT,Etikett\n", "SETUP.INF ist fehlerhaft: die",
       "Zeile \"1:\"B.TXT,Etikett\" nennt"},
      {"1:A.TXT\n1:\n", "SETUP.INF ist fehlerhaft: die", "Zeile \"1:\" nennt keine Datei."},
      {"1:A.TXT\n[CHECKSUMS]\n1:A.TXT=1,2\n", "SETUP.INF ist fehlerhaft: die",
       "Pr\x81"
       "fsumme \"1:A.TXT=1,2\" ist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    WriteText(DiskA() / "A.TXT", "a");
    WriteInf(std::string(kSetupSection) + "[FILES]\n" + c.files);
    // The first dump already shows the fault, without any key before it: the INF is checked on
    // loading, ahead of the welcome dialog. The code is 1, as for a missing SETUP.INF.
    EXPECT_EQ(Run("dump fault.txt\nkey Enter\n"), 1);
    const std::string fault = Dump("fault.txt");
    EXPECT_TRUE(Shows(DumpRow(fault, 8), " Fehler ")) << fault;
    EXPECT_EQ(DumpRow(fault, 10, 23).substr(0, std::strlen(c.row10)), c.row10) << fault;
    EXPECT_EQ(DumpRow(fault, 11, 23).substr(0, std::strlen(c.row11)), c.row11) << fault;
    EXPECT_TRUE(fs::is_empty(DriveD()));
  }
}

TEST_F(SetupFlowTest, TargetDirectoryIsRefusedWithItsReason) {
  WriteText(DiskA() / "PROGRAMM.BIN", "p");
  WriteInf(std::string(kSetupSection) + "[FILES]\n1:PROGRAMM.BIN\n");
  const std::string long_dir = "D:\\" + std::string(66, 'L');  // 3 + 66 + 1 + 12 > 79
  // Relative to the current directory on C:, the host's root, it outgrows 79.
  const std::string long_relative(79 - 3, 'R');
  struct Case {
    std::string typed;
    const char* row10;
    const char* row11;
  };
  // Three different reasons: an unknown drive, a directory that fits but leaves no room for the
  // longest file name, and a directory that is too long by itself. An empty row11 compares zero
  // characters and so checks nothing.
  const Case cases[] = {
      {"Q:\\SPIEL", "Das Laufwerk Q: gibt es nicht.", ""},
      {long_dir, "Das Verzeichnis ist zu lang f\x81r", "die Datei PROGRAMM.BIN: ein Pfad"},
      {long_relative, "Das Verzeichnis ist zu lang: ein",
       "Pfad darf h\x94"
       "chstens 79 Zeichen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A refusal is not the end: Enter closes the message, the directory dialog comes back, and Esc
    // leaves it with 0. The checks below make sure that no directory was made before the refusal.
    ASSERT_EQ(Run("key Enter\ntype " + c.typed +
                  "\nkey Enter\ndump refused.txt\nkey Enter\n"
                  "dump again.txt\nkey Esc\n"),
              0);
    const std::string refused = Dump("refused.txt");
    EXPECT_TRUE(Shows(DumpRow(refused, 8), " Fehler ")) << refused;
    EXPECT_EQ(DumpRow(refused, 10, 23).substr(0, std::strlen(c.row10)), c.row10) << refused;
    EXPECT_EQ(DumpRow(refused, 11, 23).substr(0, std::strlen(c.row11)), c.row11) << refused;
    EXPECT_TRUE(Shows(Dump("again.txt"), "In welches Verzeichnis soll QUIM?"));
    EXPECT_TRUE(fs::is_empty(DriveD()));
    EXPECT_FALSE(fs::exists(Root() / long_relative));
  }
}

TEST_F(SetupFlowTest, FailedEditEndsWithTheErrorText) {
  WriteText(DiskA() / "A.TXT", "a");
  // 25 bytes, ending with the DOS end-of-file character 0x1A. The added line is 25 bytes long as
  // well, so the limit of 30 set below is enough for the old text but is reached within the new
  // line. Afterwards the file must be byte for byte the old one.
  const std::string autoexec = "@ECHO OFF\r\nPROMPT $P$G\r\n\x1A";
  WriteText(DriveD() / "AUTOEXEC.BAT", autoexec);
  WriteInf(std::string(kSetupSection) +
           "[FILES]\n1:A.TXT\n[INI]\nAUTOEXEC.BAT,,,SET PATH=%PATH%;{DIR}\n");
  // The disk fills up while the new AUTOEXEC.BAT is written.
  ASSERT_EQ(Run("key Enter\nkey Enter\ndump failed.txt\nkey Enter\ndump error.txt\nkey Enter\n",
                "write:AUTOEXEC.BAT=30"),
            0);
  const std::string failed = Dump("failed.txt");
  EXPECT_TRUE(Shows(failed, " Fehler ")) << failed;
  EXPECT_EQ(DumpRow(failed, 10, 23).substr(0, 34), "Datei AUTOEXEC.BAT konnte nicht   ");
  EXPECT_EQ(DumpRow(failed, 11, 23).substr(0, 17), "ge\x84ndert werden! ");
  EXPECT_TRUE(Shows(Dump("error.txt"), "Die Installation ist misslungen."));
  EXPECT_EQ(ReadText(DriveD() / "AUTOEXEC.BAT"), autoexec);
  // QUIM is there because A.TXT was copied before the edits began, and it stays. No half-written
  // copy of AUTOEXEC.BAT may lie beside the original.
  EXPECT_EQ(Listing(DriveD()), (std::vector<std::string>{"AUTOEXEC.BAT", "QUIM"}));
  EXPECT_EQ(Output(), "") << "the current directory stays";
}

TEST_F(SetupFlowTest, SecondInstallationRepeatsNoLine) {
  WriteText(DiskA() / "A.TXT", "a");
  WriteText(DriveD() / "AUTOEXEC.BAT", "@ECHO OFF\r\n");
  // The media's own way to write an INI file: emptied, then line by line.
  WriteInf(std::string(kSetupSection) +
           "[FILES]\n1:A.TXT\n[INI]\nAUTOEXEC.BAT,,,SET PATH=%PATH%;{DIR}\n"
           "QUIM.INI,,,{REWRITE}\nQUIM.INI,,,[Quim]\nQUIM.INI,,,Pfad = {DIR}\n");
  // Both rounds expect the same contents, for two reasons: the PATH line is not added when it is
  // already there, and {REWRITE} empties QUIM.INI before its lines are written again. Nothing is
  // reset between the rounds; that is the point of the test.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(Run("key Enter\nkey Enter\nkey Enter\n"), 0);
    EXPECT_EQ(ReadText(DriveD() / "AUTOEXEC.BAT"), "@ECHO OFF\r\nSET PATH=%PATH%;D:\\QUIM\r\n");
    EXPECT_EQ(ReadText(DriveD() / "QUIM" / "QUIM.INI"), "[Quim]\r\nPfad = D:\\QUIM\r\n");
  }
}

TEST_F(SetupFlowTest, MediaWorkFromALongPathWithoutDosDrives) {
  // The installer's directory is drive A: then; the target is named on C:,
  // the host's root.
  const fs::path media = Root() / std::string(90, 'm') / "disk1";
  fs::create_directories(media);
  fs::copy_file(DiskA() / "setup", media / "setup");
  WriteText(media / "A.TXT", "a");
  testsupport::WriteText(media / "SETUP.INF",
                         "[SETUP]\r\nEXIT=Fertig.\r\n[DISKS]\r\n1=A,Diskette 1\r\n[FILES]\r\n"
                         "1:A.TXT\r\n");
  // The INF has no DEFDIR, so the target must be typed. It is the host's path with "C:" in front,
  // forward slashes included.
  const std::string target = "C:" + (Root() / "ziel").string();
  ASSERT_EQ(RunWithoutDrives(media / "setup", "key Enter\ntype " + target +
                                                  "\nkey Enter\ndump exit.txt\nkey Enter\n"),
            0);
  EXPECT_TRUE(Shows(Dump("exit.txt"), "Fertig.")) << Dump("exit.txt");
  EXPECT_EQ(ReadText(Root() / "ziel" / "A.TXT"), "a");
  // The log shows the target with backslashes, whatever was typed: C:/tmp/ziel would be logged as
  // C:\tmp\ziel\A.TXT. The drive's two characters are split off first, and the slashes are
  // exchanged in the rest.
  EXPECT_EQ(LogLines(Root() / "ziel" / "SETUP.LOG"),
            std::vector<std::string>{"A:\\A.TXT -> " + target.substr(0, 2) + [&] {
              std::string dos = target.substr(2);
              std::replace(dos.begin(), dos.end(), '/', '\\');
              return dos;
            }() + "\\A.TXT"});
}

}  // namespace

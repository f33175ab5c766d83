// The configuration edits: keys set in INI-form files, lines appended to
// text files, that a failed edit never loses or cuts the file it works on
// and is reported, and what a replaced file keeps of the user's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "setup/edit_files.h"
#include "setup/paths.h"
#include "tests/setup/drives.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using setup::SetIniValue;
using testsupport::Listing;
using testsupport::ReadText;
using testsupport::WriteText;

// One line in a run of its own.
std::optional<std::string> EditLine(const std::string& line, const std::string& target_dir) {
  // Gives nothing on success and otherwise the name of the file that failed. Because the run lasts
  // for this one line, it remembers nothing of earlier calls; tests about repeated lines keep a
  // `TEditRun` of their own.
  return setup::TEditRun(target_dir).EditLine(line);
}

class SetupEditTest : public DrivesTest {
 protected:
  // The same file that the tests pass to the code as C:\TEST.INI, since the fixture maps C: onto
  // `C()`.
  fs::path Ini() const { return C() / "TEST.INI"; }
};

TEST_F(SetupEditTest, SetIniValueChangesOnlyWhatItMust) {
  // 305 characters in all, to show that a line longer than 255 is neither cut nor split when it is
  // copied.
  const std::string long_line = "LANG=" + std::string(300, 'x');
  struct Case {
    const char* name;
    std::string before;
    const char *section, *key, *value;
    std::string after;
  };
  // A written line has the form "key = value" with the caller's spelling of the key, whatever
  // stood there before. With an empty section the first line is passed over as if it were the
  // header: in "X=1, Y=2" the X on line one is not seen, so "X = 9" is added at the end. A lone CR
  // or LF also ends a line; a replaced line keeps that end, while a new one gets CR LF. The case
  // with zero bytes gives its length, as a plain literal would end at the first zero.
  const Case cases[] = {
      {"the key's line is replaced, the others stay exactly",
       "[Sound]\r\n  volume  =3\r\n  Bass = tief  \r\n[Grafik]\r\nModus=VGA\r\n", "sound", "Volume",
       "7", "[Sound]\r\nVolume = 7\r\n  Bass = tief  \r\n[Grafik]\r\nModus=VGA\r\n"},
      {"a new key goes before the next section", "[Sound]\r\nBass=1\r\n[Grafik]\r\nModus=VGA\r\n",
       "Sound", "Volume", "7", "[Sound]\r\nBass=1\r\nVolume = 7\r\n[Grafik]\r\nModus=VGA\r\n"},
      {"a new key in the last section goes after the last line",
       "[Grafik]\r\nModus=VGA\r\n[Sound]\r\nBass=1", "Sound", "Volume", "7",
       "[Grafik]\r\nModus=VGA\r\n[Sound]\r\nBass=1\r\nVolume = 7\r\n"},
      {"after a header on the last line come an empty line and the key",
       "[Grafik]\r\nModus=VGA\r\n[Sound]\r\n", "Sound", "Volume", "7",
       "[Grafik]\r\nModus=VGA\r\n[Sound]\r\n\r\nVolume = 7\r\n"},
      {"only the first section and the first key of a name",
       "[Sound]\r\nVolume=1\r\nVolume=2\r\n[Sound]\r\nVolume=3\r\n", "Sound", "Volume", "7",
       "[Sound]\r\nVolume = 7\r\nVolume=2\r\n[Sound]\r\nVolume=3\r\n"},
      {"a header is matched trimmed and in any case", " \"[sound]\" \r\nvolume=1\r\n", "SOUND",
       "VOLUME", "7", " \"[sound]\" \r\nVOLUME = 7\r\n"},
      {"a section that is not there leaves the file as it was", "[A]\r\nX=1\r\n", "B", "X", "2",
       "[A]\r\nX=1\r\n"},
      {"an empty section passes over the first line", "X=1\r\nY=2\r\n", "", "X", "9",
       "X=1\r\nY=2\r\nX = 9\r\n"},
      {"an empty section searches the key in all later lines", "Volume=1\r\n[A]\r\nX=1\r\n", "",
       "X", "9", "Volume=1\r\n[A]\r\nX = 9\r\n"},
      {"a long line is copied whole", "[A]\r\n" + long_line + "\r\n", "A", "K", "1",
       "[A]\r\n" + long_line + "\r\nK = 1\r\n"},
      {"the text ends at an end-of-file mark, which stays", "[A]\r\nK=1\r\n\x1A", "A", "K", "2",
       "[A]\r\nK = 2\r\n\x1A"},
      {"the bytes after a mark in the middle stay as they were",
       "[A]\r\nK=1\r\n\x1A[After]\r\nX=1\r\n\x1A\r\n", "A", "N", "2",
       "[A]\r\nK=1\r\nN = 2\r\n\x1A[After]\r\nX=1\r\n\x1A\r\n"},
      {"every line keeps its own end; a replaced one keeps the old one's",
       "[A]\nK=1\rX=2\n[B]\r\nY=3", "A", "K", "9", "[A]\nK = 9\rX=2\n[B]\r\nY=3"},
      {"a new key after a last line without an end first ends that line", "[A]\nX=1", "A", "K", "9",
       "[A]\nX=1\r\nK = 9\r\n"},
      {"a header without an end on the last line", "X\n[A]", "A", "K", "9",
       "X\n[A]\r\n\r\nK = 9\r\n"},
      {"a file without the section keeps even a last line without an end", std::string("\0@\0", 3),
       "A", "K", "9", std::string("\0@\0", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(Ini(), c.before);
    // True is expected even where the section is missing and nothing changes: that counts as done,
    // not as a failure.
    EXPECT_TRUE(SetIniValue(c.section, c.key, c.value, "C:\\TEST.INI"));
    EXPECT_EQ(ReadText(Ini()), c.after);
    // The edit goes through a temporary file, and none may be left beside the result.
    EXPECT_EQ(Listing(C()), std::vector<std::string>{"TEST.INI"});
  }
}

TEST_F(SetupEditTest, SetIniValueCreatesAMissingFile) {
  // Unlike an existing file without the section, which is left alone, a missing file is created
  // together with the section's header.
  SetIniValue("Sound", "Volume", "7", "D:\\NEU.INI");
  EXPECT_EQ(ReadText(D() / "NEU.INI"), "[Sound]\r\nVolume = 7\r\n");
  // An empty section name is written out as it is, which gives the header "[]".
  SetIniValue("", "X", "9", "D:\\LEER.INI");
  EXPECT_EQ(ReadText(D() / "LEER.INI"), "[]\r\nX = 9\r\n");
}

TEST_F(SetupEditTest, SetIniValueLooksInTheCurrentDirectoryFirst) {
  fs::create_directories(D() / "WIN");
  WriteText(C() / "SYSTEM.INI", "[A]\r\nX=0\r\n");
  WriteText(D() / "WIN" / "SYSTEM.INI", "[A]\r\nX=0\r\n");
  // The path names the copy on D:, but the bare file name is looked up in the current directory
  // first, so the one on C: is changed and the named one stays as it was.
  SetIniValue("A", "K", "1", "D:\\WIN\\SYSTEM.INI");
  EXPECT_EQ(ReadText(C() / "SYSTEM.INI"), "[A]\r\nX=0\r\nK = 1\r\n");
  EXPECT_EQ(ReadText(D() / "WIN" / "SYSTEM.INI"), "[A]\r\nX=0\r\n");
  // Then in its own directory, then in that directory's root.
  WriteText(D() / "ROOT.INI", "[A]\r\nX=0\r\n");
  SetIniValue("A", "K", "2", "D:\\WIN\\ROOT.INI");
  EXPECT_EQ(ReadText(D() / "ROOT.INI"), "[A]\r\nX=0\r\nK = 2\r\n");
  EXPECT_FALSE(fs::exists(D() / "WIN" / "ROOT.INI"));
}

TEST_F(SetupEditTest, FailedTemporaryFileLeavesTheFileAsItWas) {
  // About 2000 bytes, far more than the 100 that one case lets through, so that write breaks off
  // in the middle of the copy.
  const std::string before = "[Sound]\r\nVolume=3\r\n" + std::string(2000, ';') + "\r\n";
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below can capture nothing. An `ASSERT_EQ` inside
    // one leaves just the lambda, not the test.
    void (*fault)();
  };
  // The temporary file counts as the file it replaces.
  const Case cases[] = {
      {"the temporary file cannot be created",
       [] { dos::faults::FailCreate("TEST.INI", dos::kAccessDenied); }},
      {"the temporary file cannot be written whole",
       [] { dos::faults::LimitWrites("TEST.INI", 100); }},
      {"a read-only file cannot be replaced",
       [] { ASSERT_EQ(dos::SetFAttr("C:\\TEST.INI", dos::kReadOnly), dos::kOk); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes back the read-only attribute, which a case sets on the file itself and `Reset` does
    // not clear. Without this, `WriteText` could fail on the file for an ordinary user, and the
    // read-only case would have to stay last.
    if (fs::exists(Ini())) fs::permissions(Ini(), fs::perms::owner_write, fs::perm_options::add);
    WriteText(Ini(), before);
    dos::faults::Reset();
    // Comes after `WriteText` and `Reset`: set earlier, the fault would be cleared again, or a
    // read-only file would stand in the way of preparing the case.
    c.fault();
    EXPECT_FALSE(SetIniValue("Sound", "Volume", "7", "C:\\TEST.INI"));
    // The old text must be there in full, not merely most of it: the failure may cost the edit but
    // never the file.
    EXPECT_EQ(ReadText(Ini()), before);
    EXPECT_EQ(Listing(C()), std::vector<std::string>{"TEST.INI"});
  }
}

TEST_F(SetupEditTest, ReplacedFilesKeepWhatIsTheUsers) {
  // A user's file of mode 600, named through a link, beside a file of the
  // name that temporary files once had.
  fs::create_directories(D() / "home");
  WriteText(D() / "home" / "QUIM.INI", "[A]\r\nX=1\r\n");
  WriteText(D() / "home" / "AUTOEXEC.BAT", "@ECHO OFF\r\n");
  ASSERT_EQ(::chmod((D() / "home" / "QUIM.INI").c_str(), 0600), 0);
  const bool root = ::geteuid() == 0;  // giving files away needs root (as in CI)
  if (root) {
    ASSERT_EQ(::chown((D() / "home" / "QUIM.INI").c_str(), 1234, 5678), 0);
  }
  // Replacing a file by renaming another over it would turn the link into a plain file and leave
  // the real one in home unchanged. The edit therefore has to follow the link and replace its
  // target.
  fs::create_symlink(D() / "home" / "QUIM.INI", D() / "QUIM.INI");
  fs::create_symlink(D() / "home" / "AUTOEXEC.BAT", D() / "AUTOEXEC.BAT");
  // Files of this name lie both beside the link and beside its target, so an edit that used the
  // name for its temporary file in either directory would be caught.
  WriteText(D() / "QUIM.$$$", "mine");
  WriteText(D() / "home" / "QUIM.$$$", "mine too");
  // The two calls take the two ways a file is rewritten, setting a key and appending a line; both
  // must keep the link.
  EXPECT_TRUE(SetIniValue("A", "Y", "2", "D:\\QUIM.INI"));
  EXPECT_EQ(EditLine("AUTOEXEC.BAT,,,SET QUIM=1", "D:\\"), std::nullopt);

  EXPECT_TRUE(fs::is_symlink(D() / "QUIM.INI"));
  EXPECT_TRUE(fs::is_symlink(D() / "AUTOEXEC.BAT"));
  EXPECT_EQ(ReadText(D() / "home" / "QUIM.INI"), "[A]\r\nX=1\r\nY = 2\r\n");
  EXPECT_EQ(ReadText(D() / "home" / "AUTOEXEC.BAT"), "@ECHO OFF\r\nSET QUIM=1\r\n");
  // `stat` follows links and is given the real file anyway, so the mode and owner checked are
  // those of the file now in home, the one the edit put there.
  struct stat st {};
  ASSERT_EQ(::stat((D() / "home" / "QUIM.INI").c_str(), &st), 0);
  // The mask takes in the set-id and sticky bits besides the permissions, so an extra bit would
  // show too. A new file made with default rights would typically be readable by others.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
  }
  EXPECT_EQ(ReadText(D() / "QUIM.$$$"), "mine");
  EXPECT_EQ(ReadText(D() / "home" / "QUIM.$$$"), "mine too");
  EXPECT_EQ(Listing(D() / "home"),
            (std::vector<std::string>{"AUTOEXEC.BAT", "QUIM.$$$", "QUIM.INI"}));
}

TEST_F(SetupEditTest, AppendedLineGoesWhereTheTextEnds) {
  const std::string tail(200, 'x');
  const std::string large(40000, 'a');  // the mark lies beyond the first read
  struct Case {
    const char* name;
    // No value means that the file does not exist, which is a different case from an empty one.
    std::optional<std::string> before;
    std::string after;
  };
  // A mark on the last byte gives way to the new line, but one with bytes behind it is kept and
  // the line goes in front of it: "A, mark, tail" becomes "A, NEU, mark, tail", so the tail does
  // not turn into text. Where B follows the mark the literal is split, because B is a hex digit
  // and would be read as part of the escape.
  const Case cases[] = {
      {"a missing file is created", std::nullopt, "NEU\r\n"},
      {"an empty file", "", "NEU\r\n"},
      {"after the last line", "A\r\nB\r\n", "A\r\nB\r\nNEU\r\n"},
      {"a text that ends inside a line gets its line end", "A\r\nB", "A\r\nB\r\nNEU\r\n"},
      {"a mark on the last byte is overwritten", "A\r\n\x1A", "A\r\nNEU\r\n"},
      {"a mark alone", "\x1A", "NEU\r\n"},
      {"bytes after the mark stay behind the new line", "A\r\n\x1A" + tail,
       "A\r\nNEU\r\n\x1A" + tail},
      {"the first mark counts",
       "A\r\n\x1A"
       "B\r\n\x1A",
       "A\r\nNEU\r\n\x1A"
       "B\r\n\x1A"},
      {"a mark far into the file", large + "\r\n\x1A" + tail, large + "\r\nNEU\r\n\x1A" + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the last case left, as the case of a missing file needs; removing a file that is
    // not there is no error.
    fs::remove(C() / "T.TXT");
    if (c.before) WriteText(C() / "T.TXT", *c.before);
    EXPECT_EQ(setup::AppendTextLine("C:\\T.TXT", "NEU"), dos::kOk);
    EXPECT_EQ(ReadText(C() / "T.TXT"), c.after);
    EXPECT_EQ(Listing(C()), std::vector<std::string>{"T.TXT"});
  }
}

TEST_F(SetupEditTest, FailedEditIsReportedAndLeavesTheFileWhole) {
  fs::create_directories(D() / "QUIM");
  const std::string autoexec = "@ECHO OFF\r\nPROMPT $P$G\r\n\x1A";
  struct Case {
    const char* name;
    std::string line;
    void (*fault)();
    const char* file;  // the name reported
  };
  // The first case is sized to fail late: the file has 25 bytes and would grow to 49, with its
  // mark overwritten, so a limit of 30 is reached inside the new line. The last case needs no
  // fault, since the directory FEHLT is missing. The name reported is the bare file name, without
  // drive or directory.
  const Case cases[] = {
      {"the disk fills up during an append", "AUTOEXEC.BAT,,,SET PATH=%PATH%;D:\\QUIM",
       [] { dos::faults::LimitWrites("AUTOEXEC.BAT", 30); }, "AUTOEXEC.BAT"},
      {"the file cannot be replaced", "AUTOEXEC.BAT,,,SET X=1",
       [] { dos::faults::FailCreate("AUTOEXEC.BAT", dos::kWriteProtected); }, "AUTOEXEC.BAT"},
      {"it cannot be read", "AUTOEXEC.BAT,,,SET X=1",
       [] { dos::faults::FailOpen("AUTOEXEC.BAT", dos::kDriveNotReady); }, "AUTOEXEC.BAT"},
      {"emptying it fails", "AUTOEXEC.BAT,,,{REWRITE}",
       [] { dos::faults::FailCreate("AUTOEXEC.BAT", dos::kWriteProtected); }, "AUTOEXEC.BAT"},
      {"a key in a file that cannot be read", "D:\\AUTOEXEC.BAT,A,B,C",
       [] { dos::faults::FailOpen("AUTOEXEC.BAT", dos::kDriveNotReady); }, "AUTOEXEC.BAT"},
      {"a new INI file in a missing directory", "D:\\FEHLT\\QUIM.INI,A,B,C", [] {}, "QUIM.INI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(D() / "AUTOEXEC.BAT", autoexec);
    dos::faults::Reset();
    c.fault();
    // AUTOEXEC.BAT is in neither the current directory nor D:\QUIM, so the run finds it in the
    // root of the target's drive.
    EXPECT_EQ(EditLine(c.line, "D:\\QUIM"), std::optional<std::string>(c.file));
    dos::faults::Reset();
    EXPECT_EQ(ReadText(D() / "AUTOEXEC.BAT"), autoexec);
    // This listing names directories too: QUIM appears, and FEHLT must not have been created.
    EXPECT_EQ(Listing(D()), (std::vector<std::string>{"AUTOEXEC.BAT", "QUIM"}));
  }
}

TEST_F(SetupEditTest, LinesTheFileHeldBeforeAreNotAppendedAgain) {
  fs::create_directories(D() / "QUIM");
  WriteText(D() / "AUTOEXEC.BAT", "@ECHO OFF\r\nSET PATH=%PATH%;D:\\QUIM\r\n");
  {
    setup::TEditRun run("D:\\QUIM");
    // {DIR} is replaced before the comparison, so the line equals the one already in the file and
    // is left out, which still counts as success.
    EXPECT_EQ(run.EditLine("AUTOEXEC.BAT,,,SET PATH=%PATH%;{DIR}"), std::nullopt);
    // Lines new to the file go in as often as the INF lists them.
    EXPECT_EQ(run.EditLine("AUTOEXEC.BAT,,,REM QUIM"), std::nullopt);
    // The comparison is with what the file held when the run began, not with what the run has
    // added, so the second copy goes in as well.
    EXPECT_EQ(run.EditLine("AUTOEXEC.BAT,,,REM QUIM"), std::nullopt);
  }
  EXPECT_EQ(ReadText(D() / "AUTOEXEC.BAT"),
            "@ECHO OFF\r\nSET PATH=%PATH%;D:\\QUIM\r\nREM QUIM\r\nREM QUIM\r\n");
  // Emptied in this run, the file no longer holds what it held before.
  setup::TEditRun again("D:\\QUIM");
  // The file now holds REM QUIM from the first run, so this run would normally skip that line.
  // Emptying the file also drops the memory of its old lines, and the next call appends it.
  EXPECT_EQ(again.EditLine("AUTOEXEC.BAT,,,{REWRITE}"), std::nullopt);
  EXPECT_EQ(again.EditLine("AUTOEXEC.BAT,,,REM QUIM"), std::nullopt);
  EXPECT_EQ(ReadText(D() / "AUTOEXEC.BAT"), "REM QUIM\r\n");
}

TEST_F(SetupEditTest, EditLineAppendsEmptiesAndSetsWithTheTargetDirectory) {
  fs::create_directories(D() / "QUIM");
  WriteText(D() / "AUTOEXEC.BAT", "@ECHO OFF\r\n\x1A");
  WriteText(D() / "QUIM" / "LIES.TXT", "alter Text\r\n");
  EditLine("AUTOEXEC.BAT,,,SET QUIM={dir}", "D:\\QUIM");
  // Quotes and blanks around the fields do not count: the two middle fields are still empty, so
  // the line does not set a key, and the command is known in any case.
  EditLine("\"LIES.TXT\", , ,{ReWrite}", "D:\\QUIM");
  // Found nowhere, NEU.TXT is created in the target directory; the second line then finds it there
  // and goes behind the first.
  EditLine("NEU.TXT,,,erste Zeile", "D:\\QUIM");
  EditLine("NEU.TXT,,,zweite Zeile", "D:\\QUIM");
  // The quotes keep the comma inside the value; without them it would end the field after DATEN.
  // Both spellings of the placeholder are replaced.
  EditLine("D:\\QUIM\\QUIM.INI,Pfade,Daten,\"{DIR}\\DATEN, {Dir}\\BILDER\"", "D:\\QUIM");
  // The end-of-file mark of the target root's AUTOEXEC.BAT is overwritten.
  EXPECT_EQ(ReadText(D() / "AUTOEXEC.BAT"), "@ECHO OFF\r\nSET QUIM=D:\\QUIM\r\n");
  EXPECT_EQ(ReadText(D() / "QUIM" / "LIES.TXT"), "");
  EXPECT_EQ(ReadText(D() / "QUIM" / "NEU.TXT"), "erste Zeile\r\nzweite Zeile\r\n");
  EXPECT_EQ(ReadText(D() / "QUIM" / "QUIM.INI"),
            "[Pfade]\r\nDaten = D:\\QUIM\\DATEN, D:\\QUIM\\BILDER\r\n");
}

TEST_F(SetupEditTest, EditLineSearchesCurrentTargetRootAndPath) {
  fs::create_directories(D() / "QUIM");
  fs::create_directories(C() / "BIN");
  WriteText(C() / "BIN" / "PFAD.TXT", "");
  WriteText(C() / "HIER.TXT", "");
  WriteText(D() / "QUIM" / "HIER.TXT", "");
  fs::create_directories(D() / "QUIM" / "ORDNER.TXT");  // a directory is no file
  // Copied into a string, as `setenv` may invalidate the pointer that `getenv` gave. The variable
  // belongs to the whole process, so it is put back before the checks.
  std::string saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", (C() / "BIN").c_str(), 1);
  EditLine("PFAD.TXT,,,p", "D:\\QUIM");
  // The current directory and the target both hold HIER.TXT. The current one wins, and the copy in
  // the target must stay empty.
  EditLine("HIER.TXT,,,h", "D:\\QUIM");
  EditLine("ORDNER.TXT,,,o", "D:\\QUIM");
  setenv("PATH", saved_path.c_str(), 1);
  EXPECT_EQ(ReadText(C() / "BIN" / "PFAD.TXT"), "p\r\n");
  EXPECT_EQ(ReadText(C() / "HIER.TXT"), "h\r\n");
  EXPECT_EQ(ReadText(D() / "QUIM" / "HIER.TXT"), "");
  EXPECT_TRUE(fs::is_directory(D() / "QUIM" / "ORDNER.TXT"));
}

TEST_F(SetupEditTest, TargetDirectoryNamedLikeThePatternIsInsertedOnce) {
  fs::create_directories(D() / "{DIR}");
  // The target's own name contains the placeholder. The replacement has to go on behind the
  // inserted text: searching again from the start would find {DIR} in what was just put in and
  // never finish.
  EditLine("D:\\X.INI,A,Pfad,{DIR}\\{dir}", "D:\\{DIR}");
  EXPECT_EQ(ReadText(D() / "X.INI"), "[A]\r\nPfad = D:\\{DIR}\\D:\\{DIR}\r\n");
}

TEST_F(SetupEditTest, EditFilesRunsTheLinesInOrder) {
  setup::TInfFile inf;
  // X is set twice, to 1 and then to 3. The later value wins, but its line stays in the place of
  // the first, ahead of Y. The line under [FILES] has the same form and must not be run as an
  // edit.
  for (const char* line : {"[INI]", "D:\\Q.INI,A,X,1", "D:\\Q.INI,A,Y,2", "D:\\Q.INI,A,X,3",
                           "[FILES]", "D:\\Q.INI,A,Z,nie"}) {
    inf.AddLine(line);
  }
  EXPECT_EQ(setup::EditFiles(inf, "D:\\"), std::nullopt);
  EXPECT_EQ(ReadText(D() / "Q.INI"), "[A]\r\nX = 3\r\nY = 2\r\n");

  // The first line that fails ends the edits.
  setup::TInfFile failing;
  for (const char* line : {"[INI]", "D:\\FEHLT\\A.INI,A,X,1", "D:\\B.INI,A,X,1"}) {
    failing.AddLine(line);
  }
  // B.INI could be written without trouble, so its absence shows that the lines after a failure
  // are not tried.
  EXPECT_EQ(setup::EditFiles(failing, "D:\\"), std::optional<std::string>("A.INI"));
  EXPECT_FALSE(fs::exists(D() / "B.INI"));
}

}  // namespace

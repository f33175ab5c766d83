// The configuration edits: keys set in INI-form files, lines appended to
// text files, and that a failed edit never loses the file it works on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "setup/edit_files.h"
#include "tests/setup/drives.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using setup::EditLine;
using setup::SetIniValue;
using testsupport::ReadText;
using testsupport::WriteText;

class SetupEditTest : public DrivesTest {
 protected:
  fs::path Ini() const { return C() / "TEST.INI"; }
  fs::path Temporary() const { return C() / "TEST.$$$"; }
};

TEST_F(SetupEditTest, SetIniValueChangesOnlyWhatItMust) {
  const std::string long_line = "LANG=" + std::string(300, 'x');
  struct Case {
    const char* name;
    std::string before;
    const char *section, *key, *value;
    std::string after;
  };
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
      {"the text ends at an end-of-file mark", "[A]\r\nK=1\r\n\x1A", "A", "K", "2",
       "[A]\r\nK = 2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(Ini(), c.before);
    SetIniValue(c.section, c.key, c.value, "C:\\TEST.INI");
    EXPECT_EQ(ReadText(Ini()), c.after);
    EXPECT_FALSE(fs::exists(Temporary()));
  }
}

TEST_F(SetupEditTest, SetIniValueCreatesAMissingFile) {
  SetIniValue("Sound", "Volume", "7", "D:\\NEU.INI");
  EXPECT_EQ(ReadText(D() / "NEU.INI"), "[Sound]\r\nVolume = 7\r\n");
  SetIniValue("", "X", "9", "D:\\LEER.INI");
  EXPECT_EQ(ReadText(D() / "LEER.INI"), "[]\r\nX = 9\r\n");
}

TEST_F(SetupEditTest, SetIniValueLooksInTheCurrentDirectoryFirst) {
  fs::create_directories(D() / "WIN");
  WriteText(C() / "SYSTEM.INI", "[A]\r\nX=0\r\n");
  WriteText(D() / "WIN" / "SYSTEM.INI", "[A]\r\nX=0\r\n");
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
  const std::string before = "[Sound]\r\nVolume=3\r\n" + std::string(2000, ';') + "\r\n";
  struct Case {
    const char* name;
    void (*fault)();
  };
  const Case cases[] = {
      {"the temporary file cannot be created",
       [] { dos::faults::FailCreate("TEST.$$$", dos::kAccessDenied); }},
      {"the temporary file cannot be written whole",
       [] { dos::faults::LimitWrites("TEST.$$$", 100); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(Ini(), before);
    dos::faults::Reset();
    c.fault();
    SetIniValue("Sound", "Volume", "7", "C:\\TEST.INI");
    EXPECT_EQ(ReadText(Ini()), before);
    EXPECT_FALSE(fs::exists(Temporary()));
  }
  dos::faults::Reset();
  // A read-only file cannot be replaced: it stays, and so does nothing else.
  WriteText(Ini(), before);
  ASSERT_EQ(dos::SetFAttr("C:\\TEST.INI", dos::kReadOnly), dos::kOk);
  SetIniValue("Sound", "Volume", "7", "C:\\TEST.INI");
  EXPECT_EQ(ReadText(Ini()), before);
  EXPECT_FALSE(fs::exists(Temporary()));
}

TEST_F(SetupEditTest, EditLineAppendsEmptiesAndSetsWithTheTargetDirectory) {
  fs::create_directories(D() / "QUIM");
  WriteText(D() / "AUTOEXEC.BAT", "@ECHO OFF\r\n\x1A");
  WriteText(D() / "QUIM" / "LIES.TXT", "alter Text\r\n");
  EditLine("AUTOEXEC.BAT,,,SET QUIM={dir}", "D:\\QUIM");
  EditLine("\"LIES.TXT\", , ,{ReWrite}", "D:\\QUIM");
  EditLine("NEU.TXT,,,erste Zeile", "D:\\QUIM");
  EditLine("NEU.TXT,,,zweite Zeile", "D:\\QUIM");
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
  std::string saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", (C() / "BIN").c_str(), 1);
  EditLine("PFAD.TXT,,,p", "D:\\QUIM");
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
  EditLine("D:\\X.INI,A,Pfad,{DIR}\\{dir}", "D:\\{DIR}");
  EXPECT_EQ(ReadText(D() / "X.INI"), "[A]\r\nPfad = D:\\{DIR}\\D:\\{DIR}\r\n");
}

TEST_F(SetupEditTest, EditFilesRunsTheLinesInOrder) {
  setup::TInfFile inf;
  for (const char* line : {"[INI]", "D:\\Q.INI,A,X,1", "D:\\Q.INI,A,Y,2", "D:\\Q.INI,A,X,3",
                           "[FILES]", "D:\\Q.INI,A,Z,nie"}) {
    inf.AddLine(line);
  }
  setup::EditFiles(inf, "D:\\");
  EXPECT_EQ(ReadText(D() / "Q.INI"), "[A]\r\nX = 3\r\nY = 2\r\n");
}

}  // namespace

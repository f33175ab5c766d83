// Drives, current directories, path expansion and the mapping between DOS
// and host paths.
#include <unistd.h>

#include "tests/dos/dos_fixture.h"

namespace dostest {
namespace {

using DosPaths = DosTest;

std::string Cwd() {
  return fs::current_path().string();
}

// The fixture starts on D:, so the relative cases below rest on this change to D:\SUB; it is
// asserted because they would all be wrong without it.
TEST_F(DosPaths, ExpandsAgainstCurrentDriveAndDirectory) {
  fs::create_directory(root_ / "SUB");
  ASSERT_EQ(dos::ChDir("SUB"), dos::kOk);
  struct Case {
    const char* path;
    const char* full;
  } cases[] = {
      {"x.txt", "D:\\SUB\\x.txt"},
      {"..\\x", "D:\\x"},
      {"\\a\\.\\b\\..\\c", "D:\\a\\c"},
      {"a/b", "D:\\SUB\\a\\b"},
      {"", "D:\\SUB\\"},
      {"d:", "D:\\SUB\\"},
      {"..\\..\\..", "D:\\"},
      {"d:x\\", "D:\\SUB\\x\\"},
      {"a\\\\b", "D:\\SUB\\a\\b"},
      {"e:name", "E:\\name"},
      {"q:\\Y", "Q:\\Y"},
      {"C:\\GAMES\\LEXIKULO.BIT", "C:\\GAMES\\LEXIKULO.BIT"},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::FExpand(c.path), c.full) << c.path;
}

TEST_F(DosPaths, SplitsDirectoryNameAndExtension) {
  struct Case {
    const char *path, *dir, *name, *ext;
  } cases[] = {
      {"C:\\GAMES\\LEXIKULO.BIT", "C:\\GAMES\\", "LEXIKULO", ".BIT"},
      {"A:\\LIESMICH", "A:\\", "LIESMICH", ""},
      {"a.b.c", "", "a.b", ".c"},
      {"C:x.y", "C:", "x", ".y"},
      {"dir/sub/..", "dir\\sub\\", "..", ""},
      {"SETUP.", "", "SETUP", "."},
  };
  for (const Case& c : cases) {
    // The last dot starts the extension, so "a.b.c" gives "a.b" and ".c", and "SETUP." keeps its
    // lone dot as extension. The name ".." is exempt. Dir, Name and Ext joined give the path back,
    // apart from "/" turned into "\".
    dos::TPathParts parts = dos::FSplit(c.path);
    EXPECT_EQ(parts.Dir, c.dir) << c.path;
    EXPECT_EQ(parts.Name, c.name) << c.path;
    EXPECT_EQ(parts.Ext, c.ext) << c.path;
  }
}

TEST_F(DosPaths, WithoutMapDriveCIsTheHostRoot) {
  ::unsetenv("DOS_DRIVES");
  dos::ResetDrives();
  // This call, DriveExists and SetCurrentDrive count from A: = 0, so C: is 2. GetDir and DiskFree
  // count from A: = 1 and take 0 as the current drive.
  EXPECT_EQ(dos::GetCurrentDrive(), 2);
  EXPECT_TRUE(dos::DriveExists(2));
  EXPECT_FALSE(dos::DriveExists(0));
  EXPECT_FALSE(dos::DriveExists(3));
  std::string dir;
  ASSERT_EQ(dos::GetDir(0, dir), dos::kOk);
  // The DOS name of the working directory depends on where the tests run, so it is turned back
  // into a host path to be compared.
  EXPECT_EQ(dos::ToHostPath(dir), Cwd());
  EXPECT_EQ(dos::ToHostPath("C:\\"), "/");
  EXPECT_EQ(dos::FromHostPath("/usr/bin"), "C:\\usr\\bin");
  EXPECT_EQ(dos::ToHostPath("D:\\x"), std::nullopt);
}

TEST_F(DosPaths, MapCanMoveDriveC) {
  MapDrives("c=" + Host("e"));
  EXPECT_EQ(dos::ToHostPath("C:\\x"), Host("e/x"));
  // With C: on e instead of "/", no drive covers /usr, and a host path without a drive has no DOS
  // name.
  EXPECT_EQ(dos::FromHostPath("/usr"), std::nullopt);
  EXPECT_EQ(dos::ProgramPath(), "");  // the test program lies on no drive now
}

TEST_F(DosPaths, CurrentDriveStartsAtTheLongestPrefixOfTheWorkingDirectory) {
  fs::create_directories(root_ / "e" / "Deep");
  fs::current_path(root_ / "e" / "Deep");
  // The starting drive is worked out from the working directory, which must therefore be changed
  // before the reset. The directory lies under both D: (root_) and E: (root_/e); the longer prefix
  // wins.
  dos::ResetDrives();
  EXPECT_EQ(dos::GetCurrentDrive(), 4);
  std::string dir;
  ASSERT_EQ(dos::GetDir(0, dir), dos::kOk);
  EXPECT_EQ(dir, "E:\\Deep");
  ASSERT_EQ(dos::GetDir(4, dir), dos::kOk);  // D: keeps its root
  EXPECT_EQ(dir, "D:\\");
}

TEST_F(DosPaths, EveryDriveKeepsItsOwnCurrentDirectory) {
  fs::create_directories(root_ / "e" / "deep");
  fs::create_directories(root_ / "sub");
  ASSERT_EQ(dos::ChDir("sub"), dos::kOk);
  ASSERT_EQ(dos::ChDir("E:\\DEEP"), dos::kOk);  // another drive: the current one stays
  EXPECT_EQ(dos::GetCurrentDrive(), 3);
  EXPECT_EQ(Cwd(), Host("sub"));
  EXPECT_EQ(dos::FExpand("E:lexikulo.$$$"), "E:\\deep\\lexikulo.$$$");
  EXPECT_EQ(dos::ToHostPath("E:lexikulo.$$$"), Host("e/deep/lexikulo.$$$"));

  // Making E: current also moves the host's working directory to the one remembered for E:. D:
  // keeps its own, as GetDir(4) shows below.
  dos::SetCurrentDrive(4);
  EXPECT_EQ(Cwd(), Host("e/deep"));
  std::string dir;
  ASSERT_EQ(dos::GetDir(0, dir), dos::kOk);
  EXPECT_EQ(dir, "E:\\deep");  // the letters as the host spells them
  ASSERT_EQ(dos::GetDir(4, dir), dos::kOk);
  EXPECT_EQ(dir, "D:\\sub");
  EXPECT_EQ(dos::FExpand("x"), "E:\\deep\\x");

  dos::SetCurrentDrive(16);  // Q: does not exist: ignored
  EXPECT_EQ(dos::GetCurrentDrive(), 4);
  // Q: is 16 for SetCurrentDrive but 17 for GetDir, which reports the missing drive instead of
  // ignoring it.
  EXPECT_EQ(dos::GetDir(17, dir), dos::kInvalidDrive);
}

TEST_F(DosPaths, NamesMatchWithoutRegardToCase) {
  Put("Setup.inf");
  Put("Dir/Sub/file.TXT");
  Put("twin/abc");
  Put("twin/ABC");
  Put("Wörter.neu");
  EXPECT_EQ(dos::ToHostPath("SETUP.INF"), Host("Setup.inf"));
  EXPECT_EQ(dos::ToHostPath("dir\\SUB\\FILE.txt"), Host("Dir/Sub/file.TXT"));
  EXPECT_EQ(dos::ToHostPath("twin\\abc"), Host("twin/abc"));  // exact match first
  // No file is spelled "Abc", and "B" (0x42) sorts before "b" (0x62), so the answer does not hang
  // on the order in which the host lists the directory.
  EXPECT_EQ(dos::ToHostPath("twin\\Abc"), Host("twin/ABC"));  // else the first in byte order
  // 0x99 is the capital O umlaut of the DOS code page, while the host name holds the small one in
  // UTF-8: character set and case both have to be bridged.
  EXPECT_EQ(dos::ToHostPath("W\x99RTER.NEU"), Host("Wörter.neu"));
  EXPECT_EQ(dos::ToHostPath("dir\\New\\Name.Txt"), Host("Dir/New/Name.Txt"));  // as written
  // The length 3 carries the zero byte into the string; built from the bare literal it would end
  // after "a", an ordinary name.
  EXPECT_EQ(dos::ToHostPath(std::string("a\0b", 3)), std::nullopt);
}

TEST_F(DosPaths, HostPathsComeBackThroughTheLongestPrefix) {
  EXPECT_EQ(dos::FromHostPath(Host("e/x")), "E:\\x");
  EXPECT_EQ(dos::FromHostPath(Host("ee")), "D:\\ee");  // "e" is no prefix of "ee"
  EXPECT_EQ(dos::FromHostPath(root_.string() + "/"), "D:\\");
  // The dots are resolved before a prefix is sought; otherwise the leading "e" would send this
  // path to E:.
  EXPECT_EQ(dos::FromHostPath(Host("e/../x/./y")), "D:\\x\\y");
  EXPECT_EQ(dos::FromHostPath(Host("W\u00f6rter")), "D:\\W\x94rter");
  EXPECT_EQ(dos::FromHostPath("relative/x"), std::nullopt);
  EXPECT_EQ(dos::FromHostPath("/etc"), "C:\\etc");  // C: stays "/" while the map leaves it
}

TEST_F(DosPaths, HostPathsThroughASymbolicLinkFindTheirDrive) {
  fs::create_directory(root_ / "real");
  fs::create_directory_symlink(root_ / "real", root_ / "link");
  MapDrives("F=" + Host("link"));
  EXPECT_EQ(dos::FromHostPath(Host("link/x")), "F:\\x");
  // F: was mapped by way of the link, yet the path of the real directory finds it too, so
  // comparing the spelled prefix is not enough.
  EXPECT_EQ(dos::FromHostPath(Host("real/x")), "F:\\x");
}

TEST_F(DosPaths, DirectoryOperationsReportDosResults) {
  Put("file");
  Put("full/x");
  fs::create_directory(root_ / "sub");
  ASSERT_EQ(dos::ChDir("sub"), dos::kOk);
  // The failed calls leave the current directory at D:\sub, which is why \SUB is refused below and
  // "..\New" lands in the root.
  EXPECT_EQ(dos::ChDir("\\nothere"), dos::kPathNotFound);
  EXPECT_EQ(dos::ChDir("\\file"), dos::kPathNotFound);
  EXPECT_EQ(dos::ChDir("Q:\\"), dos::kInvalidDrive);
  EXPECT_EQ(dos::ChDir(""), dos::kPathNotFound);
  EXPECT_EQ(dos::MkDir("\\sub"), dos::kAccessDenied);
  EXPECT_EQ(dos::MkDir("\\a\\b\\c"), dos::kPathNotFound);
  // A missing drive is path not found for MkDir, but invalid drive for ChDir.
  EXPECT_EQ(dos::MkDir("Q:\\x"), dos::kPathNotFound);
  EXPECT_EQ(dos::RmDir("\\SUB"), dos::kCannotRemoveCurrentDir);
  EXPECT_EQ(dos::RmDir("\\full"), dos::kAccessDenied);
  EXPECT_EQ(dos::RmDir("\\nothere"), dos::kPathNotFound);
  ASSERT_EQ(dos::MkDir("..\\New"), dos::kOk);
  EXPECT_TRUE(fs::is_directory(root_ / "New"));
  ASSERT_EQ(dos::RmDir("\\NEW"), dos::kOk);
  EXPECT_FALSE(fs::exists(root_ / "New"));
}

TEST_F(DosPaths, FreeSpaceOfDrivesAndPaths) {
  EXPECT_GT(dos::DiskFree(0), 0);
  EXPECT_GT(dos::DiskFree(4), 0);                                // D:
  EXPECT_EQ(dos::DiskFree(1), -1);                               // A: does not exist
  EXPECT_GT(dos::DiskFreeForPath("D:\\not\\yet\\made.txt"), 0);  // the nearest existing directory
  EXPECT_EQ(dos::DiskFreeForPath("Q:\\x"), -1);
  dos::faults::SetFreeSpace(1234);
  EXPECT_EQ(dos::DiskFree(0), 1234);
  EXPECT_EQ(dos::DiskFreeForPath("E:\\x"), 1234);
  EXPECT_EQ(dos::DiskFree(1), -1);
  dos::faults::SetFreeSpace(std::nullopt);
  // The real amount is unknown here, so the test can ask no more than that the set one is gone.
  EXPECT_NE(dos::DiskFree(0), 1234);
}

TEST_F(DosPaths, ProgramPathNamesTheRunningProgram) {
  ::unsetenv("DOS_DRIVES");
  dos::ResetDrives();
  std::string path = dos::ProgramPath();
  EXPECT_EQ(dos::ToHostPath(path), fs::read_symlink("/proc/self/exe").string());
  EXPECT_EQ(dos::FSplit(path).Name, "dos_test");
}

TEST_F(DosPaths, SearchesAFileAlongADirectoryList) {
  Put("d1/other");
  Put("d2/Target.ini");
  Put("d3/target.ini");
  fs::create_directories(root_ / "d0" / "target.ini");  // a directory does not count
  Put("here.ini");
  EXPECT_EQ(dos::FSearch("TARGET.INI", "D:\\d0;;D:\\d1;D:\\d2\\;D:\\d3"), "D:\\d2\\TARGET.INI");
  EXPECT_EQ(dos::FSearch("here.ini", "D:\\d2"), "here.ini");  // as given, first
  ASSERT_EQ(dos::ChDir("d3"), dos::kOk);
  dos::SetCurrentDrive(4);  // E:, which holds no target.ini
  // Q: is passed over, and a bare "D:" stands for that drive's current directory, d3.
  EXPECT_EQ(dos::FSearch("target.ini", "Q:\\;D:"), "D:target.ini");  // no "\" put after ":"
  EXPECT_EQ(dos::FSearch("x.ini", "E:;D:\\d1"), "");
  EXPECT_EQ(dos::FSearch("", "D:\\d1"), "");
}

}  // namespace
}  // namespace dostest

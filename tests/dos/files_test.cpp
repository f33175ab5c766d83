// Files by name: the directory search, attributes and the read-only rule,
// rename and delete, the whole-file replacement and the injected faults.
#include <sys/stat.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "tests/dos/dos_fixture.h"

namespace dostest {
namespace {

using DosFiles = DosTest;

// Drives the calls that take a file name and checks both their DOS result and what is then on the
// host's disk. Searches go through Search, which runs FindFirst and FindNext until a code other
// than kOk, and Names, which flattens the records for comparison. The later tests inject faults or
// install a change hook; both are state of the DOS layer, not of one TFile, so they stay in force
// until reset. The hook's reports gather in one list that TakeChanges empties.
std::vector<dos::TSearchRec> Search(const std::string& pattern, std::uint8_t attr) {
  std::vector<dos::TSearchRec> found;
  dos::TDirSearch search;
  dos::TSearchRec rec;
  for (int code = search.FindFirst(pattern, attr, rec); code == dos::kOk;
       code = search.FindNext(rec)) {
    found.push_back(rec);
  }
  return found;
}

// Each name is followed by a blank, so expected strings end in one and a search without a match
// gives "".
std::string Names(const std::vector<dos::TSearchRec>& found) {
  std::string names;
  for (const auto& rec : found) names += rec.Name + " ";
  return names;
}

TEST_F(DosFiles, DirectorySearchFindsByPatternWithAttributesAndSizes) {
  Put("b.DAT", "0123456789");
  Put("A.dat", "abc");
  Put("c.txt");
  Put(".h.dat", "h");
  Put("Wörter.dat");
  fs::create_directory(root_ / "sub.dat");
  auto plain = Search("*.dat", 0);
  // Capitals sort before small letters, so b.DAT comes last. With attribute 0 the hidden .h.dat
  // and the directory sub.dat are left out.
  EXPECT_EQ(Names(plain), "A.dat W\x94rter.dat b.DAT ");  // byte order of the names
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[0].Size, 3);
  EXPECT_EQ(plain[2].Size, 10);
  EXPECT_EQ(plain[2].Attr, dos::kArchive);

  auto all = Search("D:\\*.DAT", dos::kAnyFile);
  EXPECT_EQ(Names(all), ".h.dat A.dat W\x94rter.dat b.DAT sub.dat ");
  // A leading dot on the host is what makes a file hidden; it also sorts before the letters.
  EXPECT_EQ(all[0].Attr, dos::kArchive | dos::kHidden);
  EXPECT_EQ(all[4].Attr, dos::kDirectory);
  EXPECT_EQ(all[4].Size, 0);
  EXPECT_EQ(Names(Search("SUB.DAT", dos::kDirectory)), "sub.dat ");
}

// The table pins down the wildcards: "x?.*" misses x.1 because the question mark needs a
// character, "*." takes names without an extension, and a star may stand before other text, as in
// "*Y.2". The directory subdir matches several patterns but attribute 0 keeps it out.
TEST_F(DosFiles, DirectorySearchPatterns) {
  Put("d/README");
  Put("d/x.1");
  Put("d/xy.2");
  fs::create_directories(root_ / "d" / "subdir");
  struct Case {
    const char* pattern;
    const char* names;
  } cases[] = {
      {"d\\*.*", "README x.1 xy.2 "},
      {"d\\*", "README x.1 xy.2 "},
      {"d\\x?.*", "xy.2 "},
      {"d\\readme.*", "README "},
      {"d\\*.", "README "},
      {"d\\?.1", "x.1 "},
      {"d/X*", "x.1 xy.2 "},
      {"d\\*E*D*", "README "},
      {"d\\*.2", "xy.2 "},
      {"d\\*Y.2", "xy.2 "},
      {"d\\*XY.2", "xy.2 "},
      {"d\\*AXY.2", ""},
      {"d\\x*.1", "x.1 "},
      {"d\\*me", "README "},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(Search(c.pattern, 0)), c.names) << c.pattern;

  dos::TDirSearch search;
  dos::TSearchRec rec;
  // A directory without a match and a directory that does not exist give different codes.
  EXPECT_EQ(search.FindFirst("d\\*.zip", 0, rec), dos::kNoMoreFiles);
  EXPECT_EQ(search.FindFirst("nodir\\*.*", 0, rec), dos::kPathNotFound);
  EXPECT_EQ(search.FindFirst("Q:\\*.*", 0, rec), dos::kPathNotFound);
  // Nothing follows the backslash, so there is no name to match, even when directories are asked
  // for.
  EXPECT_EQ(search.FindFirst("d\\", dos::kDirectory, rec), dos::kNoMoreFiles);
  ASSERT_EQ(search.FindFirst("d\\x.1", 0, rec), dos::kOk);
  EXPECT_EQ(search.FindNext(rec), dos::kNoMoreFiles);
  // Asking again after the end gives the same answer.
  EXPECT_EQ(search.FindNext(rec), dos::kNoMoreFiles);
}

// More names than one read of a directory brings: each is listed once, and
// one differing only in case is found among them.
TEST_F(DosFiles, LargeDirectoriesAreReadWhole) {
  constexpr int kFiles = 400;  // of about 220 bytes of listing each
  const std::string stem(200, 'n');
  for (int i = 0; i < kFiles; ++i) {
    // Leading zeros make byte order and number order agree, so found[i] below must be file i.
    char number[8];
    std::snprintf(number, sizeof number, "%03d", i);
    Put("big/" + stem + number + ".dat", number);
  }
  const auto found = Search("BIG\\*.DAT", 0);
  ASSERT_EQ(found.size(), static_cast<std::size_t>(kFiles));
  for (int i = 0; i < kFiles; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "%03d.dat", i);
    EXPECT_EQ(found[i].Name, stem + name);
  }
  std::string upper(200, 'N');
  dos::TFile file;
  // No file has this spelling, so the open has to go through the listing for a name that differs
  // in case.
  ASSERT_EQ(file.Open("BIG\\" + upper + "399.DAT", dos::OpenMode::kRead), dos::kOk);
  // Four zeroed bytes for a read of three, so that text ends in a null for the string comparison.
  char text[4] = {};
  std::size_t done = 0;
  ASSERT_EQ(file.Read(text, 3, done), dos::kOk);
  EXPECT_STREQ(text, "399");
}

// The rule holds for root too: the layer checks the attribute itself.
TEST_F(DosFiles, ReadOnlyFilesRefuseEveryChange) {
  Put("ro.hsc", "scores");
  ASSERT_EQ(dos::SetFAttr("RO.HSC", dos::kReadOnly | dos::kArchive), dos::kOk);
  std::uint8_t attr = 0;
  ASSERT_EQ(dos::GetFAttr("ro.hsc", attr), dos::kOk);
  EXPECT_EQ(attr, dos::kReadOnly | dos::kArchive);
  // The read-only attribute is kept as the missing write permission of the host file's owner.
  EXPECT_EQ(fs::status(root_ / "ro.hsc").permissions() & fs::perms::owner_write, fs::perms::none);

  dos::TFile file;
  EXPECT_EQ(file.Open("ro.hsc", dos::OpenMode::kReadWrite), dos::kAccessDenied);
  EXPECT_EQ(file.Open("ro.hsc", dos::OpenMode::kWrite), dos::kAccessDenied);
  EXPECT_EQ(file.Create("ro.hsc"), dos::kAccessDenied);
  EXPECT_EQ(file.Append("ro.hsc"), dos::kAccessDenied);
  EXPECT_EQ(dos::Erase("ro.hsc"), dos::kAccessDenied);
  EXPECT_EQ(dos::WriteWholeFile("ro.hsc", "x", 1), dos::kAccessDenied);
  // Create and WriteWholeFile must refuse before they cut or replace anything.
  EXPECT_EQ(Get("ro.hsc"), "scores");
  EXPECT_EQ(file.Open("ro.hsc", dos::OpenMode::kRead), dos::kOk);
  file.Close();

  // Setting the attributes without kReadOnly lifts the rule, and the same calls succeed again.
  ASSERT_EQ(dos::SetFAttr("ro.hsc", dos::kArchive), dos::kOk);
  ASSERT_EQ(dos::GetFAttr("ro.hsc", attr), dos::kOk);
  EXPECT_EQ(attr, dos::kArchive);
  EXPECT_EQ(file.Open("ro.hsc"), dos::kOk);
  file.Close();
  EXPECT_EQ(dos::Erase("ro.hsc"), dos::kOk);
  EXPECT_FALSE(fs::exists(root_ / "ro.hsc"));

  fs::create_directory(root_ / "dir");
  ASSERT_EQ(dos::GetFAttr("DIR", attr), dos::kOk);
  EXPECT_EQ(attr, dos::kDirectory);
  ASSERT_EQ(dos::GetFAttr("D:\\", attr), dos::kOk);
  // Masked, because the root may carry other attributes besides.
  EXPECT_EQ(attr & dos::kDirectory, dos::kDirectory);
}

// The calls run while the table is being built, from top to bottom, and are compared afterwards.
// The order matters for the last entry: every open before it has failed, so the file is still
// closed.
TEST_F(DosFiles, FailuresReportTheirDosResult) {
  Put("there.txt", "x");
  Put("e/other.txt");
  fs::create_directory(root_ / "dir");
  dos::TFile file;
  std::uint8_t attr = 0;
  struct Case {
    const char* what;
    int got, want;
  } cases[] = {
      {"open missing file", file.Open("missing.txt"), dos::kFileNotFound},
      {"open in missing dir", file.Open("nodir\\x.txt"), dos::kPathNotFound},
      {"open below a file", file.Open("there.txt\\x"), dos::kPathNotFound},
      {"open on missing drive", file.Open("Q:\\x.txt"), dos::kPathNotFound},
      {"open a directory", file.Open("dir", dos::OpenMode::kRead), dos::kAccessDenied},
      {"create a directory", file.Create("dir"), dos::kAccessDenied},
      {"create in missing dir", file.Create("nodir\\x.txt"), dos::kPathNotFound},
      {"append missing file", file.Append("missing.txt"), dos::kFileNotFound},
      {"attr of missing file", dos::GetFAttr("missing.txt", attr), dos::kFileNotFound},
      {"erase missing file", dos::Erase("missing.txt"), dos::kFileNotFound},
      {"erase a directory", dos::Erase("dir"), dos::kAccessDenied},
      {"rename onto a file", dos::Rename("there.txt", "DIR"), dos::kAccessDenied},
      {"rename across drives", dos::Rename("there.txt", "E:\\x.txt"), dos::kNotSameDevice},
      {"rename missing file", dos::Rename("missing.txt", "new.txt"), dos::kFileNotFound},
      {"rename into missing dir", dos::Rename("there.txt", "nodir\\x"), dos::kPathNotFound},
      {"whole file in missing dir", dos::WriteWholeFile("nodir\\x", "x", 1), dos::kPathNotFound},
      {"close a closed file", file.Close(), dos::kFileNotOpen},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // The failed renames and the open below the file have left it as it was.
  EXPECT_EQ(Get("there.txt"), "x");
}

TEST_F(DosFiles, RenameMovesAndChangesLetterCase) {
  Put("old.dat", "1");
  // The target is the directory that E: maps too, but named through D: it counts as the same
  // drive. The same directory written as "E:\\x.txt" is refused in the test above.
  ASSERT_EQ(dos::Rename("OLD.DAT", "e\\moved.dat"), dos::kOk);
  EXPECT_EQ(Get("e/moved.dat"), "1");
  // The lookup of the new name finds the old file itself; that must not count as a target already
  // taken.
  ASSERT_EQ(dos::Rename("e\\moved.dat", "e\\MOVED.DAT"), dos::kOk);
  EXPECT_EQ(Get("e/MOVED.DAT"), "1");
  EXPECT_FALSE(fs::exists(root_ / "e" / "moved.dat"));
}

TEST_F(DosFiles, CopyPermissionsKeepsAProgramExecutable) {
  Put("prog", "#!/bin/sh\n");
  Put("copy");
  fs::permissions(root_ / "prog", fs::perms(0750));
  ASSERT_EQ(dos::CopyPermissions("PROG", "COPY"), dos::kOk);
  // The mode is carried over whole, group bits included, not just the owner's execute bit.
  EXPECT_EQ(fs::status(root_ / "copy").permissions(), fs::perms(0750));
  EXPECT_EQ(dos::CopyPermissions("missing", "copy"), dos::kFileNotFound);
}

// The iterator gives no particular order, hence the sort. Names with a leading dot are listed too,
// so a temporary left behind would show.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DosFiles, WholeFileReplacementNeverDestroysTheOldFile) {
  ASSERT_EQ(dos::WriteWholeFile("new.hsc", "abc", 3), dos::kOk);
  EXPECT_EQ(Get("new.hsc"), "abc");

  Put("game.dat", "old content");
  fs::permissions(root_ / "game.dat", fs::perms(0640));
  ASSERT_EQ(dos::WriteWholeFile("GAME.DAT", "new", 3), dos::kOk);
  EXPECT_EQ(Get("game.dat"), "new");
  // The new content arrives with the mode of the file it replaces.
  EXPECT_EQ(fs::status(root_ / "game.dat").permissions(), fs::perms(0640));

  // Two of the six bytes fit, so the write breaks off halfway; the old content has to survive
  // that.
  dos::faults::LimitWrites("game.dat", 2);
  EXPECT_EQ(dos::WriteWholeFile("game.dat", "longer", 6), dos::kDiskWriteError);
  // Lifts the write limit, so that the next failure can come from the create alone.
  dos::faults::Reset();
  dos::faults::FailCreate("*.DAT", dos::kWriteProtected);
  EXPECT_EQ(dos::WriteWholeFile("game.dat", "longer", 6), dos::kWriteProtected);
  EXPECT_EQ(Get("game.dat"), "new");
  // Neither failure may leave a temporary in the directory.
  EXPECT_EQ(Listing(root_), (std::vector<std::string>{"e", "game.dat", "new.hsc"}));

  Put("e/real.cfg", "old");
  fs::create_symlink(root_ / "e" / "real.cfg", root_ / "link.cfg");
  // A link is followed: its target gets the content and the link itself stays a link.
  ASSERT_EQ(dos::WriteWholeFile("LINK.CFG", "colours", 7), dos::kOk);
  EXPECT_TRUE(fs::is_symlink(root_ / "link.cfg"));
  EXPECT_EQ(Get("e/real.cfg"), "colours");
}

TEST_F(DosFiles, InjectedFaultsHitMatchingFilesOnly) {
  dos::faults::FailCreate("*.NEU", dos::kAccessDenied);
  dos::faults::FailOpen("LOCKED.DAT", dos::kDriveNotReady);
  dos::faults::LimitWrites("*.log", 5);
  Put("locked.dat", "x");
  dos::TFile file;
  // The pattern is in capitals and the name is not; faults ignore letter case. The create fails
  // before a file is made.
  EXPECT_EQ(file.Create("lexikulo.neu"), dos::kAccessDenied);
  EXPECT_FALSE(fs::exists(root_ / "lexikulo.neu"));
  // The fault is matched against the file the path leads to, not against the text of the path.
  EXPECT_EQ(file.Open("e\\..\\locked.dat"), dos::kDriveNotReady);
  EXPECT_EQ(file.Append("locked.dat"), dos::kDriveNotReady);
  ASSERT_EQ(file.Create("lexikulo.hsc"), dos::kOk);  // other names are not hit
  file.Close();

  // The budget is shared by every matching file, as a disk that fills up.
  std::size_t done = 0;
  ASSERT_EQ(file.Create("a.log"), dos::kOk);
  EXPECT_EQ(file.Write("123", 3, done), dos::kOk);
  EXPECT_EQ(done, 3u);
  ASSERT_EQ(file.Create("b.LOG"), dos::kOk);
  // Three of the five bytes went to a.log, so two are left: "45" is written, done is 2 and the
  // result is an error.
  EXPECT_EQ(file.Write("4567", 4, done), dos::kDiskWriteError);
  EXPECT_EQ(done, 2u);
  // The budget is now 0, and not one more byte gets through.
  EXPECT_EQ(file.WriteLine("x"), dos::kDiskWriteError);
  file.Close();
  EXPECT_EQ(Get("a.log"), "123");
  EXPECT_EQ(Get("b.LOG"), "45");

  dos::faults::Reset();
  ASSERT_EQ(file.Create("lexikulo.neu"), dos::kOk);
  EXPECT_EQ(file.WriteLine("HAUS"), dos::kOk);
}

// What the change hook is told, each change with what the file held at
// that moment ("-" once it is gone): the web edition stores exactly that.
std::vector<std::string>& Changes() {
  static std::vector<std::string> changes;
  return changes;
}

// Names are taken relative to the current directory, which is the test's root, so a test using
// this must not change it. A directory gets a slash at its end; once removed it can no longer be
// told from a file and is recorded with "-".
void RecordChange(const std::string& host_path) {
  std::error_code error;
  std::string name = fs::relative(host_path, fs::current_path(), error).generic_string();
  if (fs::is_directory(host_path)) {
    Changes().push_back(name + "/");
  } else {
    Changes().push_back(name + "=" +
                        (fs::exists(host_path) ? testsupport::ReadText(host_path) : "-"));
  }
}

// Empties the list as it hands it over, so each expectation sees just the changes since the last
// call.
std::vector<std::string> TakeChanges() {
  return std::exchange(Changes(), {});
}

using Seen = std::vector<std::string>;

TEST_F(DosFiles, EveryChangeIsReportedOnceTheFileHoldsIt) {
  dos::SetFileChangeHook(&RecordChange);
  dos::TFile file;
  std::size_t done = 0;
  ASSERT_EQ(file.Create("LEXIKULO.NEU"), dos::kOk);
  // A create is reported at once, while the file is still empty.
  EXPECT_EQ(TakeChanges(), Seen{"LEXIKULO.NEU="});
  ASSERT_EQ(file.WriteLine("HAUS"), dos::kOk);
  EXPECT_EQ(TakeChanges(), Seen{"LEXIKULO.NEU=HAUS\r\n"});
  ASSERT_EQ(file.Seek(2), dos::kOk);
  ASSERT_EQ(file.Truncate(), dos::kOk);
  file.Close();
  // One entry for three calls: the truncation to two bytes is reported, the seek and the close are
  // not.
  EXPECT_EQ(TakeChanges(), Seen{"LEXIKULO.NEU=HA"});

  // Reading, and an append that cuts nothing, change nothing.
  ASSERT_EQ(file.Open("lexikulo.neu", dos::OpenMode::kRead), dos::kOk);
  char buffer[4];
  ASSERT_EQ(file.Read(buffer, sizeof buffer, done), dos::kOk);
  ASSERT_EQ(file.Append("lexikulo.neu"), dos::kOk);
  file.Close();
  EXPECT_EQ(TakeChanges(), Seen{});
  // Put writes to the host directly, past the DOS layer, and so causes no report.
  Put("old.neu", "AB\x1A junk");
  ASSERT_EQ(file.Append("OLD.NEU"), dos::kOk);  // the end-of-file mark is cut off
  file.Close();
  EXPECT_EQ(TakeChanges(), Seen{"old.neu=AB"});

  // A replacement is reported for the file, never for its temporary.
  ASSERT_EQ(dos::WriteWholeFile("GAME.DAT", "new", 3), dos::kOk);
  EXPECT_EQ(TakeChanges(), Seen{"GAME.DAT=new"});
  ASSERT_EQ(dos::Rename("game.dat", "e\\saved.dat"), dos::kOk);
  // A rename is two changes, the old name gone first and then the new one with its content.
  EXPECT_EQ(TakeChanges(), (Seen{"GAME.DAT=-", "e/saved.dat=new"}));
  ASSERT_EQ(dos::SetFAttr("e\\saved.dat", dos::kReadOnly), dos::kOk);
  // A change of attributes is reported as well, with the content as it was.
  EXPECT_EQ(TakeChanges(), Seen{"e/saved.dat=new"});
  ASSERT_EQ(dos::SetFAttr("e\\saved.dat", 0), dos::kOk);
  ASSERT_EQ(dos::Erase("e\\saved.dat"), dos::kOk);
  EXPECT_EQ(TakeChanges(), (Seen{"e/saved.dat=new", "e/saved.dat=-"}));
  ASSERT_EQ(dos::MkDir("GAMES"), dos::kOk);
  ASSERT_EQ(dos::RmDir("GAMES"), dos::kOk);
  // The removed directory is recorded without the slash, since it no longer exists when the hook
  // runs.
  EXPECT_EQ(TakeChanges(), (Seen{"GAMES/", "GAMES=-"}));

  // What fails changes nothing and is not reported.
  dos::faults::LimitWrites("full.dat", 2);
  // The limit is given for full.dat but also stops the write of its replacement, and no report may
  // come from the part written.
  EXPECT_EQ(dos::WriteWholeFile("full.dat", "longer", 6), dos::kDiskWriteError);
  EXPECT_EQ(dos::Erase("missing.dat"), dos::kFileNotFound);
  EXPECT_EQ(dos::Rename("missing.dat", "other.dat"), dos::kFileNotFound);
  ASSERT_EQ(file.Open("old.neu", dos::OpenMode::kRead), dos::kOk);
  EXPECT_EQ(file.Write("x", 1, done), dos::kFileNotOpenForOutput);
  file.Close();
  EXPECT_EQ(TakeChanges(), Seen{});
  // The hook is a plain pointer shared by the whole process, and the fixture does not remove it.
  dos::SetFileChangeHook(nullptr);
}

}  // namespace
}  // namespace dostest

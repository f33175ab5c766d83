// Files written anew through a temporary file: what the replaced file keeps
// (mode, owner, group, the link that names it), and that no temporary file
// outlives a replacement that was abandoned or cut off by a signal.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "tests/dos/dos_fixture.h"

namespace dostest {
namespace {

using DosReplace = DosTest;
using testsupport::Listing;

int Replace(const std::string& path, const std::string& text) {
  dos::TReplacement replacement;
  if (int code = replacement.Begin(path); code != dos::kOk) return code;
  if (int code = replacement.File().WriteText(text); code != dos::kOk) return code;
  return replacement.Commit();
}

// The file named as it is written and in other letters alike.
TEST_F(DosReplace, KeepsModeOwnerAndGroupOfTheReplacedFile) {
  for (const char* name : {"USER.INI", "user.ini"}) {
    SCOPED_TRACE(name);
    Put("user.ini", "old");
    ASSERT_EQ(::chmod(Host("user.ini").c_str(), 0640), 0);
    // Giving a file away needs root (CI runs as root); otherwise the owner
    // is ours anyway and only the mode can show a fault.
    const bool root = ::geteuid() == 0;
    if (root) {
      ASSERT_EQ(::chown(Host("user.ini").c_str(), 1234, 5678), 0);
    }
    ASSERT_EQ(Replace(name, "new"), dos::kOk);
    struct stat st {};
    ASSERT_EQ(::stat(Host("user.ini").c_str(), &st), 0);
    EXPECT_EQ(Get("user.ini"), "new");
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
      EXPECT_EQ(st.st_uid, 1234u);
      EXPECT_EQ(st.st_gid, 5678u);
    }
  }
}

TEST_F(DosReplace, ReplacesTheFileBehindALinkAndKeepsTheLink) {
  Put("e/real.ini", "old");
  fs::create_symlink(root_ / "e" / "real.ini", root_ / "link.ini");
  // A relative link to a file that is not there yet: the file is made.
  fs::create_symlink("e/later.ini", root_ / "dangling.ini");
  ASSERT_EQ(Replace("LINK.INI", "new"), dos::kOk);
  ASSERT_EQ(Replace("DANGLING.INI", "made"), dos::kOk);
  EXPECT_TRUE(fs::is_symlink(root_ / "link.ini"));
  EXPECT_TRUE(fs::is_symlink(root_ / "dangling.ini"));
  EXPECT_EQ(Get("e/real.ini"), "new");
  EXPECT_EQ(Get("e/later.ini"), "made");
  // Named as they are written, the links lead to the same files.
  ASSERT_EQ(Replace("link.ini", "newer"), dos::kOk);
  ASSERT_EQ(Replace("dangling.ini", "remade"), dos::kOk);
  EXPECT_TRUE(fs::is_symlink(root_ / "link.ini"));
  EXPECT_EQ(Get("e/real.ini"), "newer");
  EXPECT_EQ(Get("e/later.ini"), "remade");
  EXPECT_EQ(Listing(root_ / "e"), (std::vector<std::string>{"later.ini", "real.ini"}));
}

TEST_F(DosReplace, NoTemporaryFileOutlivesAnUnfinishedReplacement) {
  Put("a.txt", "a");
  Put("b.txt", "b");
  {
    dos::TReplacement dropped;
    ASSERT_EQ(dropped.Begin("A.TXT"), dos::kOk);
    ASSERT_EQ(dropped.File().WriteText("never"), dos::kOk);
  }
  EXPECT_EQ(Listing(root_), (std::vector<std::string>{"a.txt", "b.txt", "e"}));

  // What a signal handler does while two replacements are under way: their
  // temporary files go, the files stay, and neither can then be committed.
  dos::TReplacement first, second;
  ASSERT_EQ(first.Begin("A.TXT"), dos::kOk);
  ASSERT_EQ(second.Begin("B.TXT"), dos::kOk);
  ASSERT_EQ(Listing(root_).size(), 5u);
  dos::RemoveTemporaries();
  EXPECT_EQ(Listing(root_), (std::vector<std::string>{"a.txt", "b.txt", "e"}));
  EXPECT_NE(first.Commit(), dos::kOk);
  EXPECT_EQ(Get("a.txt"), "a");
}

TEST_F(DosReplace, RefusesWhatCannotBeReplaced) {
  Put("ro.txt", "keep");
  ASSERT_EQ(::chmod(Host("ro.txt").c_str(), 0444), 0);
  fs::create_directory(root_ / "dir.txt");
  dos::TReplacement replacement;
  EXPECT_EQ(replacement.Begin("RO.TXT"), dos::kAccessDenied);
  EXPECT_EQ(replacement.Begin("DIR.TXT"), dos::kAccessDenied);
  EXPECT_EQ(replacement.Begin("NODIR\\X.TXT"), dos::kPathNotFound);
  EXPECT_EQ(replacement.Commit(), dos::kFileNotOpen);
  EXPECT_EQ(Get("ro.txt"), "keep");
  EXPECT_EQ(Listing(root_), (std::vector<std::string>{"dir.txt", "e", "ro.txt"}));
}

}  // namespace
}  // namespace dostest

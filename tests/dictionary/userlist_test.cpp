// The user word list: exact-line lookups, UserListExists, the append with
// its free-space rule and failures, where the text ends, and that a failed
// write never cuts the list short or leaves part of a line.
#include "game/dictionary/userlist.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/state.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "tests/support/test_support.h"

namespace lexikulo {
namespace {

const std::filesystem::path& ListPath() {
  static const auto path = testsupport::ScratchDir() / "lexikulo.neu";
  return path;
}

class UserListTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    dos::faults::Reset();
    std::filesystem::remove(ListPath());
  }
  void TearDown() override { dos::faults::Reset(); }
  void WriteList(const std::string& text) {
    testsupport::WriteText(ListPath(), text);
    Work.UserListExists = true;
  }
  std::string List() { return testsupport::ReadText(ListPath()); }
};

TEST_F(UserListTest, LookupMatchesWholeLinesExactly) {
  struct Case {
    const char* list;
    const char* word;
    bool found;
  } cases[] = {
      {"HAUSEN\r\n", "HAUSEN", true},
      {"HAUSEN\r\n", "HAUS", false},
      {"HAUSEN\r\n", "HAUSENE", false},
      {"HAUSEN\r\n", "hausen", false},
      {"BAUM\r\nHAUSEN", "HAUSEN", true},  // a last line without CR LF
      {"BAUM\nHAUSEN\r\n", "HAUSEN", true},
      {"HAUSEN \r\n", "HAUSEN", false},  // a trailing space is part of the line
      {"", "HAUSEN", false},
      {"ÄPFEL\r\n", "ÄPFEL", true},
  };
  for (const Case& c : cases) {
    WriteList(cp437::FromUtf8(c.list));
    EXPECT_EQ(IsUserWord(cp437::FromUtf8(c.word)), c.found) << c.list << " / " << c.word;
  }
}

TEST_F(UserListTest, NothingIsReadWhileTheListIsNotKnownToExist) {
  WriteList("HAUSEN\r\n");
  Work.UserListExists = false;
  EXPECT_FALSE(IsUserWord("HAUSEN"));
  EXPECT_FALSE(ScanUserList([](std::string_view) { return true; }));
  // Accepting a word then starts a new list, replacing the file.
  EXPECT_EQ(AppendUserWord("BAUM"), TUserListAppend::kStored);
  EXPECT_TRUE(Work.UserListExists);
  EXPECT_EQ(List(), "BAUM\r\n");
}

TEST_F(UserListTest, MissingFileAnswersFalse) {
  Work.UserListExists = true;
  EXPECT_FALSE(IsUserWord("HAUSEN"));
  EXPECT_FALSE(ScanUserList([](std::string_view) { return true; }));
}

TEST_F(UserListTest, AppendedWordsAreFoundAndScannedInOrder) {
  EXPECT_EQ(AppendUserWord("HAUSEN"), TUserListAppend::kStored);
  EXPECT_EQ(AppendUserWord(cp437::FromUtf8("ÖLE")), TUserListAppend::kStored);
  EXPECT_EQ(List(), cp437::FromUtf8("HAUSEN\r\nÖLE\r\n"));
  EXPECT_TRUE(IsUserWord("HAUSEN"));
  std::vector<std::string> lines;
  EXPECT_TRUE(ScanUserList([&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  }));
  EXPECT_EQ(lines, (std::vector<std::string>{"HAUSEN", cp437::FromUtf8("ÖLE")}));
}

// A list whose last line lacks its CR LF gets one, so that the new word does
// not run into the old one.
TEST_F(UserListTest, AppendAfterALastLineWithoutLineEnd) {
  WriteList("BAUM");
  EXPECT_EQ(AppendUserWord("HAUSEN"), TUserListAppend::kStored);
  EXPECT_EQ(List(), "BAUM\r\nHAUSEN\r\n");
  EXPECT_TRUE(IsUserWord("BAUM"));
  EXPECT_TRUE(IsUserWord("HAUSEN"));
}

TEST_F(UserListTest, FreeSpaceRule) {
  WriteList("BAUM\r\n");
  dos::faults::SetFreeSpace(8);  // HAUSEN and CR LF: exactly enough
  EXPECT_EQ(AppendUserWord("HAUSEN"), TUserListAppend::kStored);
  dos::faults::SetFreeSpace(7);
  EXPECT_EQ(AppendUserWord("ERBSE"), TUserListAppend::kStored);
  EXPECT_EQ(AppendUserWord("ERBSEN"), TUserListAppend::kTooLittleSpace);
  EXPECT_EQ(List(), "BAUM\r\nHAUSEN\r\nERBSE\r\n");
}

TEST_F(UserListTest, CreateAndAppendFailures) {
  dos::faults::FailCreate("lexikulo.neu", dos::kAccessDenied);
  EXPECT_EQ(AppendUserWord("HAUSEN"), TUserListAppend::kCreateFailed);
  EXPECT_FALSE(Work.UserListExists);
  EXPECT_FALSE(std::filesystem::exists(ListPath()));

  dos::faults::Reset();
  WriteList("BAUM\r\n");
  dos::faults::FailOpen("LEXIKULO.NEU", dos::kAccessDenied);
  EXPECT_EQ(AppendUserWord("HAUSEN"), TUserListAppend::kAppendFailed);
  EXPECT_EQ(List(), "BAUM\r\n");
}

// The reader stops at the first ^Z; the new word goes there, in front of
// whatever follows it, which stays as it was.
TEST_F(UserListTest, AppendWhereTheTextEnds) {
  const std::string tail(200, 'X');  // puts the ^Z far from the file's end
  struct Case {
    std::string before, after;
  } cases[] = {
      {"BAUM\r\n\x1a", "BAUM\r\nHAUS\r\n\x1a"},
      {"BAUM\r\n\x1aXYZ\r\n", "BAUM\r\nHAUS\r\n\x1aXYZ\r\n"},
      {"BAUM\x1aXYZ", "BAUM\r\nHAUS\r\n\x1aXYZ"},
      {"\x1a"
       "BAUM\r\n",
       "HAUS\r\n\x1a"
       "BAUM\r\n"},
      {"BAUM\r\n\x1a" + tail, "BAUM\r\nHAUS\r\n\x1a" + tail},
  };
  for (const Case& c : cases) {
    WriteList(c.before);
    EXPECT_EQ(AppendUserWord("HAUS"), TUserListAppend::kStored);
    EXPECT_EQ(List(), c.after);
    EXPECT_TRUE(IsUserWord("HAUS"));
    EXPECT_EQ(IsUserWord("BAUM"), c.before[0] == 'B');
  }
}

// A write that stops short (a full disk) stores nothing: the list holds
// what it held before, whole, and the program goes on.
TEST_F(UserListTest, FailedWriteLeavesTheListAsItWas) {
  for (const char* before : {"BAUM\r\nHAUS\r\n", "BAUM", "BAUM\r\n\x1aXYZ"}) {
    for (std::uint64_t allowed : {0, 1, 3, 7}) {
      WriteList(before);
      dos::faults::LimitWrites("lexikulo.neu", allowed);
      EXPECT_EQ(AppendUserWord("HAUSEN"), TUserListAppend::kWriteFailed) << before << allowed;
      dos::faults::Reset();
      EXPECT_EQ(List(), before) << "after " << allowed << " bytes";
    }
  }
  // A new list that cannot be written is not there.
  Work.UserListExists = false;
  dos::faults::LimitWrites("lexikulo.neu", 2);
  EXPECT_EQ(AppendUserWord("HAUSEN"), TUserListAppend::kWriteFailed);
  EXPECT_FALSE(Work.UserListExists);
  EXPECT_EQ(List(), "BAUM\r\n\x1aXYZ");
}

}  // namespace
}  // namespace lexikulo

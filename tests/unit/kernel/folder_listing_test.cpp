// Case-free lookups that follow a folder's changes after the folder was already looked in: made
// by another process, by the host behind the layer's back, and by the layer's own calls.
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "kernel_fixture.h"

namespace {

class FolderListingTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    WriteHostFile(C() / "Dir" / "Seen.Txt", "x");
    // The first lookups read the folder; the ones under test come after.
    ASSERT_EQ(Host("C:\\DIR\\SEEN.TXT"), Folder() + "/Seen.Txt");
    ASSERT_EQ(Host("C:\\DIR\\LATE.TXT"), Folder() + "/LATE.TXT");
  }
  std::string Host(const char* dos) {
    char host[1024];
    return W16HostPath(dos, host, sizeof host) ? host : "<unmapped>";
  }
  std::string Folder() const { return (C() / "Dir").string(); }
  // Runs the change in a child process and waits for it.
  template <class Change>
  void InOtherProcess(Change change) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      change();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
};

TEST_F(FolderListingTest, NamesMadeOrRemovedByAnotherProcessAreSeen) {
  InOtherProcess([&] { WriteHostFile(C() / "Dir" / "Late.txt", "y"); });
  EXPECT_EQ(Host("C:\\DIR\\LATE.TXT"), Folder() + "/Late.txt");
  InOtherProcess([&] { std::filesystem::rename(C() / "Dir" / "Late.txt", C() / "Dir" / "Moved.TXT"); });
  EXPECT_EQ(Host("C:\\DIR\\LATE.TXT"), Folder() + "/LATE.TXT");
  EXPECT_EQ(Host("c:\\dir\\moved.txt"), Folder() + "/Moved.TXT");
  InOtherProcess([&] { std::filesystem::remove(C() / "Dir" / "Seen.Txt"); });
  EXPECT_EQ(Host("C:\\DIR\\SEEN.TXT"), Folder() + "/SEEN.TXT");
}

TEST_F(FolderListingTest, AChildThatLooksUpDoesNotTakeTheParentsNews) {
  // A forked child shares the parent's open files; its lookups must not eat the parent's
  // notice of a change.
  InOtherProcess([&] {
    WriteHostFile(C() / "Dir" / "Late.txt", "y");
    if (Host("C:\\DIR\\LATE.TXT") != Folder() + "/Late.txt") _exit(1);
  });
  EXPECT_EQ(Host("C:\\DIR\\LATE.TXT"), Folder() + "/Late.txt");
}

TEST_F(FolderListingTest, TheLayersOwnRenamesDeletesAndFoldersAreSeen) {
  ASSERT_EQ(DosRename("C:\\DIR\\SEEN.TXT", "C:\\DIR\\Renamed.Txt"), 0u);
  EXPECT_EQ(Host("C:\\DIR\\SEEN.TXT"), Folder() + "/SEEN.TXT");
  EXPECT_EQ(Host("C:\\DIR\\RENAMED.TXT"), Folder() + "/Renamed.Txt");
  ASSERT_EQ(DosDelete("c:\\dir\\renamed.txt"), 0u);
  EXPECT_EQ(Host("C:\\DIR\\RENAMED.TXT"), Folder() + "/RENAMED.TXT");
  HFILE f = _lcreat("C:\\DIR\\late.txt", 0);
  ASSERT_NE(f, HFILE_ERROR);
  _lclose(f);
  EXPECT_EQ(Host("C:\\DIR\\LATE.TXT"), Folder() + "/late.txt");
  ASSERT_EQ(DosMakeDir("C:\\DIR\\Sub"), 0u);
  EXPECT_EQ(Host("C:\\DIR\\SUB\\X"), Folder() + "/Sub/X");
}

TEST_F(FolderListingTest, AFolderReplacedAtItsPathIsReadAnew) {
  std::filesystem::rename(C() / "Dir", C() / "Old");
  WriteHostFile(C() / "Dir" / "Other.Txt", "z");
  EXPECT_EQ(Host("C:\\DIR\\SEEN.TXT"), Folder() + "/SEEN.TXT");
  EXPECT_EQ(Host("C:\\DIR\\OTHER.TXT"), Folder() + "/Other.Txt");
  EXPECT_EQ(Host("C:\\OLD\\SEEN.TXT"), (C() / "Old" / "Seen.Txt").string());
}

TEST_F(FolderListingTest, OfNamesDifferingInCaseTheSmallestStaysChosen) {
  WriteHostFile(C() / "Dir" / "seen.txt", "b");
  WriteHostFile(C() / "Dir" / "SEEN.txt", "c");
  // "SEEN.TXT" itself does not exist, so the folder's names decide: "SEEN.txt" < "Seen.Txt".
  EXPECT_EQ(Host("C:\\DIR\\Seen.TXT"), Folder() + "/SEEN.txt");
  std::filesystem::remove(C() / "Dir" / "SEEN.txt");
  EXPECT_EQ(Host("C:\\DIR\\Seen.TXT"), Folder() + "/Seen.Txt");
  std::filesystem::remove(C() / "Dir" / "Seen.Txt");
  EXPECT_EQ(Host("C:\\DIR\\Seen.TXT"), Folder() + "/seen.txt");
}

TEST_F(FolderListingTest, OneFolderReachedByTwoPathsStaysCurrentThroughBoth) {
  std::filesystem::create_directory_symlink(C() / "Dir", C() / "Link");
  EXPECT_EQ(Host("C:\\LINK\\SEEN.TXT"), (C() / "Link" / "Seen.Txt").string());
  WriteHostFile(C() / "Link" / "Late.txt", "y");
  EXPECT_EQ(Host("C:\\DIR\\LATE.TXT"), Folder() + "/Late.txt");
  EXPECT_EQ(Host("C:\\LINK\\LATE.TXT"), (C() / "Link" / "Late.txt").string());
}

// A folder written as it stands on the host is seen by its lstat on the way, and its last name
// then comes from the folder's listing alone: the same answers, with the name as written first.
TEST_F(FolderListingTest, InAFolderWrittenAsItStandsTheListingAnswersAlike) {
  InOtherProcess([&] { WriteHostFile(C() / "Dir" / "Late.txt", "y"); });
  EXPECT_EQ(Host("C:\\Dir\\LATE.TXT"), Folder() + "/Late.txt");
  WriteHostFile(C() / "Dir" / "SEEN.TXT", "b");
  EXPECT_EQ(Host("C:\\Dir\\Seen.Txt"), Folder() + "/Seen.Txt") << "as written, not the smallest";
  EXPECT_EQ(Host("C:\\Dir\\seen.txt"), Folder() + "/SEEN.TXT");
  InOtherProcess([&] { std::filesystem::remove(C() / "Dir" / "Late.txt"); });
  EXPECT_EQ(Host("C:\\Dir\\LATE.TXT"), Folder() + "/LATE.TXT");
  HFILE f = _lcreat("C:\\Dir\\New.txt", 0);
  ASSERT_NE(f, HFILE_ERROR);
  _lclose(f);
  EXPECT_EQ(Host("C:\\Dir\\NEW.TXT"), Folder() + "/New.txt");
}

}  // namespace

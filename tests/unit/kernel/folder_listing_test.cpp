// Case-free lookups that follow a folder's changes after the folder was already looked in: made
// by another process, by the host behind the layer's back, and by the layer's own calls; changes
// on the way to the folder (a folder or a link replaced, a mount); and folders that are not kept.
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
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

TEST_F(FolderListingTest, AFolderReplacedOnTheWayIsSeen) {
  // A folder removed while something holds it open (so the host keeps it until then), the drive's
  // own folder, and a folder above it, each made anew.
  int held = open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  std::filesystem::remove_all(C() / "Dir");
  WriteHostFile(C() / "Dir" / "Fresh.Txt", "f");
  EXPECT_EQ(Host("C:\\DIR\\SEEN.TXT"), Folder() + "/SEEN.TXT");
  EXPECT_EQ(Host("C:\\DIR\\FRESH.TXT"), Folder() + "/Fresh.Txt");
  close(held);
  WriteHostFile(C() / "Dir" / "Seen.Txt", "x");
  WriteHostFile(D() / "Seen.Txt", "x");
  ASSERT_EQ(Host("D:\\SEEN.TXT"), (D() / "Seen.Txt").string());
  std::filesystem::rename(D(), top / "old-d");
  WriteHostFile(D() / "Other.Txt", "y");
  EXPECT_EQ(Host("D:\\SEEN.TXT"), (D() / "SEEN.TXT").string());
  EXPECT_EQ(Host("D:\\OTHER.TXT"), (D() / "Other.Txt").string());
  std::filesystem::path outer = top.parent_path() / (top.filename().string() + "-moved");
  std::filesystem::rename(top, outer);
  WriteHostFile(C() / "Dir" / "New.Txt", "z");
  EXPECT_EQ(Host("C:\\DIR\\SEEN.TXT"), Folder() + "/SEEN.TXT");
  EXPECT_EQ(Host("C:\\DIR\\NEW.TXT"), Folder() + "/New.Txt");
  std::filesystem::remove_all(top);
  std::filesystem::rename(outer, top);
  EXPECT_EQ(Host("C:\\DIR\\SEEN.TXT"), Folder() + "/Seen.Txt");
}

TEST_F(FolderListingTest, ALinkMadeAnewLeadsToItsNewFolder) {
  WriteHostFile(C() / "Other" / "Mine.Txt", "y");
  std::filesystem::create_directory_symlink("Dir", C() / "Link");
  ASSERT_EQ(Host("C:\\LINK\\SEEN.TXT"), (C() / "Link" / "Seen.Txt").string());
  std::filesystem::remove(C() / "Link");
  std::filesystem::create_directory_symlink("Other", C() / "Link");
  EXPECT_EQ(Host("C:\\LINK\\SEEN.TXT"), (C() / "Link" / "SEEN.TXT").string());
  EXPECT_EQ(Host("C:\\LINK\\MINE.TXT"), (C() / "Link" / "Mine.Txt").string());
}

TEST_F(FolderListingTest, AMountOverAFolderIsSeen) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting needs the super-user";
  if (mount("w16test", Folder().c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "no mount here";
  EXPECT_EQ(Host("C:\\DIR\\SEEN.TXT"), Folder() + "/SEEN.TXT");
  WriteHostFile(C() / "Dir" / "Mounted.Txt", "m");
  EXPECT_EQ(Host("C:\\DIR\\MOUNTED.TXT"), Folder() + "/Mounted.Txt");
  ASSERT_EQ(umount(Folder().c_str()), 0);
  EXPECT_EQ(Host("C:\\DIR\\SEEN.TXT"), Folder() + "/Seen.Txt");
  EXPECT_EQ(Host("C:\\DIR\\MOUNTED.TXT"), Folder() + "/MOUNTED.TXT");
}

TEST_F(FolderListingTest, AFolderWhoseChangesAreNotAnnouncedIsReadEachTime) {
  // ramfs tells inotify nothing of changes made by others, so its folders are never kept.
  if (geteuid() != 0) GTEST_SKIP() << "mounting needs the super-user";
  std::filesystem::create_directories(C() / "Ram");
  if (mount("w16test", (C() / "Ram").c_str(), "ramfs", 0, nullptr) != 0) GTEST_SKIP() << "no mount here";
  WriteHostFile(C() / "Ram" / "Seen.Txt", "x");
  EXPECT_EQ(Host("C:\\RAM\\SEEN.TXT"), (C() / "Ram" / "Seen.Txt").string());
  InOtherProcess([&] { WriteHostFile(C() / "Ram" / "Late.txt", "y"); });
  EXPECT_EQ(Host("C:\\RAM\\LATE.TXT"), (C() / "Ram" / "Late.txt").string());
  EXPECT_EQ(Host("C:\\RAM\\NONE\\X"), (C() / "Ram" / "NONE" / "X").string());
  ASSERT_EQ(umount((C() / "Ram").c_str()), 0);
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

// veltamo.cal with more than one writer: the one lock (waited for, dead holders ignored, through a
// link, kept by a rewrite), the record compared before a Modify or Delete, the 2 GB limit, and
// the mode and owner of a rewritten file. The other writer is a forked process, or the test
// itself writing the file as another program would.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store_fixture.h"

namespace {

using namespace storetest;

std::vector<std::string> told;
void Tell(LPCSTR text, LPCSTR caption) { told.push_back(std::string(caption) + ": " + text); }

class WritersTest : public CalendarFolder {
 protected:
  void SetUp() override {
    CalendarFolder::SetUp();
    Show(3, 1993);
    selectedDay = 4;
    told.clear();
    StoreMessageSink = Tell;  // the store's boxes, as lines
  }
  void TearDown() override {
    StoreMessageSink = nullptr;
    CalendarFolder::TearDown();
  }
  // A child process that takes the lock on name, runs holding(), and keeps the lock until it is
  // told to go (or killed). Returns once the child holds it.
  pid_t HoldLock(const char* name, std::function<void()> holding = nullptr) {
    int ready[2], go[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(go), 0);
    pid_t child = fork();
    if (child == 0) {
      int lock;
      if (W16LockFile(name, FALSE, W16_WAIT_FOREVER, &lock) != 0) _exit(2);
      if (write(ready[1], "r", 1) != 1) _exit(2);
      char c;
      if (read(go[0], &c, 1) != 1) _exit(0);
      if (holding) holding();
      _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    char c;
    EXPECT_EQ(read(ready[0], &c, 1), 1) << "the child took the lock";
    close(ready[0]);
    go_ = go[1];
    return child;
  }
  void Release(pid_t child) {
    EXPECT_EQ(write(go_, "g", 1), 1);
    close(go_);
    int status;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  int go_ = -1;
  std::vector<Record> three_ = {Single(4, 3, 1993, "a"), Single(4, 3, 1993, "b"), Single(4, 3, 1993, "c")};
};

TEST_F(WritersTest, AnAppendWaitsForTheHolderAndLandsBehindWhatItWrote) {
  WriteHostFile("veltamo.cal", FileOf({three_[0]}));
  // The holder appends a record of its own while it holds the lock, after a pause in which the
  // store, unlocked, would read the same end of the file.
  pid_t child = HoldLock("veltamo.cal", [] {
    usleep(300000);
    Bytes file = ReadHostFile("veltamo.cal");
    Bytes theirs = Single(4, 3, 1993, "theirs").b;
    file.insert(file.end(), theirs.begin(), theirs.end());
    WriteHostFile("veltamo.cal", file);
  });
  EXPECT_EQ(write(go_, "g", 1), 1);
  ItemRecord mine;
  MakeSingleRecord(&mine, 4, 3, 1993, "mine", 0);
  ASSERT_EQ(StoreItemRecord(nullptr, &mine, -1), TRUE);
  close(go_);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(ReadHostFile("veltamo.cal"), FileOf({three_[0], Single(4, 3, 1993, "theirs"), Single(4, 3, 1993, "mine")}));
  EXPECT_TRUE(told.empty()) << told.front();  // a short wait goes unsaid
}

TEST_F(WritersTest, ALockIsOneThroughLinksAndGoneWithADeadHolder) {
  std::filesystem::create_directories("data");
  WriteHostFile("data/real.cal", FileOf(three_));
  std::filesystem::create_symlink("data/real.cal", "veltamo.cal");
  pid_t child = HoldLock("DATA\\REAL.CAL");
  int lock;
  EXPECT_EQ(W16LockFile("veltamo.cal", FALSE, 0, &lock), static_cast<UINT>(DOSERR_LOCK_VIOLATION));
  kill(child, SIGKILL);  // dies holding it
  waitpid(child, nullptr, 0);
  close(go_);
  ASSERT_EQ(W16LockFile("veltamo.cal", FALSE, 0, &lock), 0u);
  W16UnlockFile(lock);
}

TEST_F(WritersTest, ARewriteKeepsTheLockModeAndOwner) {
  WriteHostFile("veltamo.cal", FileOf(three_));
  chmod("veltamo.cal", 0640);
  bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown("veltamo.cal", 65534, 65534), 0);
  }
  ASSERT_EQ(LoadMonthItems(nullptr), TRUE);
  {
    DataFileLock lock(nullptr, FALSE, "Delete");
    ASSERT_TRUE(lock.held);
    ASSERT_EQ(DeleteDayItem(nullptr, 0), TRUE);
    // The new file is in place and still locked: a waiter never finds it free.
    pid_t child = fork();
    if (child == 0) {
      int other;
      _exit(W16LockFile("veltamo.cal", FALSE, 0, &other) == DOSERR_LOCK_VIOLATION ? 0 : 1);
    }
    int status;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the rewritten file was not locked";
  }
  EXPECT_EQ(ReadHostFile("veltamo.cal"), FileOf({three_[1], three_[2]}));
  struct stat st;
  ASSERT_EQ(stat("veltamo.cal", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
  }
}

TEST_F(WritersTest, FilesMadeForTheUserFollowTheUmaskAndTheCalendarFileIsPrivate) {
  for (mode_t mask : {022, 077}) {
    SCOPED_TRACE(mask);
    std::filesystem::remove("veltamo.cal");
    mode_t before = umask(mask);
    ItemRecord record;
    MakeSingleRecord(&record, 4, 3, 1993, "x", 0);
    EXPECT_EQ(StoreItemRecord(nullptr, &record, -1), TRUE);
    // A new profile is made as any new file is: no wider than the umask lets it be.
    std::string ini = (top_ / "root/drive_c/WINDOWS/veltamo.ini").string();
    std::filesystem::remove(ini);
    EXPECT_EQ(WritePrivateProfileString("Options", "Startup", "0", "veltamo.ini"), TRUE);
    umask(before);
    struct stat st;
    ASSERT_EQ(stat("veltamo.cal", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
  }
}

// Another program changed the file between the load and the change of the line's item: nothing
// is written, the day is read again and the user told.
TEST_F(WritersTest, AChangeOfAnItemThatAnotherProgramMovedWritesNothing) {
  const std::string readAgain =
      "Veltamo: veltamo.cal was changed by another program. The items of this day were read again.";
  struct Case {
    const char* name;
    std::function<BOOL()> change;
  } cases[] = {
      {"delete after another's delete", [] { return DeleteDayItem(nullptr, 1); }},
      {"modify after another's delete",
       [] {
         ItemRecord r;
         MakeSingleRecord(&r, 4, 3, 1993, "b, changed", 0);
         return StoreItemRecord(nullptr, &r, 1);
       }},
      {"hide after another's change", [] {
         // The other program hid a day of the repeating item: a Yes would write over that.
         return DeleteDayItem(nullptr, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    told.clear();
    bool hiding = std::string(c.name).rfind("hide", 0) == 0;
    Record repeating = Repeating(4, "monthly").allMonths();
    WriteHostFile("veltamo.cal", hiding ? FileOf({repeating}) : FileOf(three_));
    ASSERT_EQ(LoadMonthItems(nullptr), TRUE);
    Bytes elsewhere = hiding ? FileOf({Repeating(4, "monthly").allMonths().hidden(1993, 4, 30)}) : FileOf({three_[1], three_[2]});
    WriteHostFile("veltamo.cal", elsewhere);
    EXPECT_EQ(c.change(), FALSE);
    EXPECT_EQ(ReadHostFile("veltamo.cal"), elsewhere);
    EXPECT_EQ(told, std::vector<std::string>{readAgain});
    // The lists are the file's now: a second try reaches the record the user sees.
    std::vector<Entry> shown = TableEntries();
    ASSERT_EQ(LoadMonthItems(nullptr), TRUE);
    EXPECT_EQ(shown, TableEntries());
  }
}

TEST_F(WritersTest, NothingIsWrittenAtOrPastTwoGigabytes) {
  // A sparse file whose next record would end past 2^31 - 1, and one where it just fits.
  for (long records : {6153262L, 6153261L}) {
    SCOPED_TRACE(records);
    WriteHostFile("veltamo.cal", Header());
    long size = 49 + 349 * records;
    ASSERT_EQ(truncate("veltamo.cal", size), 0);
    told.clear();
    ItemRecord record;
    MakeSingleRecord(&record, 4, 3, 1993, "x", 0);
    BOOL fits = size + 349 <= 0x7FFFFFFFL;
    EXPECT_EQ(StoreItemRecord(nullptr, &record, -1), fits);
    struct stat st;
    ASSERT_EQ(stat("veltamo.cal", &st), 0);
    EXPECT_EQ(st.st_size, fits ? size + 349 : size);
    if (!fits) {
      EXPECT_EQ(told, std::vector<std::string>{"File Error: The Veltamo data file would be 2 GB or larger and could "
                                               "not be read. Nothing was written."});
    }
  }
}

}  // namespace

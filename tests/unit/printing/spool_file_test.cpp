// The files print jobs are written into: no name while a job runs, so a program killed in the
// middle of one leaves nothing in the PDF folder or the CUPS spool; the hidden names of
// filesystems without unnamed files, and what the next job does with a killed one's.
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include "drivers/spool_file.h"
#include "printer_fixture.h"

using w16::drivers::SpoolFile;

TEST_F(PrinterTest, AProgramKilledInTheMiddleOfAJobLeavesNothingBehind) {
  WriteProfileString("PDF Printer,FILE:", "Folder", Out().c_str());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A page of each driver spooled, the documents still open.
    HDC pdf = CreateDC("PDF", "PDF Printer", "FILE:", nullptr);
    HDC cups = CreateDC("CUPS", "Office", "office", nullptr);
    for (HDC dc : {pdf, cups}) {
      if (!dc || Escape(dc, STARTDOC, 4, "Killed", nullptr) != 1) _exit(1);
      TextOut(dc, 10, 10, "page", 4);
      if (Escape(dc, NEWFRAME, 0, nullptr, nullptr) != 1) _exit(1);
    }
    if (write(ready[1], "r", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child could not start its jobs";
  close(ready[0]);
  EXPECT_TRUE(FilesIn(Out()).empty());
  EXPECT_TRUE(FilesIn(Spool()).empty());
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(FilesIn(Out()).empty());
  EXPECT_TRUE(FilesIn(Spool()).empty());
}

TEST_F(PrinterTest, HiddenSpoolNamesOfKilledJobsAreRemovedByTheNextJob) {
  auto hidden = [&](const std::string& name, bool old) {
    std::string path = Out() + "/" + name;
    WriteFile(path, "%PDF-");
    if (old) {
      utimbuf times{time(nullptr) - 3600, time(nullptr) - 3600};
      utime(path.c_str(), &times);
    }
    return path;
  };
  hidden(".print-dead01", true);
  hidden(".print-fresh1", false);  // just made by a job that has not locked it yet
  std::string live = hidden(".print-live01", true);
  int held = open(live.c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  WriteFile(Out() + "/.private", "not a spool");

  std::unique_ptr<SpoolFile> file = SpoolFile::Named(Out(), 0644);
  ASSERT_NE(file, nullptr);
  std::vector<std::string> names = FilesIn(Out());
  EXPECT_EQ(names.size(), 4u);
  EXPECT_EQ(std::count(names.begin(), names.end(), ".print-dead01"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), ".print-live01"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), ".print-fresh1"), 1);
  close(held);

  // Kept under a name that is free, never over one that is taken.
  ASSERT_EQ(write(file->Fd(), "%PDF-1.5", 8), 8);
  WriteFile(Out() + "/taken.pdf", "mine");
  errno = 0;
  EXPECT_FALSE(file->KeepAs(Out() + "/taken.pdf"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ReadFile(Out() + "/taken.pdf"), "mine");
  EXPECT_TRUE(file->KeepAs(Out() + "/kept.pdf"));
  file.reset();
  EXPECT_EQ(ReadFile(Out() + "/kept.pdf"), "%PDF-1.5");
  names = FilesIn(Out());
  EXPECT_EQ(names, (std::vector<std::string>{".print-fresh1", ".print-live01", ".private", "kept.pdf", "taken.pdf"}));
  struct stat st;
  ASSERT_EQ(stat((Out() + "/kept.pdf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

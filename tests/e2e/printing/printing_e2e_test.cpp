// Printing as a user meets it, with the built calendar: the month sent to a real CUPS queue of a
// private scheduler arrives as a PDF on the queue's paper; a queue that rejects jobs, or one that
// is not there, ends in the stop message naming the reason; and, as root, a PDF folder on a full
// or read-only tmpfs does the same, at the end or at a page break, and leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cups_server.h"
#include "draw_log.h"
#include "veltamo.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PrintingE2eTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "printing-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    for (const char* sub : {"root/drive_c/WINDOWS", "work", "home", "run", "jobs", "cups"})
      fs::create_directories(folder + "/" + sub);
  }
  void TearDown() override {
    for (const std::string& m : mounts) umount(m.c_str());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // Runs the calendar with this printer: it prints the month (File, Print, Month, or Items
  // with command 'I') and, when the job shows a message, waits for it; then the screen is
  // pictured and the program ends. The drawing log of the run is returned.
  std::string Print(const std::string& device, const std::string& more = "", char command = 'M') {
    std::ofstream(folder + "/root/drive_c/WINDOWS/WIN.INI")
        << "[windows]\r\nDevice=" << device << "\r\n" << more;
    std::string script = folder + "/print.txt";
    std::ofstream(script) << "wait Veltamo\nkey ALT+F P " << command << "\n";
    std::string log = folder + "/draw.jsonl";
    fs::remove(log);
    pid_t child = fork();
    if (child == 0) {
      if (chdir((folder + "/work").c_str()) != 0) _exit(126);
      setenv("W16_ROOT", (folder + "/root").c_str(), 1);
      setenv("W16_SESSION", (folder + "/session").c_str(), 1);
      setenv("W16_BACKEND", "headless", 1);
      setenv("W16_DATE", "1993-03-15", 1);
      setenv("W16_SCRIPT", script.c_str(), 1);
      setenv("W16_SNAPSHOT", (folder + "/screen.png").c_str(), 1);
      setenv("W16_DRAWLOG", log.c_str(), 1);
      setenv("HOME", (folder + "/home").c_str(), 1);
      setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
      setenv("PAPERSIZE", "letter", 1);
      if (cups) setenv("CUPS_SERVER", cups->Address().c_str(), 1);
      execl(VELTAMO, VELTAMO, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return ReadFile(log);
  }

  // The text of the message box on screen (captioned "Error"), its lines joined by blanks.
  static std::string StopMessage(const std::string& log) {
    std::string text;
    for (const DrawOp& op : OpsOf(ParseDrawLog(log), "Error", "text")) {
      if (op.Get("text") == "Error" || op.Get("text") == "OK") continue;  // caption and button
      if (!text.empty()) text += ' ';
      text += op.Get("text");
    }
    return text;
  }
  // The print job's escapes as "startdoc:1 newframe:1 enddoc:1".
  static std::string Job(const std::string& log) {
    std::string job;
    for (const DrawOp& op : OpsOf(ParseDrawLog(log), "printer", "")) {
      std::string name = op.Get("op");
      if (name != "startdoc" && name != "newframe" && name != "enddoc") continue;
      if (!job.empty()) job += ' ';
      job += name + ":" + op.Get("result");
    }
    return job;
  }

  void StartCups() {
    cups = std::make_unique<CupsServer>(folder + "/cups");
    if (!cups->Start()) {
      std::string why = cups->Why();
      cups.reset();
      GTEST_SKIP() << "no scheduler of our own: " << why;
    }
  }
  // The job the backend wrote, once it is there.
  std::string WaitForJob(const std::string& name) {
    for (int i = 0; i < 100 && !fs::exists(folder + "/jobs/" + name); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return ReadFile(folder + "/jobs/" + name);
  }

  // A tmpfs of the given size at folder/name; false when this process may not mount.
  bool MountTmpfs(const std::string& name, const std::string& options) {
    std::string at = folder + "/" + name;
    fs::create_directories(at);
    if (geteuid() != 0 || mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
    mounts.push_back(at);
    return true;
  }

  // A calendar file with these many single items in March 1993, for a list of some pages.
  void WriteItems(int count) {
    DataFileHeader header;
    NewDataFileHeader(&header);
    std::ofstream file(folder + "/work/veltamo.cal", std::ios::binary);
    file.write(reinterpret_cast<const char*>(&header), sizeof header);
    for (int i = 0; i < count; ++i) {
      ItemRecord record;
      MakeSingleRecord(&record, (SHORT)(1 + i % 31), 3, 1993, ("Item " + std::to_string(i)).c_str(), 0);
      BYTE bytes[ITEM_RECORD_SIZE];
      EncodeItemRecord(&record, bytes);
      file.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
  }

  std::string folder;
  std::unique_ptr<CupsServer> cups;
  std::vector<std::string> mounts;
};

TEST_F(PrintingE2eTest, TheMonthArrivesAtACupsQueueOnThePaperItWasLaidOutFor) {
  StartCups();
  if (!cups) return;
  std::string jobs = folder + "/jobs";
  ASSERT_TRUE(cups->AddQueue("veltamo_a4", jobs, PassThroughPpd("A4"))) << cups->Why();
  ASSERT_TRUE(cups->AddQueue("veltamo_raw", jobs)) << cups->Why();

  // The queue's default paper is A4: the page is laid out on A4 and sent as A4.
  std::string log = Print("Office,CUPS,veltamo_a4");
  EXPECT_EQ(StopMessage(log), "");
  EXPECT_EQ(Job(log), "startdoc:1 newframe:1 enddoc:1");
  std::string pdf = WaitForJob("job1.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 595.2 841.92 ]"), std::string::npos);
  EXPECT_NE(ReadFile(jobs + "/job1.options").find("media=A4"), std::string::npos)
      << ReadFile(jobs + "/job1.options");
  EXPECT_EQ(ReadFile(jobs + "/job1.title"), "Print Calendar\n");

  // A queue without a paper of its own: the system's, here Letter.
  log = Print("Office,CUPS,veltamo_raw");
  EXPECT_EQ(StopMessage(log), "");
  pdf = WaitForJob("job2.pdf");
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
  EXPECT_NE(ReadFile(jobs + "/job2.options").find("media=Letter"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(folder + "/run")) << "the spool stayed behind";
}

TEST_F(PrintingE2eTest, AQueueThatRejectsJobsOrIsNotThereEndsInAStopMessage) {
  StartCups();
  if (!cups) return;
  ASSERT_TRUE(cups->AddQueue("veltamo_closed", folder + "/jobs")) << cups->Why();
  ASSERT_TRUE(cups->RejectJobs("veltamo_closed"));
  struct Case {
    const char* queue;
    const char* reason;
  } cases[] = {
      {"veltamo_closed", "did not take the printout: Destination \"veltamo_closed\" is not accepting jobs."},
      {"veltamo_nosuch", "did not take the printout: The printer or class does not exist."},
  };
  for (const Case& c : cases) {
    std::string log = Print(std::string("Office,CUPS,") + c.queue);
    std::string message = StopMessage(log);
    EXPECT_EQ(message.rfind("Unable to finish print job", 0), 0u) << message;
    EXPECT_NE(message.find(std::string("The CUPS queue ") + c.queue + " " + c.reason), std::string::npos)
        << message;
    EXPECT_EQ(Job(log), "startdoc:1 newframe:1 enddoc:-1");
    EXPECT_TRUE(fs::is_empty(folder + "/run")) << "the spool stayed behind";
  }
  EXPECT_TRUE(fs::is_empty(folder + "/jobs"));
}

TEST_F(PrintingE2eTest, AFullOrReadOnlyPdfFolderEndsInAStopMessageAndLeavesNothing) {
  if (!MountTmpfs("full", "size=256k,mode=0755")) GTEST_SKIP() << "mounting a tmpfs needs root";
  // Filled up to a few kilobytes, far less than a page of PDF.
  std::string full = folder + "/full";
  struct statvfs space;
  ASSERT_EQ(statvfs(full.c_str(), &space), 0);
  std::ofstream(full + "/filler", std::ios::binary)
      << std::string(space.f_bavail * space.f_bsize - 8192, 'x');
  std::string log = Print("PDF Printer,PDF,FILE:", "[PDF Printer,FILE:]\r\nFolder=" + full + "\r\n");
  std::string message = StopMessage(log);
  EXPECT_EQ(message, "Unable to finish print job The printout cannot be written in " + full +
                         ": No space left on device.")
      << Job(log);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(full)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, (std::vector<std::string>{"filler"})) << "a torn PDF stayed behind";

  // The item list on a disk with no room at all: it stops at the page break that fails.
  fs::remove(full + "/filler");
  ASSERT_EQ(statvfs(full.c_str(), &space), 0);
  std::ofstream(full + "/filler", std::ios::binary) << std::string(space.f_bavail * space.f_bsize, 'x');
  WriteItems(400);
  log = Print("PDF Printer,PDF,FILE:", "[PDF Printer,FILE:]\r\nFolder=" + full + "\r\n", 'I');
  EXPECT_EQ(StopMessage(log), "Unable to finish print job The printout cannot be written in " + full +
                                  ": No space left on device.");
  std::string job = Job(log);
  EXPECT_NE(job.find("newframe:-4"), std::string::npos) << job;
  EXPECT_EQ(job.find("enddoc"), std::string::npos) << job;
  EXPECT_EQ(fs::file_size(full + "/filler"), space.f_bavail * space.f_bsize);
  EXPECT_EQ(std::distance(fs::directory_iterator(full), fs::directory_iterator()), 1);

  ASSERT_TRUE(MountTmpfs("readonly", "size=64k,ro"));
  std::string readonly = folder + "/readonly";
  log = Print("PDF Printer,PDF,FILE:", "[PDF Printer,FILE:]\r\nFolder=" + readonly + "\r\n");
  EXPECT_EQ(StopMessage(log), "Unable to start print job The printout cannot be written in " + readonly +
                                  ": Read-only file system.");
  EXPECT_EQ(Job(log), "startdoc:-1");
}

}  // namespace

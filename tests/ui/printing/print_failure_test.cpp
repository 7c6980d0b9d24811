// Print jobs that fail, as a user meets them: each ends with a stop message naming the reason,
// once the job has given back its window (a CUPS queue that refuses, no lp, no queue, a PDF
// folder missing or gone in the middle); a Device entry longer than the program's buffer is
// refused rather than cut into another printer; "PDF.DRV" names the PDF driver.
#include <optional>

#include "printing_fixture.h"
#include "stand_in_commands.h"

namespace fs = std::filesystem;

class PrintFailureTest : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    commands_.emplace(folder_);
    commands_->Add("lpoptions", "");
    Lp(0, "");
  }
  // lp that notes the queue it was given, complains and ends with exitCode.
  void Lp(int exitCode, const std::string& complaint) {
    commands_->Add("lp", "echo \"$2\" > " + folder_ + "/lp-queue\ncat > /dev/null\nprintf '%s' '" +
                             complaint + "' >&2\nexit " + std::to_string(exitCode));
  }
  void UsePrinter(const std::string& device, const std::string& more = "") {
    WriteFile(folder_ + "/c/WINDOWS/WIN.INI", "[windows]\r\nDevice=" + device + "\r\n" + more);
  }
  std::optional<StandInCommands> commands_;
};

TEST_F(PrintFailureTest, EveryFailedJobEndsWithAStopMessageNamingTheReason) {
  std::string pdf = folder_ + "/pdf";
  std::string pdfPrinter = "PDF Printer,PDF,FILE:";
  std::string pdfFolder = "[PDF Printer,FILE:]\r\nFolder=" + pdf + "\r\n";
  std::string nowhere = folder_ + "/nowhere";
  fs::create_directories(nowhere);
  std::string path = getenv("PATH");
  struct Case {
    std::string device, more;
    int lpExit;
    std::string complaint;
    bool noLp, removeFolderMidJob;
    int command;
    std::string message, job;
  } cases[] = {
      {"Office,CUPS,office", "", 1, "lp: Destination \"office\" is not accepting jobs.\n", false, false,
       IDM_PRINTMONTH,
       "Unable to finish print job\n\nThe CUPS queue office did not take the printout: Destination "
       "\"office\" is not accepting jobs.",
       "startdoc:1 newframe:1 enddoc:-1"},
      {"Office,CUPS,nosuch", "", 1, "lp: Error - The printer or class does not exist.\n", false, false,
       IDM_PRINTITEMS,
       "Unable to finish print job\n\nThe CUPS queue nosuch did not take the printout: The printer or "
       "class does not exist.",
       "startdoc:1 newframe:1 enddoc:-1"},
      {"Office,CUPS,office", "", 0, "", true, false, IDM_PRINTMONTH,
       "Unable to finish print job\n\nThe command lp, which hands printouts to CUPS, cannot be run: the "
       "CUPS client programs are not installed.",
       "startdoc:1 newframe:1 enddoc:-1"},
      {"Office,CUPS,", "", 0, "", false, false, IDM_PRINTMONTH,
       "Unable to start print job\n\nNo CUPS queue is chosen for this printer; choose one in Printer "
       "Setup.",
       "startdoc:-1"},
      {pdfPrinter, "[PDF Printer,FILE:]\r\nFolder=" + folder_ + "/gone\r\n", 0, "", false, false,
       IDM_PRINTITEMS, "Unable to start print job\n\nThe folder " + folder_ + "/gone does not exist.",
       "startdoc:-1"},
      {pdfPrinter, pdfFolder, 0, "", false, true, IDM_PRINTMONTH,
       "Unable to finish print job\n\nThe printout cannot be written in " + pdf +
           ": No such file or directory.",
       "startdoc:1 newframe:1 enddoc:-1"},
  };
  for (const Case& c : cases) {
    fs::create_directories(pdf);
    UsePrinter(c.device, c.more);
    Lp(c.lpExit, c.complaint);
    if (!main) Start();
    if (c.noLp) setenv("PATH", nowhere.c_str(), 1);
    int beeps = driver.BeepCount();
    Print(c.command, false);
    if (c.removeFolderMidJob) {
      ASSERT_NE(AbortDialogWindow, nullptr);
      ASSERT_TRUE(fs::remove(pdf));  // nothing in it yet: the printout has no name until its end
    }
    ASSERT_TRUE(driver.IdleUntil([] { return AbortDialogWindow == NULL; }));
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(StopMessage(), c.message);
    EXPECT_EQ(driver.BeepCount(), beeps + 1) << c.message;
    EXPECT_EQ(Job(), c.job) << c.message;
    EXPECT_EQ(driver.FindByCaption("Veltamo Printing"), nullptr);
    ASSERT_TRUE(driver.Keys("ENTER"));
    EXPECT_EQ(StopMessage(), "");
    EXPECT_TRUE(driver.Enabled(main));
    EXPECT_TRUE(fs::is_empty(folder_ + "/run")) << "a spool stayed behind";
    if (fs::exists(pdf)) {
      EXPECT_TRUE(fs::is_empty(pdf));
    }
  }
  EXPECT_EQ(w16test::LiveProcInstances(), 0);
  // A job that works says nothing.
  fs::create_directories(pdf);
  UsePrinter(pdfPrinter, pdfFolder);
  Print(IDM_PRINTMONTH);
  EXPECT_EQ(StopMessage(), "");
  EXPECT_TRUE(fs::exists(pdf + "/Print Calendar.pdf"));
}

TEST_F(PrintFailureTest, ADeviceEntryLongerThanTheBufferIsRefusedNeverCut) {
  // 79 characters fit the buffer of 80; one more, and the queue would be cut into the 79's.
  std::string fits = "Office,CUPS," + std::string(79 - 12, 'q');
  ASSERT_EQ(fits.size(), 79u);
  UsePrinter(fits);
  Start();
  Print(IDM_PRINTMONTH);
  EXPECT_EQ(StopMessage(), "");
  EXPECT_EQ(ReadFile(folder_ + "/lp-queue"), std::string(67, 'q') + "\n");

  fs::remove(folder_ + "/lp-queue");
  UsePrinter(fits + "q");
  int beeps = driver.BeepCount();
  ASSERT_TRUE(Command(IDM_PRINTMONTH));
  EXPECT_EQ(StopMessage(),
            "Cannot print this month\n\nThe printer entry (Device) of WIN.INI is longer than 79 characters.");
  EXPECT_EQ(driver.BeepCount(), beeps + 1);
  ASSERT_TRUE(driver.Keys("ENTER"));
  EXPECT_FALSE(fs::exists(folder_ + "/lp-queue")) << "a cut queue was printed to";
  ASSERT_TRUE(Command(IDM_PRINTSETUP));
  EXPECT_EQ(StopMessage(), "The printer's setup cannot be opened");
  ASSERT_TRUE(driver.Keys("ENTER"));
}

TEST_F(PrintFailureTest, TheDriverFieldPdfDrvIsThePdfDriver) {
  std::string pdf = folder_ + "/pdf";
  fs::create_directories(pdf);
  UsePrinter("PDF Printer,PDF.DRV,FILE:", "[PDF Printer,FILE:]\r\nFolder=" + pdf + "\r\n");
  Start();
  Print(IDM_PRINTMONTH);
  EXPECT_EQ(StopMessage(), "");
  EXPECT_TRUE(fs::exists(pdf + "/Print Calendar.pdf"));
  ASSERT_TRUE(Command(IDM_PRINTSETUP));
  HWND setup = driver.FindByCaption("PDF Printer on FILE:");
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(driver.Text(driver.Control(setup, 101)), pdf);
  ASSERT_TRUE(driver.ClickControl(setup, IDCANCEL));
}

// The CUPS driver's command line, against stand-ins for lp, lpoptions and lpstat on PATH that
// record how they were called: the queue, the title, the paper, the private spool handed over on
// standard input, and each failure with the reason the driver keeps for it.
#include <optional>

#include "drivers/cups_queues.h"
#include "printer_fixture.h"
#include "stand_in_commands.h"

class CupsDriverTest : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    commands_.emplace(folder_);
    QueueOptions("");
  }
  void Command(const std::string& name, const std::string& body) { commands_->Add(name, body); }
  // lp that writes each argument on a line, the mode of its standard input, and keeps a copy of
  // the document it read there; then says what it is given and ends with exitCode.
  void RecordingLp(int exitCode = 0, const std::string& complaint = "") {
    Command("lp", "for a in \"$@\"; do echo \"$a\"; done > " + Out() + "/args\n"
                  "stat -L -c %a /proc/$$/fd/0 > " + Out() + "/mode\n"
                  "cat > " + Out() + "/sent.pdf\n"
                  "printf '%s' '" + complaint + "' >&2\n"
                  "exit " + std::to_string(exitCode));
  }
  // lpoptions that answers "-p QUEUE -l" with these lines (a queue's PPD options) and notes it.
  void QueueOptions(const std::string& lines) {
    Command("lpoptions", "echo \"$@\" > " + Out() + "/asked\nprintf '" + lines + "'");
  }
  std::optional<StandInCommands> commands_;
};

TEST_F(CupsDriverTest, ADocumentGoesToTheQueueOfThePortTitledWithItsName) {
  RecordingLp();
  HDC dc = CreateDC("CUPS", "Office", "office_laser", nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(PrintPages(dc, "Print Monthly Items", 2), 1);
  DeleteDC(dc);
  // The document comes on standard input, from a spool only the user can read.
  EXPECT_EQ(ReadFile(Out() + "/args"), "-d\noffice_laser\n-t\nPrint Monthly Items\n-o\nmedia=Letter\n");
  EXPECT_EQ(ReadFile(Out() + "/mode"), "600\n");
  EXPECT_TRUE(FilesIn(Spool()).empty());
  std::string pdf = ReadFile(Out() + "/sent.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(PdfPages(pdf), 2);
}

TEST_F(CupsDriverTest, TheQueueChosenInSetupWinsOverThePort) {
  struct Case {
    const char* port;
    const char* queue;  // the setting, or nullptr
    std::string expected;
  } cases[] = {
      {"office", nullptr, "office"},
      {"LPT1:", "laser", "laser"},
      {"home:", nullptr, "home"},
      {"", nullptr, ""},
  };
  for (const Case& c : cases) {
    w16::drivers::PrinterSettings settings("Office", c.port);
    settings.Set("Queue", c.queue ? c.queue : "");
    EXPECT_EQ(w16::drivers::CupsQueue(settings, c.port), c.expected) << c.port;
  }
}

TEST_F(CupsDriverTest, ThePaperIsTheChosenOneElseTheQueuesElseTheSystems) {
  RecordingLp();
  struct Case {
    const char* setting;  // Paper= of the printer
    const char* options;  // what lpoptions says of the queue
    const char* system;   // $PAPERSIZE
    const char* media;
    const char* mediaBox;
    bool queueAsked;
  } cases[] = {
      {"", "PageSize/Media Size: Letter *A4\\n", "letter", "media=A4", "0 0 595.2 841.92", true},
      {"", "PageSize/Media Size: *Letter A4 Legal\\n", "a4", "media=Letter", "0 0 612 792", true},
      {"", "PageSize/Page Size: *iso_a4_210x297mm\\n", "letter", "media=A4", "0 0 595.2 841.92", true},
      {"", "", "a4", "media=A4", "0 0 595.2 841.92", true},  // a queue without a PPD
      {"", "PageSize/Media Size: Letter *Legal\\n", "a4", "media=A4", "0 0 595.2 841.92", true},
      {"Letter", "PageSize/Media Size: Letter *A4\\n", "a4", "media=Letter", "0 0 612 792", false},
  };
  for (const Case& c : cases) {
    QueueOptions(c.options);
    setenv("PAPERSIZE", c.system, 1);
    WriteProfileString("Office,office", "Paper", c.setting);
    std::filesystem::remove(Out() + "/asked");
    HDC dc = CreateDC("CUPS", "Office", "office", nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(PrintPages(dc, "Paper", 1), 1);
    DeleteDC(dc);
    std::string args = ReadFile(Out() + "/args");
    EXPECT_NE(args.find(std::string("\n-o\n") + c.media + "\n"), std::string::npos) << c.options << args;
    EXPECT_NE(ReadFile(Out() + "/sent.pdf").find(std::string("/MediaBox [ ") + c.mediaBox + " ]"),
              std::string::npos) << c.options;
    EXPECT_EQ(ReadFile(Out() + "/asked"), c.queueAsked ? "-p office -l\n" : "") << c.options;
  }
}

TEST_F(CupsDriverTest, AFailedSendSaysWhyAndLeavesNoSpool) {
  struct Case {
    const char* port;
    int lpExit;  // -1: no lp anywhere
    const char* complaint;
    int startDoc, endDoc;
    std::string reason;
  } cases[] = {
      {"office", 1, "lp: Destination \"office\" is not accepting jobs.\n", 1, SP_ERROR,
       "The CUPS queue office did not take the printout: Destination \"office\" is not accepting jobs."},
      {"nosuch", 1, "lp: Error - The printer or class does not exist.\n", 1, SP_ERROR,
       "The CUPS queue nosuch did not take the printout: The printer or class does not exist."},
      {"office", 3, "", 1, SP_ERROR, "The CUPS queue office did not take the printout: lp ended with code 3."},
      {"office", -1, "", 1, SP_ERROR,
       "The command lp, which hands printouts to CUPS, cannot be run: the CUPS client programs are "
       "not installed."},
      {"", 0, "", SP_ERROR, SP_ERROR, "No CUPS queue is chosen for this printer; choose one in Printer Setup."},
  };
  std::string path = getenv("PATH");
  for (const Case& c : cases) {
    RecordingLp(c.lpExit, c.complaint);
    std::filesystem::remove(Out() + "/args");
    if (c.lpExit < 0) setenv("PATH", folder_.c_str(), 1);
    HDC dc = CreateDC("CUPS", "Office", c.port, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(Escape(dc, STARTDOC, 4, "Refused", nullptr), c.startDoc) << c.reason;
    if (c.startDoc > 0) {
      TextOut(dc, 10, 10, "page", 4);
      EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
      EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), c.endDoc);
    }
    EXPECT_EQ(Failure(dc), c.reason);
    DeleteDC(dc);
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(FilesIn(Spool()).empty()) << c.reason;
    if (!*c.port) {
      EXPECT_FALSE(std::filesystem::exists(Out() + "/args"));  // lp was not even asked
    }
  }
}

// While lp runs, the abort procedure is asked again and again (the program's Printing dialog
// keeps answering); its no ends lp and cancels the job lp had already queued.
namespace {
int abortCalls = 0, abortAfter = 0;  // the abort procedure says no from call abortAfter on
BOOL CALLBACK CountingAbort(HDC, int) { return ++abortCalls < abortAfter; }
}  // namespace

TEST_F(CupsDriverTest, WhileLpRunsTheAbortProcedureIsAskedAndItsNoCancelsTheJob) {
  Command("cancel", "echo \"$@\" >> " + Out() + "/cancelled");
  struct Case {
    const char* lp;  // after reading the document
    bool cancel;
    int endDoc;
    const char* cancelled;  // what cancel was asked for
  } cases[] = {
      {"sleep 0.4; echo 'request id is office-6 (1 file(s))'", false, 1, ""},
      {"echo 'request id is office-7 (1 file(s))'; exec sleep 30", true, SP_APPABORT, "office-7\n"},
      {"exec sleep 30", true, SP_APPABORT, ""},
  };
  for (const Case& c : cases) {
    Command("lp", std::string("cat > /dev/null\n") + c.lp);
    std::filesystem::remove(Out() + "/cancelled");
    HDC dc = CreateDC("CUPS", "Office", "office", nullptr);
    ASSERT_NE(dc, nullptr);
    abortCalls = 0;
    abortAfter = 1 << 30;
    EXPECT_EQ(Escape(dc, SETABORTPROC, 0, reinterpret_cast<const void*>(&CountingAbort), nullptr), 1);
    EXPECT_EQ(Escape(dc, STARTDOC, 4, "Slow", nullptr), 1);
    TextOut(dc, 10, 10, "page", 4);
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    // ENDDOC asks once before it sends; every further call comes while lp runs.
    int beforeSend = abortCalls + 1;
    if (c.cancel) abortAfter = beforeSend + 3;
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), c.endDoc) << c.lp;
    EXPECT_GT(abortCalls, beforeSend + 1) << "not asked while lp ran: " << c.lp;
    DeleteDC(dc);
    EXPECT_EQ(ReadFile(Out() + "/cancelled"), c.cancelled) << c.lp;
    EXPECT_TRUE(FilesIn(Spool()).empty()) << c.lp;
  }
}

TEST_F(CupsDriverTest, TheReasonFitsTheBufferItIsAskedInto) {
  HDC dc = CreateDC("CUPS", "Office", "", nullptr);
  ASSERT_NE(dc, nullptr);
  char text[8] = "xxxxxxx";
  EXPECT_EQ(Escape(dc, W16_GETPRINTERROR, sizeof text, nullptr, text), 0);  // nothing failed yet
  int query = W16_GETPRINTERROR;
  EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 0, &query, nullptr), 1);
  EXPECT_EQ(Escape(dc, STARTDOC, 4, "No queue", nullptr), SP_ERROR);
  EXPECT_EQ(Escape(dc, W16_GETPRINTERROR, sizeof text, nullptr, text), 7);
  EXPECT_STREQ(text, "No CUPS");
  DeleteDC(dc);
}

TEST_F(CupsDriverTest, QueuesAreTheNamesLpstatLists) {
  Command("lpstat", "[ \"$1\" = -e ] || exit 2\nprintf 'office_laser\\nhome\\n\\n'");
  EXPECT_EQ(w16::drivers::ListQueues(), (std::vector<std::string>{"office_laser", "home"}));
  Command("lpstat", "echo 'lpstat: Scheduler is not running.' >&2; exit 1");
  EXPECT_TRUE(w16::drivers::ListQueues().empty());
}

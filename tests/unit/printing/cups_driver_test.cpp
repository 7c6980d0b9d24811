// The CUPS driver's command line, against stand-ins for lp and lpstat on PATH that record how
// they were called: the queue, the title, the PDF handed over, and the failures.
#include <optional>

#include "drivers/cups_queues.h"
#include "printer_fixture.h"
#include "stand_in_commands.h"

class CupsDriverTest : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    commands_.emplace(folder_);
  }
  void Command(const std::string& name, const std::string& body) { commands_->Add(name, body); }
  // lp that writes each argument on a line and keeps a copy of the file it was given.
  void RecordingLp(int exitCode = 0) {
    Command("lp", "for a in \"$@\"; do echo \"$a\"; done > " + Out() + "/args\n"
                  "for a in \"$@\"; do last=\"$a\"; done\ncp \"$last\" " + Out() + "/sent.pdf\nexit " +
                      std::to_string(exitCode));
  }
  std::optional<StandInCommands> commands_;
};

TEST_F(CupsDriverTest, ADocumentGoesToTheQueueOfThePortTitledWithItsName) {
  RecordingLp();
  HDC dc = CreateDC("CUPS", "Office", "office_laser", nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(PrintPages(dc, "Print Monthly Items", 2), 1);
  DeleteDC(dc);
  std::string args = ReadFile(Out() + "/args");
  std::string head = "-d\noffice_laser\n-t\nPrint Monthly Items\n";
  ASSERT_EQ(args.rfind(head, 0), 0u) << args;
  std::string file = args.substr(head.size());
  file.pop_back();  // the newline
  EXPECT_FALSE(std::filesystem::exists(file)) << "the spooled file stays behind: " << file;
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

TEST_F(CupsDriverTest, EndDocFailsWithoutAQueueOrWhenLpRefuses) {
  RecordingLp(1);
  HDC dc = CreateDC("CUPS", "Office", "nosuch", nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(PrintPages(dc, "Refused", 1), SP_ERROR);
  DeleteDC(dc);

  RecordingLp(0);
  dc = CreateDC("CUPS", "Office", "", nullptr);  // no queue at all: lp is not even asked
  ASSERT_NE(dc, nullptr);
  std::filesystem::remove(Out() + "/args");
  EXPECT_EQ(PrintPages(dc, "No queue", 1), SP_ERROR);
  EXPECT_FALSE(std::filesystem::exists(Out() + "/args"));
  DeleteDC(dc);

  setenv("PATH", folder_.c_str(), 1);  // no lp anywhere
  dc = CreateDC("CUPS", "Office", "office", nullptr);
  EXPECT_EQ(PrintPages(dc, "No CUPS", 1), SP_ERROR);
  DeleteDC(dc);
}

TEST_F(CupsDriverTest, QueuesAreTheNamesLpstatLists) {
  Command("lpstat", "[ \"$1\" = -e ] || exit 2\nprintf 'office_laser\\nhome\\n\\n'");
  EXPECT_EQ(w16::drivers::ListQueues(), (std::vector<std::string>{"office_laser", "home"}));
  Command("lpstat", "echo 'lpstat: Scheduler is not running.' >&2; exit 1");
  EXPECT_TRUE(w16::drivers::ListQueues().empty());
}

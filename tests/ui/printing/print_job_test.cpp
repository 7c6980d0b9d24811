// The print job as the user sees it: the cancel dialog with the month's line, the main window
// disabled while the job runs, cancelling by every way the dialog offers, and the messages
// when there is no printer.
#include "printing_fixture.h"

namespace {

// The four ways out of the cancel dialog. Enter, Esc and Click act through the keyboard or the
// Cancel button, while Close closes the dialog's window itself.
enum class Way { Enter, Esc, Click, Close };
struct CancelCase {
  Way way;
  int command;
  // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
  // letters, digits and underscores, as gtest demands.
  const char* name;
};

}  // namespace

class CancelTest : public PrintingTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, TheCancelDialogEndsTheJobWithNothingMoreSent) {
  const CancelCase& c = GetParam();
  StartWithPrinter();
  if (c.command == IDM_PRINTITEMS) {  // a list of three pages, so that it is cut short
    std::vector<std::pair<int, std::string>> items;
    // The first member runs from 2 to 21 and then repeats: item 0 gets 2, item 19 gets 21, item 20
    // gets 2 again.
    for (int i = 0; i < 150; ++i) items.push_back({2 + i % 20, "Item " + std::to_string(i)});
    SetItems(items);
  }
  // Not run to its end: the job stands where it first looks for messages, so its dialog is still
  // there to be examined and dismissed.
  Print(c.command, false);
  HWND dialog = driver.FindByCaption("Veltamo Printing");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(driver.Text(driver.Control(dialog, IDC_ABORTLINE)),
            c.command == IDM_PRINTMONTH ? "March 1993 Calendar" : "March 1993 Events");
  EXPECT_FALSE(driver.Enabled(main));
  // With the focus on Cancel, a bare ENTER is enough to end the job in the switch below.
  EXPECT_EQ(driver.Focus(), driver.Control(dialog, IDCANCEL));
  // What page 1 holds at the moment of the cancel. The same count after the job has ended shows
  // that no drawing followed.
  int drawn = (int)Page(1).size();

  switch (c.way) {
    case Way::Enter: ASSERT_TRUE(driver.Keys("ENTER")); break;
    case Way::Esc: ASSERT_TRUE(driver.Keys("ESC")); break;
    case Way::Click: ASSERT_TRUE(driver.ClickControl(dialog, IDCANCEL)); break;
    case Way::Close: ASSERT_TRUE(driver.Close(dialog)); break;
  }
  ASSERT_TRUE(driver.IdleUntil([] { return AbortDialogWindow == NULL; }));
  EXPECT_FALSE(driver.Exists(dialog));
  EXPECT_TRUE(driver.Enabled(main));
  // The page break under way answers SP_APPABORT; nothing is drawn or sent after it.
  EXPECT_EQ(Job(), "startdoc:1 newframe:-2");
  EXPECT_EQ((int)Page(1).size(), drawn);
  EXPECT_TRUE(Page(2).empty());
  // A cancelled job must release its procedure instances just as a finished one does.
  EXPECT_EQ(w16test::LiveProcInstances(), 0);
  EXPECT_EQ(StopMessage(), "") << "a cancel is no failure";
  // The next job starts afresh.
  Print(IDM_PRINTMONTH);
  EXPECT_EQ(Job(), "startdoc:1 newframe:1 enddoc:1");
}

// Enter and Close run on both printouts, Esc and Click on the month alone. The function at the end
// turns each case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Ways, CancelTest,
    ::testing::Values(CancelCase{Way::Enter, IDM_PRINTMONTH, "EnterOnTheMonth"},
                      CancelCase{Way::Esc, IDM_PRINTMONTH, "EscOnTheMonth"},
                      CancelCase{Way::Click, IDM_PRINTMONTH, "ClickOnTheMonth"},
                      CancelCase{Way::Close, IDM_PRINTMONTH, "CloseOnTheMonth"},
                      CancelCase{Way::Enter, IDM_PRINTITEMS, "EnterOnTheItems"},
                      CancelCase{Way::Close, IDM_PRINTITEMS, "CloseOnTheItems"}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

TEST_F(PrintingTest, AFinishedJobGivesBackItsWindowAndEverythingItMade) {
  StartWithPrinter();
  Print(IDM_PRINTMONTH, false);
  EXPECT_FALSE(driver.Enabled(main));
  EXPECT_NE(driver.FindByCaption("Veltamo Printing"), nullptr);
  ASSERT_TRUE(driver.IdleUntil([] { return AbortDialogWindow == NULL; }));
  EXPECT_TRUE(driver.Enabled(main));
  EXPECT_EQ(driver.FindByCaption("Veltamo Printing"), nullptr);
  EXPECT_EQ(w16test::LiveProcInstances(), 0);
  // The starting values -1 and -2 differ, so the comparison cannot pass if neither count was
  // taken.
  int live = -1;
  driver.Call([&] { live = w16test::LiveGdiObjects(); });
  // The baseline is taken after a whole job, so objects the program keeps from its first printout
  // do not count as a leak of the second.
  Print(IDM_PRINTITEMS);
  int after = -2;
  driver.Call([&] { after = w16test::LiveGdiObjects(); });
  EXPECT_EQ(after, live);  // fonts, pens and the printer's DC all deleted
}

TEST_F(PrintingTest, WithoutAPrinterBothPrintoutsSaySoAndSetupDoesNothing) {
  struct Case {
    const char* device;
  } cases[] = {{""}, {"Printer A"}, {"Printer A,NOSUCH,LPT1:"}};
  for (const Case& c : cases) {
    WriteFile(folder_ + "/c/WINDOWS/WIN.INI", std::string("[windows]\r\nDevice=") + c.device + "\r\n");
    // Only the first entry is there at the start. The later ones are written under the running
    // program.
    if (!main) Start();
    for (int command : {IDM_PRINTMONTH, IDM_PRINTITEMS}) {
      int beeps = driver.BeepCount();
      ASSERT_TRUE(Command(command));
      HWND box = driver.FindByCaption("Error");
      ASSERT_NE(box, nullptr) << c.device;
      EXPECT_EQ(driver.BeepCount(), beeps + 1);
      // The whole text is compared, so a reason added after the headline would fail here.
      EXPECT_EQ(driver.Text(driver.Control(box, 0xFFFF)), "Cannot print this month");
      ASSERT_TRUE(driver.Keys("ENTER"));
      EXPECT_EQ(driver.FindByCaption("Error"), nullptr);
    }
  }
  // No entry at all: Printer Setup shows nothing.
  WriteFile(folder_ + "/c/WINDOWS/WIN.INI", "[windows]\r\nDevice=\r\n");
  int beeps = driver.BeepCount();
  ASSERT_TRUE(Command(IDM_PRINTSETUP));
  // The main window is still active and no beep was heard: an empty entry is passed over silently,
  // unlike the failed printouts above.
  EXPECT_EQ(driver.ActiveWindow(), main);
  EXPECT_EQ(driver.BeepCount(), beeps);
  // This test never clears the drawing log, so the check also covers the printouts refused in the
  // loop.
  EXPECT_TRUE(Printed().empty());
}

TEST_F(PrintingTest, PrinterSetupWithADriverThatCannotBeLoadedSaysSo) {
  // A driver that is not there, a driver name of 18 letters, and an entry with no driver field.
  // Each names a printer, and so gets a message where the empty entry gets none.
  const char* devices[] = {"Printer A,NOSUCH,LPT1:", "Printer A,ADRIVERNAMETOOLONG,LPT1:", "Printer A"};
  Start();
  for (const char* device : devices) {
    WriteFile(folder_ + "/c/WINDOWS/WIN.INI", std::string("[windows]\r\nDevice=") + device + "\r\n");
    int beeps = driver.BeepCount();
    ASSERT_TRUE(Command(IDM_PRINTSETUP));
    HWND box = driver.FindByCaption("Error");
    ASSERT_NE(box, nullptr) << device;
    EXPECT_EQ(driver.BeepCount(), beeps + 1);
    ASSERT_TRUE(driver.Keys("ENTER"));
  }
}

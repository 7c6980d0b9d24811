// The CUPS printer's setup as a user meets it: the queues a stand-in lpstat lists, the queue and
// paper chosen kept in WIN.INI on OK, nothing kept on Cancel, and the queue's own paper shown
// when none was chosen.
#include <optional>

#include "common/overlapping_controls.h"
#include "printing_fixture.h"
#include "stand_in_commands.h"

class CupsSetupTest : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    commands_.emplace(folder_);
    QueueOptions("");
  }
  void Lpstat(const std::string& body) { commands_->Add("lpstat", body); }
  void QueueOptions(const std::string& lines) { commands_->Add("lpoptions", "printf '" + lines + "'"); }
  HWND OpenSetup() {
    EXPECT_TRUE(Command(IDM_PRINTSETUP));
    HWND setup = driver.FindByCaption("Office on office_laser:");
    EXPECT_NE(setup, nullptr);
    return setup;
  }
  std::string WinIni() { return ReadFile(folder_ + "/c/WINDOWS/WIN.INI"); }
  std::optional<StandInCommands> commands_;
};

TEST_F(CupsSetupTest, TheChosenQueueAndPaperAreKeptOnOkOnly) {
  Lpstat("printf 'office_laser\\nhome\\n'");
  StartWithPrinter("Office,CUPS,office_laser:");
  HWND setup = OpenSetup();
  ASSERT_NE(setup, nullptr);
  HWND list = driver.Control(setup, 101);
  EXPECT_EQ(driver.ListItems(list), (std::vector<std::string>{"office_laser", "home"}));
  EXPECT_EQ(driver.ListSelection(list), 0);  // the port's queue
  EXPECT_EQ(driver.CheckState(driver.Control(setup, 110)), 1);  // Letter

  driver.Call([&] { SetFocus(list); });
  ASSERT_TRUE(driver.Keys("DOWN"));
  ASSERT_TRUE(driver.ClickControl(setup, 111));  // A4
  ASSERT_TRUE(driver.ClickControl(setup, IDOK));
  EXPECT_FALSE(driver.Exists(setup));
  std::string winIni = WinIni();
  EXPECT_NE(winIni.find("Queue=home"), std::string::npos) << winIni;
  EXPECT_NE(winIni.find("Paper=A4"), std::string::npos) << winIni;

  setup = OpenSetup();
  ASSERT_NE(setup, nullptr);
  list = driver.Control(setup, 101);
  EXPECT_EQ(driver.ListSelection(list), 1);
  EXPECT_EQ(driver.CheckState(driver.Control(setup, 111)), 1);
  driver.Call([&] { SetFocus(list); });
  ASSERT_TRUE(driver.Keys("UP"));
  ASSERT_TRUE(driver.ClickControl(setup, 110));
  ASSERT_TRUE(driver.ClickControl(setup, IDCANCEL));
  EXPECT_FALSE(driver.Exists(setup));
  EXPECT_EQ(WinIni(), winIni);
}

TEST_F(CupsSetupTest, WithoutQueuesItSaysSoAndOkKeepsThePaper) {
  Lpstat("echo 'lpstat: Scheduler is not running.' >&2; exit 1");
  StartWithPrinter("Office,CUPS,office_laser:");
  HWND setup = OpenSetup();
  ASSERT_NE(setup, nullptr);
  EXPECT_TRUE(driver.ListItems(driver.Control(setup, 101)).empty());
  EXPECT_EQ(driver.Text(driver.Control(setup, 102)), "No CUPS queue was found.");
  // The line keeps clear of the Paper group, whose caption crosses the group's top edge, and
  // both read whole.
  HWND paper = nullptr;
  driver.Call([&] { paper = GetWindow(GetDlgItem(setup, 102), GW_HWNDNEXT); });
  EXPECT_EQ(driver.Text(paper), "Paper");
  RECT line = driver.WindowRect(driver.Control(setup, 102)), group = driver.WindowRect(paper);
  EXPECT_LE(line.bottom, group.top);
  ExpectBothReadWhole(driver, setup, driver.Control(setup, 102), paper);
  ASSERT_TRUE(driver.ClickControl(setup, 111));
  ASSERT_TRUE(driver.ClickControl(setup, IDOK));
  std::string winIni = WinIni();
  EXPECT_NE(winIni.find("Paper=A4"), std::string::npos) << winIni;
  EXPECT_EQ(winIni.find("Queue="), std::string::npos) << winIni;
}

TEST_F(CupsSetupTest, TheQueuesPaperIsTheDefaultAndIsNotPinned) {
  Lpstat("printf 'office_laser\\n'");
  QueueOptions("PageSize/Media Size: Letter *A4\\n");
  StartWithPrinter("Office,CUPS,office_laser:");
  HWND setup = OpenSetup();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(driver.CheckState(driver.Control(setup, 111)), 1);  // A4, the queue's
  ASSERT_TRUE(driver.ClickControl(setup, IDOK));
  EXPECT_EQ(WinIni().find("Paper="), std::string::npos) << WinIni();
  // The printout is laid out on the queue's A4: 2480 less a quarter inch at each side.
  EXPECT_EQ(Measure(10, 0).horz, 2480 - 150);
}

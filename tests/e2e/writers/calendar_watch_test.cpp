// The open calendar and another program writing veltamo.cal: the month shows what the other
// wrote, repainted over the old picture (nothing erased first), an open Items dialog's list with
// it where the user's chosen line stays; the calendar's own changes are not read back; and a
// change of a line whose item another program moved writes nothing and keeps what was typed.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "calendar_fixture.h"
#include "x_session.h"

namespace {

class CalendarWatchTest : public CalendarTest {
 protected:
  void OpenItems(int row, int column) {
    POINT p = CellCentre(row, column);
    ASSERT_TRUE(driver.DoubleClick(main, p.x, p.y));
    items = driver.FindByCaption("Items");
    ASSERT_NE(items, nullptr);
  }
  std::vector<std::string> Lines() { return driver.ListItems(driver.Control(items, IDC_ITEMLIST)); }
  void SelectLine(int i) {
    HWND list = driver.Control(items, IDC_ITEMLIST);
    RECT r{};
    driver.Call([&] { SendMessage(list, LB_GETITEMRECT, i, (LPARAM)&r); });
    ASSERT_TRUE(driver.Click(list, r.left + 3, (r.top + r.bottom) / 2));
    ASSERT_EQ(driver.ListSelection(list), i);
  }
  int Entries(int day) {
    int count = 0;
    driver.Call([&] { count = DayItemTable.dayCounts[day - 1]; });
    return count;
  }
  // What the calendar drew since the log was cleared, on its main window.
  std::vector<DrawOp> MainOps() { return OpsOf(ParseDrawLog(driver.DrawLog()), "Veltamo", ""); }
  // Another program's import of one all-day event of March 1993.
  void ImportElsewhere(int day, const std::string& text) {
    char date[16];
    std::snprintf(date, sizeof date, "199303%02d", day);
    WriteFile(WorkPath("other.ics"), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:" + text +
                                         "\r\nDTSTAMP:19930101T000000Z\r\nDTSTART;VALUE=DATE:" + date +
                                         "\r\nSUMMARY:" + text + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    e2e::ToolResult r = e2e::RunTool({VELTAMO_ICAL, "import", WorkPath("other.ics"), DataPath()});
    ASSERT_EQ(r.status, 0) << r.errors;
  }
  HWND items = nullptr;
};

TEST_F(CalendarWatchTest, AnotherProgramsItemShowsWithoutAnErase) {
  WriteFile(DataPath(), MarchItems({{4, "here before"}}));
  Start();
  driver.ClearDrawLog();
  ImportElsewhere(5, "far");
  ASSERT_TRUE(driver.IdleUntil([] { return DayItemTable.dayCounts[4] == 1; }));
  ASSERT_TRUE(driver.Idle(300));  // the repaint
  std::vector<DrawOp> ops = MainOps();
  bool shown = false, erased = false;
  for (const DrawOp& op : ops) {
    shown = shown || (op.Get("op") == "text" && op.Get("text") == "far");
    // Only a button's face is filled; an erase would fill the month.
    erased = erased || (op.Get("op") == "fill" && op.Int("x2") - op.Int("x") > 100);
  }
  EXPECT_TRUE(shown);
  EXPECT_FALSE(erased) << "the month was erased before it was drawn again";
  EXPECT_EQ(Entries(4), 1);
}

TEST_F(CalendarWatchTest, TheCalendarsOwnChangeIsNotReadBackAndAnOpenListFollowsOthers) {
  WriteFile(DataPath(), MarchItems({{4, "first"}}));
  Start();
  OpenItems(0, 4);  // Thursday 4 March
  ASSERT_TRUE(driver.ClickControl(items, IDC_ITEMTEXT));
  ASSERT_TRUE(driver.Type("mine\n"));
  driver.ClearDrawLog();
  ASSERT_TRUE(driver.Idle(800));
  EXPECT_TRUE(MainOps().empty()) << "the calendar read its own change back";
  // Another program adds to the same day while the dialog is open and nothing is chosen: the list
  // shows it at once, and what the user typed meanwhile stays.
  ASSERT_TRUE(driver.ClickControl(items, IDC_ITEMTEXT));
  ASSERT_TRUE(driver.Type("half typed"));
  ImportElsewhere(4, "theirs");
  ASSERT_TRUE(driver.IdleUntil([] { return DayItemTable.dayCounts[3] == 3; }));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"first", "mine", "theirs"}));
  EXPECT_EQ(driver.Text(driver.Control(items, IDC_ITEMTEXT)), "half typed");
  // A chosen line whose item stays where it was stays chosen.
  SelectLine(1);
  ImportElsewhere(4, "more");
  ASSERT_TRUE(driver.IdleUntil([] { return DayItemTable.dayCounts[3] == 4; }));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"first", "mine", "theirs", "more"}));
  EXPECT_EQ(driver.ListSelection(driver.Control(items, IDC_ITEMLIST)), 1);
}

TEST_F(CalendarWatchTest, AModifyOfAnItemAnotherProgramMovedWritesNothingAndKeepsTheText) {
  WriteFile(DataPath(), MarchItems({{4, "a"}, {4, "b"}}));
  Start();
  OpenItems(0, 4);
  SelectLine(1);
  ASSERT_TRUE(driver.ClickControl(items, IDC_EDIT));
  ASSERT_TRUE(driver.ClickControl(items, IDC_ITEMTEXT));
  ASSERT_TRUE(driver.Keys("END"));
  ASSERT_TRUE(driver.Type(" changed"));
  // Another program deleted "a": the record behind line 1 is gone from its place.
  std::string elsewhere = MarchItems({{4, "b"}});
  WriteFile(DataPath(), elsewhere);
  ASSERT_TRUE(driver.Idle(600));
  bool done = false;
  ASSERT_TRUE(driver.Call([&] {
    SendMessage(items, WM_COMMAND, IDC_ADD, 0);
    done = true;
  }));
  HWND box = driver.ActiveWindow();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver.Text(driver.Control(box, 0xFFFF)),
            "veltamo.cal was changed by another program. The items of this day were read again.");
  ASSERT_TRUE(driver.ClickControl(box, IDOK));
  ASSERT_TRUE(driver.IdleUntil([&] { return done; }));
  EXPECT_EQ(ReadFile(DataPath()), elsewhere);
  EXPECT_EQ(Lines(), std::vector<std::string>{"b"});
  EXPECT_EQ(driver.Text(driver.Control(items, IDC_ITEMTEXT)), "b changed");
}

// The sync removes an item deleted on the server while the calendar is about to delete the line
// below it: the calendar's delete finds its record moved, writes nothing and reads the day again;
// the sync removed its own item only, and the next export spreads no loss.
TEST_F(CalendarWatchTest, AVdirRemovalDuringACalendarDeleteRemovesOnlyItsOwnItem) {
  std::string vdir = WorkPath("vdir");
  std::filesystem::create_directories(vdir);
  WriteFile(vdir + "/a.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:a@server\r\n"
                             "DTSTAMP:19930101T000000Z\r\nDTSTART;VALUE=DATE:19930304\r\nSUMMARY:a\r\nEND:VEVENT\r\n"
                             "END:VCALENDAR\r\n");
  ASSERT_EQ(e2e::RunTool({VELTAMO_ICAL, "import", "--vdir", vdir, DataPath()}).status, 0);
  std::string withB = ReadFile(DataPath()) + MarchItems({{4, "b"}, {4, "c"}}).substr(49);
  WriteFile(DataPath(), withB);
  ASSERT_EQ(e2e::RunTool({VELTAMO_ICAL, "export", "--vdir", vdir, DataPath()}).status, 0);
  Start();
  OpenItems(0, 4);
  ASSERT_EQ(Lines(), (std::vector<std::string>{"a", "b", "c"}));
  SelectLine(1);  // "b"
  std::filesystem::remove(vdir + "/a.ics");  // deleted on the server
  ASSERT_EQ(e2e::RunTool({VELTAMO_ICAL, "import", "--vdir", vdir, DataPath()}).status, 0);
  std::string synced = MarchItems({{4, "b"}, {4, "c"}});
  ASSERT_EQ(ReadFile(DataPath()), synced);
  bool done = false;
  ASSERT_TRUE(driver.Call([&] {
    SendMessage(items, WM_COMMAND, IDC_DELETE, 0);
    done = true;
  }));
  HWND box = driver.ActiveWindow();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver.Text(driver.Control(box, 0xFFFF)),
            "veltamo.cal was changed by another program. The items of this day were read again.");
  ASSERT_TRUE(driver.ClickControl(box, IDOK));
  ASSERT_TRUE(driver.IdleUntil([&] { return done; }));
  EXPECT_EQ(ReadFile(DataPath()), synced) << "the calendar deleted another item than the chosen one";
  EXPECT_EQ(Lines(), (std::vector<std::string>{"b", "c"}));
  ASSERT_EQ(e2e::RunTool({VELTAMO_ICAL, "export", "--vdir", vdir, DataPath()}).status, 0);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(vdir)) files += entry.path().extension() == ".ics";
  EXPECT_EQ(files, 2) << "b and c stay on the server";
}

// Another program holds the lock long: the calendar asks, and a Cancel writes nothing and keeps
// what the user typed.
TEST_F(CalendarWatchTest, ALongWaitForTheLockIsAskedAndCancelKeepsTheText) {
  WriteFile(DataPath(), MarchItems({{4, "a"}}));
  Start();
  // The holder locks the file as any program does, with flock(2), and keeps it until killed.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  if (holder == 0) {
    int fd = open(DataPath().c_str(), O_RDONLY);
    if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(ready[1], "r", 1) != 1) _exit(1);
    for (;;) pause();
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  OpenItems(0, 4);
  ASSERT_TRUE(driver.ClickControl(items, IDC_ITEMTEXT));
  ASSERT_TRUE(driver.Type("waits"));
  bool done = false;
  ASSERT_TRUE(driver.Call([&] {
    SendMessage(items, WM_COMMAND, IDC_ADD, 0);
    done = true;
  }));
  HWND box = driver.ActiveWindow();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver.Text(driver.Control(box, 0xFFFF)), "Another program is changing veltamo.cal. Retry when it is done?");
  ASSERT_TRUE(driver.ClickControl(box, IDCANCEL));
  ASSERT_TRUE(driver.IdleUntil([&] { return done; }));
  EXPECT_EQ(ReadFile(DataPath()), MarchItems({{4, "a"}}));
  EXPECT_EQ(driver.Text(driver.Control(items, IDC_ITEMTEXT)), "waits");
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
}

}  // namespace

// The Task List: opened by "Switch To..." of a system menu or by Ctrl+Esc, it lists the shown
// top-level windows that nothing owns, switches to one (restoring it from an icon), ends one by
// asking it to close, cascades and tiles the windows, and closes when it loses the activation.
#include "demo_program.h"

namespace demo {
namespace {

class TaskListTest : public DemoTest {
 protected:
  // A window of a plain class: ending it does not end the program, as ending "Demo Main" does.
  HWND MakeTopLevel(const char* title, int show) {
    HWND hwnd = nullptr;
    driver.Call([&] {
      WNDCLASS wc{};
      wc.lpfnWndProc = DefWindowProc;
      wc.hInstance = W16GetInstance();
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      wc.lpszClassName = "Plain";
      RegisterClass(&wc);
      hwnd = CreateWindow("Plain", title, WS_OVERLAPPEDWINDOW, 100, 120, 300, 200, nullptr, nullptr,
                          W16GetInstance(), nullptr);
      ShowWindow(hwnd, show);
    });
    return hwnd;
  }
  HWND List(HWND taskList) { return driver.Control(taskList, 100); }
  // Selects the line of that title in the open Task List.
  void Select(HWND taskList, const std::string& title) {
    HWND list = List(taskList);
    std::vector<std::string> lines = driver.ListItems(list);
    auto it = std::find(lines.begin(), lines.end(), title);
    ASSERT_NE(it, lines.end()) << title;
    driver.Call([&] { SendMessage(list, LB_SETCURSEL, it - lines.begin(), 0); });
  }
};

TEST_F(TaskListTest, CtrlEscListsTheWindowsAndSwitchToRestoresTheChosenOne) {
  HWND second = MakeTopLevel("Second", SW_SHOWMINNOACTIVE);
  HWND hidden = MakeTopLevel("Hidden", SW_HIDE);
  ASSERT_TRUE(second && hidden);
  HWND owned = nullptr;
  driver.Call([&] {
    owned = CreateWindow("Plain", "Owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 100, 80, main, nullptr,
                         W16GetInstance(), nullptr);
    SetActiveWindow(main);
  });
  ASSERT_TRUE(driver.Keys("CTRL+ESC"));
  HWND taskList = driver.FindByCaption("Task List");
  ASSERT_TRUE(taskList);
  std::vector<std::string> lines = driver.ListItems(List(taskList));
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"Demo Main", "Second"})) << "neither hidden nor owned windows";
  EXPECT_EQ(driver.ListItems(List(taskList))[driver.ListSelection(List(taskList))], "Demo Main")
      << "the window it was opened from comes selected";

  Select(taskList, "Second");
  ASSERT_TRUE(driver.ClickControl(taskList, IDOK));
  EXPECT_FALSE(driver.Exists(taskList));
  EXPECT_FALSE(IsIconic(second));
  EXPECT_EQ(driver.ActiveWindow(), second);
}

TEST_F(TaskListTest, TheSystemMenusSwitchToOpensItAndEndTaskClosesTheChosenWindow) {
  HWND second = MakeTopLevel("Second", SW_SHOWNORMAL);
  ASSERT_TRUE(second);
  driver.Call([&] { SetActiveWindow(main); });
  ASSERT_TRUE(driver.Keys("ALT+SPACE W"));  // the system menu's "S&witch To..."
  HWND taskList = driver.FindByCaption("Task List");
  ASSERT_TRUE(taskList);
  Select(taskList, "Second");
  ASSERT_TRUE(driver.ClickControl(taskList, 101));  // End Task
  EXPECT_FALSE(driver.Exists(taskList));
  EXPECT_FALSE(driver.Exists(second));
  EXPECT_TRUE(driver.Exists(main));

  // Cancel, Esc and a click on another window each close it and change nothing.
  for (const char* how : {"cancel", "esc", "elsewhere"}) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(driver.Keys("CTRL+ESC"));
    taskList = driver.FindByCaption("Task List");
    ASSERT_TRUE(taskList);
    std::string way = how;
    bool done = way == "cancel" ? driver.ClickControl(taskList, IDCANCEL)
                : way == "esc"  ? driver.Keys("ESC")
                                : driver.Click(main, 150, 100);
    ASSERT_TRUE(done);
    EXPECT_FALSE(driver.Exists(taskList));
    EXPECT_TRUE(driver.Exists(main));
  }
}

TEST_F(TaskListTest, TileAndCascadeArrangeTheShownWindowsInTheWorkArea) {
  HWND second = MakeTopLevel("Second", SW_SHOWNORMAL);
  HWND icon = MakeTopLevel("Icon", SW_SHOWMINNOACTIVE);
  ASSERT_TRUE(second && icon);
  RECT iconBefore = driver.WindowRect(icon);
  driver.Call([&] { SetActiveWindow(main); });
  int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);

  ASSERT_TRUE(driver.Keys("CTRL+ESC"));
  ASSERT_TRUE(driver.ClickControl(driver.FindByCaption("Task List"), 103));  // Tile
  RECT a = driver.WindowRect(main), b = driver.WindowRect(second);
  // Two windows side by side, each half of the screen, the topmost on the left.
  EXPECT_EQ(a.left, 0);
  EXPECT_EQ(a.top, 0);
  EXPECT_EQ(a.right - a.left, screenW / 2);
  EXPECT_EQ(a.bottom - a.top, screenH);
  EXPECT_EQ(b.left, screenW / 2);
  EXPECT_EQ(b.right - b.left, screenW / 2);
  EXPECT_EQ(driver.WindowRect(icon).left, iconBefore.left) << "an icon is not tiled";

  ASSERT_TRUE(driver.Keys("CTRL+ESC"));
  ASSERT_TRUE(driver.ClickControl(driver.FindByCaption("Task List"), 102));  // Cascade
  a = driver.WindowRect(main);
  b = driver.WindowRect(second);
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // The topmost window (the one the list was opened from) comes last, one step down and right.
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(a.left, step);
  EXPECT_EQ(a.top, step);
  EXPECT_EQ(a.right, screenW);
  EXPECT_EQ(a.bottom, screenH);
  EXPECT_EQ(b.right - b.left, a.right - a.left);
}

}  // namespace
}  // namespace demo

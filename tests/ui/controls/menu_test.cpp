// The Demo main window's menu: a nested pop-up item chosen by mouse and by keyboard sends its
// id, a checked item shows its mark, a greyed item sends nothing; the system menu.
#include "demo_program.h"

namespace demo {
namespace {

using MenuTest = DemoTest;

// The log holds the handle as decimal text, and std::stoull throws when there are no digits to
// read. Check Has("hwnd") first, as ClickText and the ASSERT_TRUE lines of the tests do.
HWND HwndOf(const DrawOp& op) { return HandleFromValue<HWND>(std::stoull(op.Get("hwnd"))); }

// Clicks the text run drawn on a top-level window: the log's window coordinates become client ones.
bool ClickText(w16test::Driver& driver, const DrawOp& op) {
  // False here makes the caller's ASSERT_TRUE stop the test at the click that found nothing to aim
  // at.
  if (!op.Has("hwnd")) return false;
  HWND hwnd = HwndOf(op);
  POINT client{0, 0};
  RECT window{};
  driver.Call([&] {
    ClientToScreen(hwnd, &client);
    GetWindowRect(hwnd, &window);
  });
  // The client area starts right of and below the window's corner, by the frame, caption and menu
  // bar. With the window at x 100 and its client area at 104, a run logged at x 20 is at client x
  // 16; the 3 added moves the click to 19, off the run's corner and into it.
  int x = op.Int("x") - (client.x - window.left) + 3, y = op.Int("y") - (client.y - window.top) + 3;
  return driver.Click(hwnd, x, y);
}

TEST_F(MenuTest, ANestedItemChosenByMouseSendsItsId) {
  ASSERT_TRUE(ClickText(driver, TextOp("Demo Main", "File")));
  DrawOp print = TextOp("", "Print");
  ASSERT_TRUE(print.Has("hwnd")) << "the File pop-up was drawn";
  ASSERT_TRUE(ClickText(driver, print));
  DrawOp month = TextOp("", "Month");
  ASSERT_TRUE(month.Has("hwnd")) << "the nested pop-up was drawn";
  // The nested pop-up is a window of its own, so the click on Month has to go to the handle in its
  // own op and not to that of the File pop-up.
  EXPECT_NE(HwndOf(month), HwndOf(print));
  ASSERT_TRUE(ClickText(driver, month));
  EXPECT_EQ(events, (std::vector<std::string>{"menu 15"}));
  EXPECT_FALSE(driver.Exists(HwndOf(month))) << "the pop-ups close";
}

TEST_F(MenuTest, KeyboardPathsChooseAndEscapeLeaves) {
  struct Case {
    const char* keys;
    std::vector<std::string> events;
  };
  // One program serves all the cases, so each has to leave the menu in a state the next can start
  // from. An empty list means that no command may arrive: two ESC back out of an open pop-up, and
  // G lands on an item that sends nothing. Item 12 is reached once by its letter and once by the
  // arrow keys.
  for (const Case& c : {Case{"ALT+F P M", {"menu 15"}}, Case{"ALT+F P I", {"menu 12"}},
                        Case{"ALT+F RIGHT DOWN ENTER", {"menu 12"}},
                        Case{"F10 ENTER P ENTER", {"menu 15"}},
                        Case{"ALT+F LEFT ENTER", {"menu 14"}},  // wraps to Options
                        Case{"ALT+F ESC ESC", {}}, Case{"ALT+F G ESC", {}}}) {
    // The commands pile up in the fixture's list; without this a case would also see those of the
    // cases before it.
    events.clear();
    driver.Keys(c.keys);
    EXPECT_EQ(events, c.events) << c.keys;
  }
}

TEST_F(MenuTest, ACheckedItemShowsItsMarkAndCheckMenuItemTakesItAway) {
  driver.Keys("ALT+O");
  DrawOp item = TextOp("", "Startup Minimized");
  ASSERT_TRUE(item.Has("hwnd"));
  HWND popup = HwndOf(item);
  // Counts the lines drawn in the pop-up to the left of the label, where the mark goes. It
  // captures item and popup by reference, so after both are assigned again further down the same
  // lambda measures the newly opened pop-up.
  auto markLines = [&] {
    int n = 0;
    for (const DrawOp& op : OpsOf(ParseDrawLog(driver.DrawLog()), "", "line"))
      if (HwndOf(op) == popup && op.Int("x") < item.Int("x")) ++n;
    return n;
  };
  EXPECT_GT(markLines(), 0);
  driver.Keys("ESC ESC");
  driver.Call([this] {
    HMENU options = GetSubMenu(GetMenu(main), 1);
    // CheckMenuItem returns the state from before the call, hence MF_CHECKED although the call
    // takes the mark away. The next line reads the new state through the menu bar, as a search by
    // command goes down into the pop-ups.
    EXPECT_EQ(CheckMenuItem(options, kMenuChecked, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(GetMenu(main), kMenuChecked, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(GetMenu(main), 999, MF_BYCOMMAND), static_cast<UINT>(-1));
  });
  // Drops the first drawing, whose label and mark lines would otherwise still be found by TextOp
  // and markLines.
  driver.ClearDrawLog();
  driver.Keys("ALT+O");
  item = TextOp("", "Startup Minimized");
  ASSERT_TRUE(item.Has("hwnd"));
  popup = HwndOf(item);
  EXPECT_EQ(markLines(), 0);
}

TEST_F(MenuTest, TheSystemMenuSendsItsCommands) {
  driver.Call([this] {
    HMENU system = GetSystemMenu(main, FALSE);
    EXPECT_NE(GetMenuState(system, SC_TASKLIST, MF_BYCOMMAND), static_cast<UINT>(-1));
  });
  driver.Keys("ALT+SPACE");
  DrawOp close = TextOp("", "Close");
  ASSERT_TRUE(close.Has("hwnd")) << "the system menu is shown";
  driver.Keys("C");
  EXPECT_TRUE(driver.Ended()) << "Close went to the window";
}

TEST(MenuFunctions, BuildingAndQueryingMenus) {
  w16test::Driver driver;
  ASSERT_TRUE(driver.Start(DemoWinMain, &kDemoProgram));
  driver.Call([] {
    HMENU bar = CreateMenu(), popup = CreatePopupMenu();
    EXPECT_TRUE(AppendMenu(popup, MF_STRING, 7, "&Seven"));
    EXPECT_TRUE(AppendMenu(popup, MF_SEPARATOR, 0, nullptr));
    // Inserted at position 0, this item pushes the others down: the pop-up is now Six, Seven,
    // separator. That is why the count below is 3 and the id at position 1 is 7.
    EXPECT_TRUE(InsertMenu(popup, 0, MF_BYPOSITION | MF_STRING | MF_GRAYED, 6, "Six"));
    EXPECT_TRUE(AppendMenu(bar, MF_POPUP, reinterpret_cast<uintptr_t>(popup), "&Numbers"));
    EXPECT_EQ(GetSubMenu(bar, 0), popup);
    EXPECT_EQ(GetMenuItemCount(popup), 3);
    EXPECT_EQ(GetMenuItemID(popup, 1), 7u);
    // An item that opens a pop-up has no id, which is reported as -1.
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) >> 8, 3u);  // a pop-up's item count
    EXPECT_EQ(EnableMenuItem(bar, 6, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);  // found in the pop-up
    char text[16];
    // The result is the length without the closing zero, and the ampersand counts: "&Seven" is 6
    // characters.
    EXPECT_EQ(GetMenuString(bar, 7, text, sizeof text, MF_BYCOMMAND), 6);
    EXPECT_STREQ(text, "&Seven");
    EXPECT_TRUE(DeleteMenu(popup, 7, MF_BYCOMMAND));
    EXPECT_FALSE(DeleteMenu(popup, 7, MF_BYCOMMAND));
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(DestroyMenu(popup)) << "destroyed with its bar";
    EXPECT_EQ(LoadMenu(W16GetInstance(), "NoSuchMenu"), nullptr);
  });
}

// The tick of a checked item is two pixels thick on VGA and thicker in proportion on a screen of
// more dpi: every column of it holds a run of that many pixels at least.
class MenuCheckAtResolution : public ::testing::TestWithParam<int> {};

TEST_P(MenuCheckAtResolution, TickThicknessGrowsWithTheScreen) {
  w16test::Driver driver;
  w16test::DriverOptions options;
  options.dpi = GetParam();
  options.screen = "1600x1200";
  ASSERT_TRUE(driver.Start(DemoWinMain, &kDemoProgram, options));
  driver.Keys("ALT+O");
  DrawOp item;
  // No break: when the label was drawn more than once, the last drawing gives the position.
  for (const DrawOp& op : OpsOf(ParseDrawLog(driver.DrawLog()), "", "text"))
    if (op.Get("text") == "Startup Minimized") item = op;
  ASSERT_TRUE(item.Has("hwnd"));
  HWND popup = HwndOf(item);
  std::vector<int> runs;  // per column left of the label: its longest run of ink
  driver.Call([&] {
    POINT client{0, 0};
    RECT window{};
    ClientToScreen(popup, &client);
    GetWindowRect(popup, &window);
    int left = item.Int("x") - (client.x - window.left), top = item.Int("y") - (client.y - window.top);
    HDC dc = GetDC(popup);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    COLORREF background = GetPixel(dc, left - 1, top);  // the item's, plain or highlighted
    for (int x = GetSystemMetrics(SM_CXBORDER); x < left; ++x) {  // inside the pop-up's border
      int run = 0, longest = 0;
      for (int y = top; y < top + tm.tmHeight; ++y) {
        // Counts pixels that differ from the background without a gap and starts again at each
        // background pixel. A column of ink, ink, background, ink gives a longest run of 2.
        run = GetPixel(dc, x, y) != background ? run + 1 : 0;
        longest = std::max(longest, run);
      }
      // Columns without ink are left out, or the minimum taken below would be 0.
      if (longest) runs.push_back(longest);
    }
    ReleaseDC(popup, dc);
  });
  // Also keeps min_element from being dereferenced on an empty vector.
  ASSERT_GT(runs.size(), 4u) << "no tick drawn";
  // At 192 dpi this is 2 * 192 / 96 = 4 pixels. The thinnest column must match it exactly, while
  // thicker columns are allowed.
  int thickness = GetParam() == 96 ? 2 : 2 * GetParam() / 96;
  EXPECT_EQ(*std::min_element(runs.begin(), runs.end()), thickness);
}

INSTANTIATE_TEST_SUITE_P(Dpi, MenuCheckAtResolution, ::testing::Values(96, 192));

}  // namespace
}  // namespace demo

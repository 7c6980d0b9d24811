// The calendar's start-up, settings, navigation and window sizing, as a user meets them.
#include <set>

#include "calendar_fixture.h"

// No settings are written before Start, so the file read back holds what the program put there
// itself. Start without a date runs on 15 March 1993.
TEST_F(CalendarTest, FirstStartWritesTheDefaultsAndOpensAtThatSize) {
  Start();
  std::string ini = ReadIni();
  EXPECT_NE(ini.find("[Options]"), std::string::npos) << ini;
  for (const char* line : {"Startup=0", "WinWidth=504", "WinHeight=403", "MinWinWidth=268",
                           "MinWinHeight=268"}) {
    EXPECT_NE(ini.find(line), std::string::npos) << line << " in\n" << ini;
  }
  // WinWidth and WinHeight are the outer size of the window, frame and caption included, so they
  // are compared with the window rectangle and not the client area.
  RECT r = driver.WindowRect(main);
  EXPECT_EQ(r.right - r.left, 504);
  EXPECT_EQ(r.bottom - r.top, 403);
  EXPECT_EQ(shownYear, 1993);
  EXPECT_EQ(shownMonth, 3);
  EXPECT_EQ(todayDay, 15);
  EXPECT_FALSE(IsIconic(main));
}

TEST_F(CalendarTest, StartupMinimizedStartsIconicInactiveAndChecked) {
  // The sizes differ from the defaults of 504 x 403 and 268 x 268, so a start that ignored the
  // file could not be mistaken for one that read it.
  WriteIni("[Options]\nStartup=1\nWinWidth=600\nWinHeight=450\nMinWinWidth=300\nMinWinHeight=280\n");
  Start();
  EXPECT_TRUE(IsIconic(main));
  EXPECT_NE(driver.ActiveWindow(), main);
  // GetMenuState returns several flags in one value, so the check mark is masked out before
  // comparing.
  EXPECT_EQ(GetMenuState(GetMenu(main), IDM_STARTUPMIN, MF_BYCOMMAND) & MF_CHECKED, (UINT)MF_CHECKED);
  // Toggling the option writes "0" and takes the mark away.
  ASSERT_TRUE(Command(IDM_STARTUPMIN));
  EXPECT_EQ(GetMenuState(GetMenu(main), IDM_STARTUPMIN, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_NE(ReadIni().find("Startup=0"), std::string::npos);
}

TEST_F(CalendarTest, SavedSizeIsUsedAndTheClosingSizeWritten) {
  WriteIni("[Options]\nStartup=0\nWinWidth=600\nWinHeight=450\nMinWinWidth=300\nMinWinHeight=280\n");
  Start();
  RECT r = driver.WindowRect(main);
  EXPECT_EQ(r.right - r.left, 600);
  EXPECT_EQ(r.bottom - r.top, 450);
  // The left and top passed back are the current ones, so only the size changes: 640 x 480 matches
  // neither the file nor the defaults.
  ASSERT_TRUE(driver.Call([&] { MoveWindow(main, r.left, r.top, 640, 480, TRUE); }));
  ASSERT_TRUE(driver.Close(main));
  EXPECT_TRUE(driver.Ended());
  EXPECT_EQ(driver.ExitCode(), 0);
  // The file is read only after the program has ended, because the new size is written on closing.
  // The minimum of 300 must come through as it was, not as the default 268.
  std::string ini = ReadIni();
  EXPECT_NE(ini.find("WinWidth=640"), std::string::npos) << ini;
  EXPECT_NE(ini.find("WinHeight=480"), std::string::npos) << ini;
  EXPECT_NE(ini.find("MinWinWidth=300"), std::string::npos) << ini;
}

TEST_F(CalendarTest, ClosingWhileMinimizedKeepsTheRestoredSize) {
  // Minimized by the user after a resize, and minimized from the start: the icon's size is never
  // what the next start opens at.
  WriteIni("[Options]\nStartup=0\nWinWidth=600\nWinHeight=450\nMinWinWidth=300\nMinWinHeight=280\n");
  Start();
  RECT r = driver.WindowRect(main);
  // The resize comes before the minimizing, so the size to restore is 640 x 480. That tells it
  // apart from the 600 x 450 in the file as well as from the size of the icon.
  ASSERT_TRUE(driver.Call([&] {
    MoveWindow(main, r.left, r.top, 640, 480, TRUE);
    ShowWindow(main, SW_MINIMIZE);
  }));
  ASSERT_TRUE(IsIconic(main));
  ASSERT_TRUE(driver.Close(main));
  EXPECT_TRUE(driver.Ended());
  std::string ini = ReadIni();
  // The search text spans two lines, so the height must follow the width directly, with a CR LF
  // between them.
  EXPECT_NE(ini.find("WinWidth=640\r\nWinHeight=480"), std::string::npos) << ini;
}

TEST_F(CalendarTest, ClosingAWindowThatStartedMinimizedKeepsItsSize) {
  // Here the window is never shown at its normal size, so the size written on closing has to be
  // the 600 x 450 it was created with.
  WriteIni("[Options]\nStartup=1\nWinWidth=600\nWinHeight=450\nMinWinWidth=300\nMinWinHeight=280\n");
  Start();
  ASSERT_TRUE(IsIconic(main));
  ASSERT_TRUE(driver.Close(main));
  EXPECT_TRUE(driver.Ended());
  std::string ini = ReadIni();
  EXPECT_NE(ini.find("WinWidth=600\r\nWinHeight=450"), std::string::npos) << ini;
}

TEST_F(CalendarTest, MissingWidthRewritesOnlyTheSizes) {
  // 7 is neither of the usual values. Finding it again shows that filling in the missing sizes
  // left Startup alone, and the window opening normally shows that 7 does not count as minimized.
  WriteIni("[Options]\nStartup=7\n");
  Start();
  std::string ini = ReadIni();
  EXPECT_NE(ini.find("Startup=7"), std::string::npos) << ini;
  EXPECT_NE(ini.find("WinWidth=504"), std::string::npos) << ini;
  EXPECT_FALSE(IsIconic(main));
}

TEST_F(CalendarTest, NavigationButtonsStepMonthsWithinTheLimits) {
  Start("1993-12-10");
  struct Case {
    int year, month, button, wantYear, wantMonth;
  } cases[] = {
      {1995, 12, IDC_NEXTMONTH, 1996, 1},  {1996, 1, IDC_PREVMONTH, 1995, 12},
      {1990, 1, IDC_PREVMONTH, 1990, 1},   {2009, 12, IDC_NEXTMONTH, 2009, 12},
      {1989, 1, IDC_PREVMONTH, 1989, 1},   {2010, 12, IDC_NEXTMONTH, 2010, 12},
      {1993, 6, IDC_NEXTMONTH, 1993, 7},   {1993, 6, IDC_PREVMONTH, 1993, 5},
  };
  // Besides the ordinary steps and the year change, the cases stand on the limits (January 1990,
  // December 2009) and beyond them (January 1989, December 2010). Beyond them the button must also
  // do nothing, so a test for equality with the limit would not be enough.
  for (const Case& c : cases) {
    // The program's own variables are set directly, with no reload or repaint; the click then
    // steps from whatever they hold.
    shownYear = (SHORT)c.year;
    shownMonth = (SHORT)c.month;
    ASSERT_TRUE(driver.ClickControl(main, c.button));
    EXPECT_EQ(shownYear, c.wantYear) << c.year << "-" << c.month << " button " << c.button;
    EXPECT_EQ(shownMonth, c.wantMonth) << c.year << "-" << c.month << " button " << c.button;
  }
}

TEST_F(CalendarTest, GoToKeepsTheOtherField) {
  Start();
  // Month commands count from zero: IDM_MONTH_FIRST + 10 is November, shown as month 11.
  ASSERT_TRUE(Command(IDM_MONTH_FIRST + 10));
  EXPECT_EQ(shownMonth, 11);
  EXPECT_EQ(shownYear, 1993);
  // A year's command number is the year itself, so 2001 is sent as it stands.
  ASSERT_TRUE(Command(2001));
  EXPECT_EQ(shownMonth, 11);
  EXPECT_EQ(shownYear, 2001);
  // The same through the menu by keyboard: Go To, Year, and the first year.
  ASSERT_TRUE(driver.Keys("ALT+G Y ENTER"));
  EXPECT_EQ(shownYear, 1990);
  EXPECT_EQ(shownMonth, 11);
  std::vector<DrawOp> texts = OpsOf(Repaint(), "", "text");
  bool title = false;
  for (const DrawOp& t : texts) title = title || t.Get("text") == "November 1990";
  EXPECT_TRUE(title);
}

// Under a date of 1993 the Go To Year menu holds 1990 to 2009 in one column, as it always did.
TEST_F(CalendarTest, UnderA1993DateTheYearMenuEndsIn2009) {
  Start();
  driver.Call([&] {
    // Menu positions count from zero: 2 is the third menu of the bar, Go To, and 1 is its second
    // entry, Year.
    HMENU years = GetSubMenu(GetSubMenu(GetMenu(main), 2), 1);
    // 1990 to 2009 makes 20 entries, the last at position 19. A failed ASSERT in here leaves only
    // the lambda, not the test.
    ASSERT_EQ(GetMenuItemCount(years), 20);
    EXPECT_EQ(GetMenuItemID(years, 19), 2009u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(GetMenuState(years, i, MF_BYPOSITION) & MF_MENUBARBREAK, 0u) << i;
  });
  // Starting from 2009 makes any effect of the command for 2010 visible as a changed year.
  shownYear = 2009;
  ASSERT_TRUE(Command(2010));  // no such year: nothing happens
  EXPECT_EQ(shownYear, 2009);
}

// Under today's date the months go on to December of the year fifteen years ahead.
TEST_F(CalendarTest, UnderA2027DateTheButtonsStepThroughTo2042) {
  // The last year is 2027 + 15 = 2042. Under 1993 the same sum would give 2008, yet the tests
  // above expect 2009, so 2009 is the least the horizon falls to unless the settings say
  // otherwise.
  Start("2027-01-04");
  EXPECT_EQ(shownYear, 2027);
  EXPECT_EQ(shownMonth, 1);
  struct Case {
    int year, month, button, wantYear, wantMonth;
  } cases[] = {
      {2027, 12, IDC_NEXTMONTH, 2028, 1}, {2028, 1, IDC_PREVMONTH, 2027, 12}, {2009, 12, IDC_NEXTMONTH, 2010, 1},
      {2042, 11, IDC_NEXTMONTH, 2042, 12}, {2042, 12, IDC_NEXTMONTH, 2042, 12}, {1990, 1, IDC_PREVMONTH, 1990, 1},
      {2043, 12, IDC_NEXTMONTH, 2043, 12},
  };
  // December 2009 now steps on to January 2010, where under a 1993 date it stayed. December 2043,
  // beyond the horizon, stays where it is.
  for (const Case& c : cases) {
    shownYear = (SHORT)c.year;
    shownMonth = (SHORT)c.month;
    ASSERT_TRUE(driver.ClickControl(main, c.button));
    EXPECT_EQ(shownYear, c.wantYear) << c.year << "-" << c.month << " button " << c.button;
    EXPECT_EQ(shownMonth, c.wantMonth) << c.year << "-" << c.month << " button " << c.button;
  }
}

// LastYear in veltamo.ini pins the horizon: 2009 gives the original's limits under any date.
TEST_F(CalendarTest, LastYearInTheSettingsPinsTheHorizon) {
  WriteIni("[Options]\nStartup=0\nWinWidth=504\nWinHeight=403\nMinWinWidth=268\nMinWinHeight=268\nLastYear=2009\n");
  Start("2027-01-04");
  shownYear = 2009;
  shownMonth = 12;
  ASSERT_TRUE(driver.ClickControl(main, IDC_NEXTMONTH));
  EXPECT_EQ(shownYear, 2009);
  EXPECT_EQ(shownMonth, 12);
  // With the horizon pinned, the menu has the 20 years 1990 to 2009 again instead of the 53 that a
  // 2027 date gives.
  driver.Call([&] { EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetSubMenu(GetMenu(main), 2), 1)), 20); });
}

// The Go To Year menu of 1990 to 2042 in columns of twenty, each after the first behind a line:
// drawn side by side, walked with the arrow keys, and clicked.
TEST_F(CalendarTest, UnderA2027DateGoToYearOffersEveryYearInColumns) {
  Start("2027-05-20");
  driver.Call([&] {
    HMENU years = GetSubMenu(GetSubMenu(GetMenu(main), 2), 1);
    // 53 entries fall into columns of 20, 20 and 13. The breaks sit on the entries that begin a
    // new column: position 20 is 2010 and position 40 is 2030.
    ASSERT_EQ(GetMenuItemCount(years), 2042 - 1990 + 1);
    for (int i = 0; i < GetMenuItemCount(years); ++i) {
      EXPECT_EQ(GetMenuItemID(years, i), (UINT)(1990 + i));
      EXPECT_EQ((GetMenuState(years, i, MF_BYPOSITION) & MF_MENUBARBREAK) != 0, i == 20 || i == 40) << 1990 + i;
    }
  });
  // Left and Right keep the row, a step of 20 years: two Downs reach 1992 and Right gives 2012. Up
  // from 1990 wraps round to 2042, and Left from there gives 2022. In the seventh case Up goes
  // from 2030 to 2029, the bottom of the second column; the third has no such row, so Right lands
  // on its last entry, 2042.
  struct Case {
    const char* keys;
    int year;
  } cases[] = {
      {"ALT+G Y ENTER", 1990},         {"ALT+G Y RIGHT ENTER", 2010},       {"ALT+G Y RIGHT RIGHT ENTER", 2030},
      {"ALT+G Y DOWN DOWN RIGHT ENTER", 2012}, {"ALT+G Y UP ENTER", 2042},  {"ALT+G Y UP LEFT ENTER", 2022},
      {"ALT+G Y RIGHT RIGHT UP RIGHT ENTER", 2042}, {"ALT+G Y RIGHT RIGHT LEFT ENTER", 2010},
  };
  for (const Case& c : cases) {
    // Each case starts from 2027, which none of them expects, so a key sequence that chose nothing
    // cannot pass. The month stays at May, from the start date.
    shownYear = 2027;
    ASSERT_TRUE(driver.Keys(c.keys));
    EXPECT_EQ(shownYear, c.year) << c.keys;
    EXPECT_EQ(shownMonth, 5) << c.keys;
  }

  // Clearing the log first leaves only what opening the menu draws. No Enter follows, so the
  // pop-up is still open for the click at the end.
  driver.ClearDrawLog();
  ASSERT_TRUE(driver.Keys("ALT+G Y"));
  std::vector<DrawOp> ops = ParseDrawLog(driver.DrawLog());
  auto text = [&](const std::string& year) {
    for (const DrawOp& op : OpsOf(ops, "", "text"))
      if (op.Get("text") == year) return op;
    // An empty DrawOp stands for a year that was not drawn; it has no "hwnd", which is what the
    // assertions look for.
    return DrawOp{};
  };
  DrawOp first = text("1990"), last = text("2009"), second = text("2010"), third = text("2030"), end = text("2042");
  ASSERT_TRUE(first.Has("hwnd") && second.Has("hwnd") && third.Has("hwnd") && end.Has("hwnd"));
  EXPECT_EQ(second.Get("hwnd"), first.Get("hwnd"));  // one pop-up
  EXPECT_EQ(second.Int("y"), first.Int("y"));
  EXPECT_EQ(third.Int("y"), first.Int("y"));
  EXPECT_GT(last.Int("y"), first.Int("y"));
  EXPECT_GT(second.Int("x"), first.Int("x") + 20);
  EXPECT_GT(third.Int("x"), second.Int("x") + 20);
  EXPECT_EQ(end.Int("x"), third.Int("x"));
  EXPECT_LT(end.Int("y"), last.Int("y"));  // the last column is shorter
  // Only vertical lines in the pop-up count that are longer than the distance from the 1990 row to
  // the 2009 row and lie between the text of two neighbouring columns. The set holds x positions,
  // so a line drawn twice in the same place counts once.
  std::set<int> bars;  // the lines at the left of the second and third columns
  for (const DrawOp& op : OpsOf(ops, "", "line"))
    if (op.Get("hwnd") == first.Get("hwnd") && op.Int("x") == op.Int("x2") &&
        op.Int("y2") - op.Int("y") > last.Int("y") - first.Int("y") &&
        ((op.Int("x") > first.Int("x") && op.Int("x") < second.Int("x")) ||
         (op.Int("x") > second.Int("x") && op.Int("x") < third.Int("x"))))
      bars.insert(op.Int("x"));
  EXPECT_EQ(bars.size(), 2u);

  // A click on 2031 in the third column chooses it.
  DrawOp target = text("2031");
  ASSERT_TRUE(target.Has("hwnd"));
  // The log holds the window handle as a decimal number, which is turned back into a handle here.
  HWND popup = HandleFromValue<HWND>(std::stoull(target.Get("hwnd")));
  POINT origin{0, 0};
  RECT frame{};
  driver.Call([&] {
    ClientToScreen(popup, &origin);
    GetWindowRect(popup, &frame);
  });
  // The logged position is measured from the pop-up's outer corner, while Click takes client
  // coordinates, so the width of the frame is subtracted. The 3 pixels added move the point from
  // the corner of the text into the entry.
  ASSERT_TRUE(driver.Click(popup, target.Int("x") - (origin.x - frame.left) + 3, target.Int("y") - (origin.y - frame.top) + 3));
  EXPECT_EQ(shownYear, 2031);
  EXPECT_FALSE(driver.Exists(popup));
}

TEST_F(CalendarTest, SizeMessageSetsCellsAndMovesTheButtons) {
  Start();
  RECT client = driver.ClientRect(main);
  int w = client.right, h = client.bottom;
  EXPECT_EQ(clientWidth, w);
  EXPECT_EQ(clientHeight, h);
  // The division drops the remainder: a client width of 500 gives cells of 490 / 7 = 70, and so
  // does 506. The height is shared by seven rows, the weekday names and six weeks.
  EXPECT_EQ(cellWidth, (w - 10) / 7);
  EXPECT_EQ(cellHeight, (h - 2) / 7);
  RECT prev = driver.WindowRect(prevButton), next = driver.WindowRect(nextButton);
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  // Window rectangles are in screen coordinates, so the client origin is subtracted. The buttons
  // stand at fixed distances from the right edge, "<" at 60 and ">" at 40, and must follow it when
  // the width changes.
  EXPECT_EQ(prev.left - origin.x, w - 60);
  EXPECT_EQ(prev.top - origin.y, 2);
  EXPECT_EQ(next.left - origin.x, w - 40);
  EXPECT_EQ(next.right - next.left, 20);
  EXPECT_EQ(next.bottom - next.top, 16);
}

TEST_F(CalendarTest, DraggingTheBorderStopsAtTheMinimumTrackingSize) {
  Start();
  RECT client = driver.ClientRect(main);
  RECT outer = driver.WindowRect(main);
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  // The bottom-right corner of the sizing border, in client coordinates.
  int cx = outer.right - 2 - origin.x, cy = outer.bottom - 2 - origin.y;
  // The point lies outside the client area, on the frame, so the press starts sizing. Dragging by
  // 400 and 350 asks for 104 x 53 from 504 x 403, well under the default minimum of 268 each way.
  ASSERT_TRUE(driver.Press(main, cx, cy));
  ASSERT_TRUE(driver.Move(main, cx - 400, cy - 350));
  ASSERT_TRUE(driver.Release(main, cx - 400, cy - 350));
  RECT after = driver.WindowRect(main);
  EXPECT_EQ(after.right - after.left, 268);
  EXPECT_EQ(after.bottom - after.top, 268);
  EXPECT_LT(driver.ClientRect(main).right, client.right);
}

TEST_F(CalendarTest, TinySavedSizePaintsAndHitTestsSafely) {
  WriteIni("[Options]\nStartup=0\nWinWidth=8\nWinHeight=5\nMinWinWidth=1\nMinWinHeight=1\n");
  Start();
  // The cell sizes are forced to zero and below just before UpdateWindow, which paints at once,
  // before a size message could set them again. The clicks after it send such sizes through the
  // mouse handling; the test asks only that the program is still running.
  ASSERT_TRUE(driver.Call([&] {
    cellWidth = 0;
    cellHeight = -3;
    InvalidateRect(main, NULL, TRUE);
    UpdateWindow(main);
  }));
  EXPECT_TRUE(driver.Click(main, 1, 1, w16test::Mouse::Right));
  EXPECT_TRUE(driver.DoubleClick(main, 2, 2));
  EXPECT_FALSE(driver.Ended());
}

TEST_F(CalendarTest, AboutBoxOpensAndCloses) {
  Start();
  // The message is posted, not sent: the box is modal, and a sent message would not return until
  // it closed, leaving Call waiting.
  ASSERT_TRUE(driver.Call([&] { PostMessage(main, WM_COMMAND, IDM_ABOUT, 0); }));
  HWND about = driver.FindByCaption("About Veltamo");
  ASSERT_NE(about, nullptr);
  EXPECT_FALSE(driver.Enabled(main));
  ASSERT_TRUE(driver.Keys("ENTER"));
  EXPECT_FALSE(driver.Exists(about));
  EXPECT_TRUE(driver.Enabled(main));
}

TEST_F(CalendarTest, ExitCommandClosesAndEndsWithZero) {
  Start();
  ASSERT_TRUE(driver.Keys("ALT+F E"));
  EXPECT_TRUE(driver.Ended());
  EXPECT_EQ(driver.ExitCode(), 0);
  EXPECT_NE(ReadIni().find("WinWidth=504"), std::string::npos);
}

// A menu opened from the keyboard shows its first item that can be chosen highlighted, and Enter
// chooses it: Using Veltamo in the Help menu; Move in the system menu, where Restore is greyed.
TEST_F(CalendarTest, AMenuOpenedByKeyHighlightsItsFirstEnabledItemAndEnterChoosesIt) {
  Start();
  // Finds the highlighted entry by its colour: the last text drawn in the system's highlight text
  // colour since the log was last cleared. It clears the log itself, so each call reports only
  // what was drawn after the one before.
  auto highlighted = [&] {
    // Eight characters hold "#", six hex digits and the closing zero, the form in which the log
    // writes colours.
    char colour[8];
    COLORREF c = GetSysColor(COLOR_HIGHLIGHTTEXT);
    snprintf(colour, sizeof colour, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    std::string text;
    for (const DrawOp& op : OpsOf(ParseDrawLog(driver.DrawLog()), "", "text"))
      if (op.Get("dev").empty() && op.Get("fg") == colour) text = op.Get("text");
    driver.ClearDrawLog();
    return text;
  };
  driver.ClearDrawLog();
  ASSERT_TRUE(driver.Keys("ALT+H"));
  EXPECT_EQ(highlighted(), "Using Veltamo...");
  ASSERT_TRUE(driver.Keys("ENTER"));
  HWND box = driver.FindByCaption("Help");  // no help file here: the viewer says so
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(driver.Keys("ENTER"));
  EXPECT_FALSE(driver.Exists(box));

  RECT before = driver.WindowRect(main);
  ASSERT_TRUE(driver.Keys("ALT+SPACE"));
  EXPECT_EQ(highlighted(), "Move");
  // The first Enter chooses Move, Right shifts the window one keyboard step of 8 pixels, and the
  // second Enter ends the move where it stands. The top must not change.
  ASSERT_TRUE(driver.Keys("ENTER RIGHT ENTER"));
  RECT after = driver.WindowRect(main);
  EXPECT_EQ(after.left, before.left + 8);
  EXPECT_EQ(after.top, before.top);
}

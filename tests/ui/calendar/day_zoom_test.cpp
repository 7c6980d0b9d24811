// The zoom window of a day held with the right button, and the day under the mouse.
#include "calendar_fixture.h"

namespace {

// Measures the same font the expectations below are built on, so no pixel size is written into the
// tests. The line height counts the external leading as well as the character height, since that
// is the distance from one text line to the next.
void Metrics(HWND window, int points, int style, int* average, int* line) {
  HDC dc = GetDC(window);
  HFONT font = CreateScaledFont(dc, fontFace, (SHORT)points, (SHORT)style);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  *average = tm.tmAveCharWidth;
  *line = tm.tmHeight + tm.tmExternalLeading;
  // The old font goes back first: GDI must not be asked to delete a font still selected into a
  // device context.
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(window, dc);
}

}  // namespace

// Two items on the 15th test the stacking of lines; the one on the 13th serves the Saturday press
// at the end.
TEST_F(CalendarTest, ZoomShowsTheDayAtTheWindowCornerAndClosesOnReleaseOutside) {
  WriteFile(DataPath(), MarchItems({{15, "Dentist"}, {15, "Call home"}, {13, "Party"}}));
  Start();
  POINT p = CellCentre(2, 1);  // Monday 15 March 1993, today
  ASSERT_TRUE(driver.Press(main, p.x, p.y, w16test::Mouse::Right));
  HWND zoom = driver.FindByClass("BBoxWClass");
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoomWindow, zoom);
  EXPECT_EQ(selectedDay, 15);

  int a14 = 0, l14 = 0, a8 = 0, l8 = 0;
  ASSERT_TRUE(driver.Call([&] {
    Metrics(main, 14, 1, &a14, &l14);
    Metrics(main, 8, 0, &a8, &l8);
  }));
  RECT outer = driver.WindowRect(main), z = driver.WindowRect(zoom);
  EXPECT_EQ(z.left, outer.left);
  EXPECT_EQ(z.top, outer.top);
  // Both sizes mix the two fonts: if the averages were 10 and 5 pixels, the width would be 4 * 10
  // + 80 * 5 = 440.
  EXPECT_EQ(z.right - z.left, 4 * a14 + 80 * a8);
  EXPECT_EQ(z.bottom - z.top, 2 * l14 + 20 * l8);

  // Clearing first leaves only the forced paint in the log; UpdateWindow makes it happen before
  // the call returns.
  driver.ClearDrawLog();
  ASSERT_TRUE(driver.Call([&] {
    InvalidateRect(zoom, NULL, TRUE);
    UpdateWindow(zoom);
  }));
  std::vector<DrawOp> texts;
  for (const DrawOp& op : ParseDrawLog(driver.DrawLog())) {
    // The log covers other windows too, and the same item text drawn elsewhere would give the
    // wrong position.
    if (op.Get("op") == "text" && op.Get("hwnd") == std::to_string(HandleValue(zoom))) texts.push_back(op);
  }
  ASSERT_FALSE(texts.empty()) << driver.DrawLog().substr(0, 400);
  const DrawOp *number = nullptr, *weekday = nullptr, *first = nullptr, *second = nullptr;
  for (const DrawOp& t : texts) {
    if (t.Get("text") == "15") number = &t;
    if (t.Get("text") == "Monday") weekday = &t;
    if (t.Get("text") == "Dentist") first = &t;
    if (t.Get("text") == "Call home") second = &t;
  }
  ASSERT_TRUE(number && weekday && first && second);
  EXPECT_EQ(number->Get("fg"), "#ffffff");
  EXPECT_EQ(number->Get("bg"), "#ff0000");
  EXPECT_EQ(number->Int("x"), 2 * a14);
  EXPECT_EQ(weekday->Get("fg"), "#000080");
  EXPECT_EQ(weekday->Int("y"), 0);
  RECT client = driver.ClientRect(zoom);
  // The item lines are centred as one block: in a client area 300 high with lines of 13, the first
  // starts at (300 - 26) / 2 = 137 and the second at 150.
  EXPECT_EQ(first->Int("y"), (client.bottom - 2 * l8) / 2);
  EXPECT_EQ(second->Int("y"), first->Int("y") + l8);
  // Items share the left edge of a centred column 80 average characters wide; they are not centred
  // one by one.
  EXPECT_EQ(first->Int("x"), (client.right - 80 * a8) / 2);

  // Released far outside the main window: the capture still brings the release home.
  RECT mainClient = driver.ClientRect(main);
  ASSERT_TRUE(driver.Release(main, mainClient.right + 300, mainClient.bottom + 200, w16test::Mouse::Right));
  EXPECT_FALSE(driver.Exists(zoom));
  EXPECT_EQ(zoomWindow, nullptr);

  // A Saturday shows its weekday name in dark red.
  p = CellCentre(1, 6);  // Saturday 13 March
  ASSERT_TRUE(driver.Press(main, p.x, p.y, w16test::Mouse::Right));
  zoom = driver.FindByClass("BBoxWClass");
  ASSERT_NE(zoom, nullptr);
  driver.ClearDrawLog();
  ASSERT_TRUE(driver.Call([&] {
    InvalidateRect(zoom, NULL, TRUE);
    UpdateWindow(zoom);
  }));
  // Starts false, so a paint without the weekday name fails as well as one in another colour.
  bool darkRed = false;
  for (const DrawOp& op : ParseDrawLog(driver.DrawLog())) {
    if (op.Get("text") == "Saturday") darkRed = op.Get("fg") == "#800000";
  }
  EXPECT_TRUE(darkRed);
  ASSERT_TRUE(driver.Release(main, p.x, p.y, w16test::Mouse::Right));
  EXPECT_EQ(zoomWindow, nullptr);
}

TEST_F(CalendarTest, RightPressWithoutItemsOpensNothing) {
  WriteFile(DataPath(), MarchItems({{15, "Dentist"}}));
  Start();
  POINT cyan = CellCentre(0, 0);  // before the 1st
  ASSERT_TRUE(driver.Press(main, cyan.x, cyan.y, w16test::Mouse::Right));
  EXPECT_EQ(driver.FindByClass("BBoxWClass"), nullptr);
  // The 1st is a Monday, so the Sunday cell before it counts as day 0.
  EXPECT_EQ(selectedDay, 0);
  ASSERT_TRUE(driver.Release(main, cyan.x, cyan.y, w16test::Mouse::Right));
  POINT empty = CellCentre(2, 2);  // Tuesday 16, no items
  ASSERT_TRUE(driver.Press(main, empty.x, empty.y, w16test::Mouse::Right));
  EXPECT_EQ(driver.FindByClass("BBoxWClass"), nullptr);
  // The press still selects the day, though it has nothing to show.
  EXPECT_EQ(selectedDay, 16);
  ASSERT_TRUE(driver.Release(main, empty.x, empty.y, w16test::Mouse::Right));
}

TEST_F(CalendarTest, HitTestFindsTheCellUnderThePoint) {
  Start();
  // The edges follow the cell size in force after Start. With cells of 80 by 50, the first case is
  // x 564, y 101: column (564 - 5) / 80 = 6, row 101 / 50 - 1 = 1, day 7 * 1 + 6 = 13.
  struct Case {
    int x, y;
    int want;  // the selected day after the press; -1: unchanged
  } cases[] = {
      {5 + 7 * cellWidth - 1, 2 * cellHeight + 1, 13},  // the last pixel column of Saturday 13
      {5, 2 * cellHeight, 7},                           // the first pixel of Sunday 7
      {4, 2 * cellHeight + 5, -1},                      // the left margin
      {5 + 7 * cellWidth, 2 * cellHeight + 5, -1},      // the right margin
      {20, cellHeight - 1, -1},                         // the heading band
      {20, 7 * cellHeight, -1},                         // below the grid
  };
  for (const Case& c : cases) {
    // No day is 99, so a press that misses the grid can be told from one that selects day 0, and
    // no case inherits the last one's result.
    selectedDay = 99;
    ASSERT_TRUE(driver.Press(main, c.x, c.y, w16test::Mouse::Right));
    ASSERT_TRUE(driver.Release(main, c.x, c.y, w16test::Mouse::Right));
    EXPECT_EQ(selectedDay, c.want == -1 ? 99 : c.want) << c.x << "," << c.y;
  }
}

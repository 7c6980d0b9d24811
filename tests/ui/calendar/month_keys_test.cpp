// The month window's keyboard: nothing shows until a key is pressed; the arrows move a focus
// rectangle from day to day and across months, Page Up and Page Down step months within the
// limits, Home goes to today, Enter opens the Items dialog of the focused day, the Menu key and
// Shift+F10 show its zoom until the next key, and Tab reaches "<" and ">". The wheel does nothing
// over the month.
#include "calendar_fixture.h"

namespace {

// The box of the inverted dots of the month's focus rectangle (not a button's), or an empty one
// when none.
RECT FocusBoxOf(const std::vector<DrawOp>& ops, HWND main) {
  RECT box{1 << 20, 1 << 20, -1, -1};
  for (const DrawOp& op : ops) {
    if (op.Get("op") != "invert" || op.Get("hwnd") != std::to_string(HandleValue(main))) continue;
    box.left = std::min<LONG>(box.left, op.Int("x"));
    box.top = std::min<LONG>(box.top, op.Int("y"));
    box.right = std::max<LONG>(box.right, op.Int("x2"));
    box.bottom = std::max<LONG>(box.bottom, op.Int("y2"));
  }
  return box.right < 0 ? RECT{} : box;
}

}  // namespace

class MonthKeysTest : public CalendarTest {
 protected:
  // The focus rectangle of the window's repaint must lie inside the cell (row, column).
  void ExpectFocusIn(int row, int column) {
    RECT box = FocusBox(Repaint());
    RECT cell{5 + column * cellWidth, (row + 1) * cellHeight, 5 + (column + 1) * cellWidth, (row + 2) * cellHeight};
    EXPECT_GT(box.right, box.left) << "no focus rectangle";
    EXPECT_GT(box.left, cell.left);
    EXPECT_GT(box.top, cell.top);
    EXPECT_LT(box.right, cell.right);
    EXPECT_LT(box.bottom, cell.bottom);
  }
  RECT FocusBox(const std::vector<DrawOp>& ops) { return ::FocusBoxOf(ops, main); }
  std::string Shown() { return std::to_string(shownMonth) + "/" + std::to_string(shownYear); }
};

TEST_F(MonthKeysTest, NothingShowsUntilAKeyAndTheArrowsMoveTheFocusedDay) {
  Start();  // Monday 15 March 1993: row 2, column 1
  std::vector<DrawOp> before = Repaint();
  EXPECT_EQ(FocusBox(before).right, 0) << "the month looks as before any key";
  // The wheel over the month does nothing: same month, no repaint.
  driver.ClearDrawLog();
  POINT p = CellCentre(2, 3);
  ASSERT_TRUE(driver.Wheel(main, p.x, p.y, -2));
  ASSERT_TRUE(driver.Wheel(main, p.x, p.y, 3));
  EXPECT_EQ(Shown(), "3/1993");
  EXPECT_TRUE(OpsOf(ParseDrawLog(driver.DrawLog()), "Veltamo", "").empty());

  ASSERT_TRUE(driver.Keys("RIGHT"));
  ExpectFocusIn(2, 2);  // the 16th
  ASSERT_TRUE(driver.Keys("DOWN DOWN LEFT"));
  ExpectFocusIn(4, 1);  // the 29th
  ASSERT_TRUE(driver.Keys("UP"));
  ExpectFocusIn(3, 1);  // the 22nd
  EXPECT_EQ(Shown(), "3/1993");

  // Off the grid's edges into the next and the previous month.
  ASSERT_TRUE(driver.Keys("DOWN DOWN"));  // 22 + 14: April 5th
  EXPECT_EQ(Shown(), "4/1993");
  ExpectFocusIn(1, 1);  // April 1993 starts on a Thursday
  ASSERT_TRUE(driver.Keys("UP"));  // back to March 29th
  EXPECT_EQ(Shown(), "3/1993");
  ExpectFocusIn(4, 1);
}

TEST_F(MonthKeysTest, PageKeysStepMonthsWithinTheLimitsAndHomeGoesToToday) {
  Start("1990-01-31");  // a Wednesday: row 4, column 3
  ASSERT_TRUE(driver.Keys("PGUP"));  // January 1990: no month before it
  EXPECT_EQ(Shown(), "1/1990");
  ExpectFocusIn(4, 3);
  ASSERT_TRUE(driver.Keys("PGDN"));  // the 31st lands on February's last day
  EXPECT_EQ(Shown(), "2/1990");
  ExpectFocusIn(4, 3);  // Wednesday 28 February 1990
  ASSERT_TRUE(driver.Keys("PGDN"));
  EXPECT_EQ(Shown(), "3/1990");
  ExpectFocusIn(4, 3);  // the 28th again, not the 31st
  ASSERT_TRUE(driver.Keys("HOME"));
  EXPECT_EQ(Shown(), "1/1990");
  ExpectFocusIn(4, 3);  // today
  ASSERT_TRUE(driver.Keys("UP UP UP UP UP"));  // the 3rd, and no week before January 1990
  EXPECT_EQ(Shown(), "1/1990");
  ExpectFocusIn(0, 3);

  // December 2009 has no month after it, by Page Down or by the arrows.
  ASSERT_TRUE(Command(2009));
  ASSERT_TRUE(Command(IDM_MONTH_FIRST + 11));
  ASSERT_TRUE(driver.Keys("PGDN DOWN DOWN DOWN DOWN DOWN DOWN"));
  EXPECT_EQ(Shown(), "12/2009");
  ExpectFocusIn(4, 4);  // Thursday 31 December 2009
}

TEST_F(MonthKeysTest, EnterOpensTheFocusedDaysItemsAndTheMenuKeyItsZoomUntilTheNextKey) {
  WriteFile(DataPath(), MarchItems({{16, "Dentist"}}));
  Start();
  ASSERT_TRUE(driver.Keys("RIGHT ENTER"));
  HWND items = driver.FindByCaption("Items");
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(driver.Text(driver.Control(items, IDC_DATELINE)), "Tuesday, March 16, 1993");
  ASSERT_TRUE(driver.Type("Call home\n"));
  ASSERT_TRUE(driver.ClickControl(items, 1));  // Close: the month is read again
  EXPECT_EQ(DayItemTable.dayCounts[15], 2);

  for (const char* key : {"MENU", "SHIFT+F10"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(driver.Keys(key));
    HWND zoom = driver.FindByClass("BBoxWClass");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(selectedDay, 16);
    ASSERT_TRUE(driver.Keys("RIGHT"));  // the next key only closes it
    EXPECT_FALSE(driver.Exists(zoom));
    EXPECT_EQ(zoomWindow, nullptr);
    ExpectFocusIn(2, 2);
  }
  // Shift+F10 opened no menu: the arrow moves the day again.
  ASSERT_TRUE(driver.Keys("RIGHT"));
  ExpectFocusIn(2, 3);
  // A day without items has no zoom.
  ASSERT_TRUE(driver.Keys("MENU"));
  EXPECT_EQ(driver.FindByClass("BBoxWClass"), nullptr);
  // A mouse press closes the keyboard's zoom as a key does, and no zoom stays behind.
  ASSERT_TRUE(driver.Keys("LEFT MENU"));
  HWND byKey = driver.FindByClass("BBoxWClass");
  ASSERT_NE(byKey, nullptr);
  POINT p = CellCentre(2, 2);
  ASSERT_TRUE(driver.Press(main, p.x, p.y, w16test::Mouse::Right));
  EXPECT_FALSE(driver.Exists(byKey));
  ASSERT_TRUE(driver.Release(main, p.x, p.y, w16test::Mouse::Right));
  EXPECT_EQ(driver.FindByClass("BBoxWClass"), nullptr);
  EXPECT_EQ(zoomWindow, nullptr);
}

TEST_F(MonthKeysTest, TabReachesTheButtonsAndBackWhileTheDaysFocusWaits) {
  Start();
  ASSERT_TRUE(driver.Keys("LEFT"));
  ExpectFocusIn(2, 0);
  ASSERT_TRUE(driver.Keys("TAB"));
  EXPECT_EQ(driver.Focus(), prevButton);
  EXPECT_EQ(FocusBox(Repaint()).right, 0) << "the month shows no focus while a button has it";
  ASSERT_TRUE(driver.Keys("ENTER"));  // presses "<"
  EXPECT_EQ(Shown(), "2/1993");
  ASSERT_TRUE(driver.Keys("TAB"));
  EXPECT_EQ(driver.Focus(), nextButton);
  ASSERT_TRUE(driver.Keys("SPACE"));
  EXPECT_EQ(Shown(), "3/1993");
  ASSERT_TRUE(driver.Keys("TAB"));
  EXPECT_EQ(driver.Focus(), main);
  ExpectFocusIn(2, 0);
  ASSERT_TRUE(driver.Keys("SHIFT+TAB"));
  EXPECT_EQ(driver.Focus(), nextButton);
}

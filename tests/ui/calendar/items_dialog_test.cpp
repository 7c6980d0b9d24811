// The Items dialog as a user works it: adding, changing and deleting items, the repeat rule's
// check boxes and the file that results.
#include <algorithm>

#include "calendar_fixture.h"
#include "common/overlapping_controls.h"
#include "host/headless/headless.h"

namespace {

ItemRecord RecordAt(const std::string& file, size_t offset) {
  ItemRecord r{};
  if (file.size() >= offset + ITEM_RECORD_SIZE) {
    DecodeItemRecord(reinterpret_cast<const BYTE*>(file.data() + offset), &r);
  }
  return r;
}

// Every text of a top-level window's controls (a message box's message among them).
std::vector<std::string> ControlTexts(HWND window) {
  std::vector<std::string> texts;
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char text[512];
    GetWindowText(c, text, sizeof text);
    texts.push_back(text);
  }
  return texts;
}

}  // namespace

class ItemsDialogTest : public CalendarTest {
 protected:
  // Double-clicks the day at (row, column) and finds the dialog.
  void Open(int row, int column) {
    POINT p = CellCentre(row, column);
    ASSERT_TRUE(driver.DoubleClick(main, p.x, p.y));
    items = driver.FindByCaption("Items");
    ASSERT_NE(items, nullptr);
  }
  HWND Item(int id) { return driver.Control(items, id); }
  // A calendar file of single items of one day of March 1993.
  static std::string Singles(int day, const std::vector<std::string>& texts) {
    std::vector<std::pair<int, std::string>> dayItems;
    for (const std::string& t : texts) dayItems.push_back({day, t});
    return MarchItems(dayItems);
  }
  // Clicks into the text field and types there (typed elsewhere, letters are access keys).
  void TypeItem(const std::string& text) {
    ASSERT_TRUE(driver.ClickControl(items, IDC_ITEMTEXT));
    ASSERT_TRUE(driver.Type(text));
  }
  std::vector<std::string> Lines() { return driver.ListItems(Item(IDC_ITEMLIST)); }
  // Selects list line i by clicking it.
  void SelectLine(int i) {
    HWND list = Item(IDC_ITEMLIST);
    RECT r{};
    driver.Call([&] { SendMessage(list, LB_GETITEMRECT, i, (LPARAM)&r); });
    ASSERT_TRUE(driver.Click(list, r.left + 3, (r.top + r.bottom) / 2));
    ASSERT_EQ(driver.ListSelection(list), i);
  }
  HWND items = nullptr;
};

TEST_F(ItemsDialogTest, WorkedExampleCreatesTheFileAndShowsTheItem) {
  Start();
  Open(2, 1);  // Monday 15 March 1993
  EXPECT_EQ(driver.Text(Item(IDC_DATELINE)), "Monday, March 15, 1993");
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(driver.Enabled(Item(IDC_ADD)));
  EXPECT_EQ(driver.Focus(), Item(IDC_ITEMTEXT));
  ASSERT_TRUE(driver.Type("Dentist"));
  ASSERT_TRUE(driver.ClickControl(items, IDC_ADD));
  EXPECT_EQ(Lines(), std::vector<std::string>{"Dentist"});
  EXPECT_EQ(driver.Text(Item(IDC_ITEMTEXT)), "");
  ASSERT_TRUE(driver.ClickControl(items, IDOK));
  EXPECT_FALSE(driver.Exists(items));

  std::string file = ReadFile(DataPath());
  ASSERT_EQ(file.size(), 398u);
  EXPECT_EQ(file.substr(0, 49), DataFileOf({}));
  ItemRecord r = RecordAt(file, 49);
  EXPECT_EQ(r.repeating, 0);
  EXPECT_EQ(r.dayOfMonth, 15);
  EXPECT_EQ(r.year, 1993);
  EXPECT_EQ(r.months[2], 1);
  EXPECT_STREQ(r.text, "Dentist");
  EXPECT_EQ(DayItemTable.dayCounts[14], 1);
  bool shown = false;
  for (const DrawOp& op : OpsOf(Repaint(), "", "text")) shown = shown || op.Get("text") == "Dentist";
  EXPECT_TRUE(shown);
}

TEST_F(ItemsDialogTest, RepeatingWeekdayItemHiddenForOneDayOnly) {
  Start();
  Open(1, 2);  // Tuesday 9 March 1993, the 2nd Tuesday
  ASSERT_TRUE(driver.ClickControl(items, IDC_REPEATING));
  // The date's own boxes stay checked and disabled; the rest are enabled.
  for (int id : {IDC_WEEKDAY_FIRST + 2, IDC_WEEK_FIRST + 1, IDC_MONTH_FIRST + 2}) {
    EXPECT_EQ(driver.CheckState(Item(id)), 1) << id;
    EXPECT_FALSE(driver.Enabled(Item(id))) << id;
  }
  EXPECT_TRUE(driver.Enabled(Item(IDC_DAYOFMONTH)));
  for (int id : {IDC_WEEK_FIRST + 0, IDC_WEEK_FIRST + 2, IDC_WEEK_FIRST + 3, IDC_WEEK_FIRST + 4,
                 IDC_MONTH_FIRST + 3}) {
    ASSERT_TRUE(driver.ClickControl(items, id));
  }
  TypeItem("Choir");
  ASSERT_TRUE(driver.ClickControl(items, IDC_ADD));
  ASSERT_TRUE(driver.ClickControl(items, IDOK));
  for (int day : {2, 9, 16, 23, 30}) EXPECT_EQ(DayItemTable.dayCounts[day - 1], 1) << day;
  EXPECT_EQ(DayItemTable.dayCounts[9], 0);

  Open(1, 2);
  SelectLine(0);
  int beeps = driver.BeepCount();
  ASSERT_TRUE(driver.ClickControl(items, IDC_DELETE));
  HWND question = driver.FindByCaption("Delete Repeating Item");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(driver.BeepCount(), beeps + 1);
  ASSERT_TRUE(driver.Keys("ENTER"));  // Yes: only for today
  EXPECT_TRUE(Lines().empty());
  ASSERT_TRUE(driver.ClickControl(items, IDOK));
  EXPECT_EQ(DayItemTable.dayCounts[8], 0);
  for (int day : {2, 16, 23, 30}) EXPECT_EQ(DayItemTable.dayCounts[day - 1], 1) << day;
  ASSERT_TRUE(Command(IDM_MONTH_FIRST + 3));  // April 1993: its 2nd Tuesday is the 13th
  EXPECT_EQ(DayItemTable.dayCounts[12], 1);
  ASSERT_TRUE(Command(1994));  // April 1994
  EXPECT_EQ(DayItemTable.dayCounts[11], 1);  // Tuesday 12 April 1994
}

// Before Repeating Item is checked the repeat boxes are disabled. A two-colour screen has no
// solid grey, so their labels are grayed as GrayString grays: every other pixel of the text's
// ink, never two black pixels side by side, and never left blank.
TEST_F(ItemsDialogTest, OnATwoColourScreenDisabledLabelsAreGrayedNotBlank) {
  w16test::DriverOptions options;
  options.monochrome = true;
  Start("1993-03-15", options);
  driver.ClearDrawLog();
  Open(1, 2);
  HWND monday = Item(IDC_WEEKDAY_FIRST + 1);
  ASSERT_FALSE(driver.Enabled(monday));
  // The label's ink on the screen: black pixels, and whether two stand side by side.
  auto ink = [&](int* black, bool* touching) {
    RECT r = driver.WindowRect(monday);
    driver.Call([&] {
      int width = 0, height = 0;
      std::vector<uint32_t> screen = w16::host::headless::ComposeScreen(&width, &height);
      *black = 0;
      *touching = false;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left + 16; x < r.right; ++x) {  // right of the box
          if (screen[y * width + x] != 0) continue;
          ++*black;
          if (screen[y * width + x + 1] == 0 || screen[(y + 1) * width + x] == 0) *touching = true;
        }
    });
  };
  int black = 0;
  bool touching = true;
  ink(&black, &touching);
  EXPECT_GT(black, 8);
  EXPECT_FALSE(touching);
  auto label = [&](const std::string& text) {
    for (const DrawOp& op : OpsOf(ParseDrawLog(driver.DrawLog()), "Items", "text"))
      if (op.Get("text") == text) return op;
    return DrawOp{};
  };
  DrawOp grayed = label("Mon");
  EXPECT_EQ(grayed.Get("gray"), "true");
  EXPECT_EQ(grayed.Get("fg"), "#000000");
  EXPECT_FALSE(label("Repeating Item").Has("gray"));

  driver.ClearDrawLog();
  ASSERT_TRUE(driver.ClickControl(items, IDC_REPEATING));
  ASSERT_TRUE(driver.Enabled(monday));
  EXPECT_FALSE(label("Mon").Has("gray"));
  ink(&black, &touching);
  EXPECT_TRUE(touching);  // solid strokes again
}

// A screen with colours has the solid grey: disabled labels are drawn in it, not grayed.
TEST_F(ItemsDialogTest, OnAColourScreenDisabledLabelsAreSolidGrey) {
  Start();
  driver.ClearDrawLog();
  Open(1, 2);
  int found = 0;
  for (const DrawOp& op : OpsOf(ParseDrawLog(driver.DrawLog()), "Items", "text")) {
    if (op.Get("text") != "Mon") continue;
    ++found;
    EXPECT_EQ(op.Get("fg"), "#808080");
    EXPECT_FALSE(op.Has("gray"));
  }
  EXPECT_GT(found, 0);
}

TEST_F(ItemsDialogTest, CancelledDeletionLeavesTheFileAsItWas) {
  ItemRecord r;
  MakeSingleRecord(&r, 15, 3, 1993, "Weekly", 0);
  r.repeating = 1;
  r.year = 0;
  r.dayOfMonth = 15;
  for (BYTE& b : r.hiddenDays) b = ALL_OCCURRENCES;
  std::string bytes = DataFileOf({r});
  WriteFile(DataPath(), bytes);
  Start();
  Open(2, 1);
  ASSERT_EQ(Lines().size(), 1u);
  SelectLine(0);
  ASSERT_TRUE(driver.ClickControl(items, IDC_DELETE));
  ASSERT_NE(driver.FindByCaption("Delete Repeating Item"), nullptr);
  ASSERT_TRUE(driver.Keys("ESC"));
  EXPECT_EQ(Lines().size(), 1u);
  ASSERT_TRUE(driver.Keys("ESC"));  // the dialog's Cancel
  EXPECT_FALSE(driver.Exists(items));
  EXPECT_EQ(ReadFile(DataPath()), bytes);
}

// After 2009 the day-only deletion works as before 2010: the day's line goes, the other Tuesdays
// stay, veltamo.cal keeps its bytes (its records have no byte for 2031), and the next start reads
// the hidden day from the file beside it. Deleting the item altogether takes that day with it.
TEST_F(ItemsDialogTest, DayOnlyDeleteIn2031IsKeptForTheNextStart) {
  ItemRecord r;
  MakeSingleRecord(&r, 0, 1, 0, "Standup", ALL_OCCURRENCES);
  r.repeating = 1;
  r.weekdays[2] = 1;
  for (BYTE& m : r.months) m = 1;
  for (BYTE& k : r.weeks) k = 1;
  std::string bytes = DataFileOf({r});
  WriteFile(DataPath(), bytes);
  Start("2031-03-10");
  for (int day : {4, 11, 18, 25}) EXPECT_EQ(DayItemTable.dayCounts[day - 1], 1) << day;
  Open(2, 2);  // Tuesday 11 March 2031, the 2nd Tuesday
  EXPECT_EQ(driver.Text(Item(IDC_DATELINE)), "Tuesday, March 11, 2031");
  SelectLine(0);
  ASSERT_TRUE(driver.ClickControl(items, IDC_DELETE));
  ASSERT_NE(driver.FindByCaption("Delete Repeating Item"), nullptr);
  ASSERT_TRUE(driver.Keys("ENTER"));  // Yes: only for today
  EXPECT_TRUE(Lines().empty());
  ASSERT_TRUE(driver.ClickControl(items, IDOK));
  EXPECT_EQ(DayItemTable.dayCounts[10], 0);
  for (int day : {4, 18, 25}) EXPECT_EQ(DayItemTable.dayCounts[day - 1], 1) << day;
  EXPECT_EQ(ReadFile(DataPath()), bytes);
  EXPECT_FALSE(ReadFile(WorkPath("veltamo.hid")).empty());
  ASSERT_TRUE(Command(IDM_MONTH_FIRST + 3));  // April 2031: its 2nd Tuesday, the 8th, shows
  EXPECT_EQ(DayItemTable.dayCounts[7], 1);

  // What the next start reads: the files alone, with nothing of this run's lists.
  driver.Call([&] {
    FreeDayItems();
    shownYear = 2031;
    shownMonth = 3;
    LoadMonthItems(main);
  });
  EXPECT_EQ(DayItemTable.dayCounts[10], 0);
  for (int day : {4, 18, 25}) EXPECT_EQ(DayItemTable.dayCounts[day - 1], 1) << day;

  Open(3, 2);  // Tuesday the 18th: this time the whole item
  SelectLine(0);
  ASSERT_TRUE(driver.ClickControl(items, IDC_DELETE));
  ASSERT_TRUE(driver.Keys("N"));
  ASSERT_TRUE(driver.ClickControl(items, IDOK));
  EXPECT_EQ(ReadFile(DataPath()).size(), (size_t)DATA_HEADER_SIZE);
  EXPECT_FALSE(std::filesystem::exists(WorkPath("veltamo.hid")));
}

// Another calendar hides a day after 2009, which changes only the file beside veltamo.cal: the
// open calendar sees it there too and shows the month without that day.
TEST_F(ItemsDialogTest, ADayHiddenAfter2009ByAnotherCalendarShowsInTheOpenOne) {
  ItemRecord r;
  MakeSingleRecord(&r, 0, 1, 0, "Standup", ALL_OCCURRENCES);
  r.repeating = 1;
  r.weekdays[2] = 1;
  for (BYTE& m : r.months) m = 1;
  for (BYTE& k : r.weeks) k = 1;
  std::string bytes = DataFileOf({r});
  WriteFile(DataPath(), bytes);
  Start("2031-03-10");
  ASSERT_EQ(DayItemTable.dayCounts[10], 1);
  // The line the other calendar writes: the record's bytes before its masks, the 2nd Tuesday of
  // March 2031 hidden, and the check of the line.
  std::string line;
  for (int i = 0; i < 109; ++i) {
    char hex[3];
    snprintf(hex, sizeof hex, "%02x", (unsigned char)bytes[DATA_HEADER_SIZE + i]);
    line += hex;
  }
  line += " 203103=02";
  unsigned check = 2166136261u;
  for (unsigned char c : line) check = (check ^ c) * 16777619u;
  char tail[16];
  snprintf(tail, sizeof tail, " *%08x", check);
  WriteFile(WorkPath("other.tmp"), "Veltamo hidden days 1\r\n" + line + tail + "\r\n");
  std::filesystem::rename(WorkPath("other.tmp"), WorkPath("veltamo.hid"));
  EXPECT_TRUE(driver.IdleUntil([] { return DayItemTable.dayCounts[10] == 0; }, 5000));
  for (int day : {4, 18, 25}) EXPECT_EQ(DayItemTable.dayCounts[day - 1], 1) << day;
  EXPECT_EQ(ReadFile(DataPath()), bytes);
}

TEST_F(ItemsDialogTest, EditThenRepeatingStoresADayOfMonthRule) {
  WriteFile(DataPath(), Singles(15, {"Rent"}));
  Start();
  Open(2, 1);
  SelectLine(0);
  ASSERT_TRUE(driver.ClickControl(items, IDC_EDIT));
  EXPECT_EQ(driver.Text(Item(IDC_ITEMTEXT)), "Rent");
  EXPECT_EQ(driver.Text(Item(IDC_ADD)), "Modify");
  EXPECT_EQ(driver.CheckState(Item(IDC_DAYOFMONTH)), 1);
  ASSERT_TRUE(driver.ClickControl(items, IDC_REPEATING));
  EXPECT_TRUE(driver.Enabled(Item(IDC_DAYOFMONTH)));
  EXPECT_EQ(driver.CheckState(Item(IDC_DAYOFMONTH)), 1);
  ASSERT_TRUE(driver.ClickControl(items, IDC_ADD));
  EXPECT_EQ(driver.Text(Item(IDC_ADD)), "Add");
  std::string file = ReadFile(DataPath());
  ASSERT_EQ(file.size(), 398u);
  ItemRecord r = RecordAt(file, 49);
  EXPECT_EQ(r.repeating, 1);
  EXPECT_EQ(r.dayOfMonth, 15);
  EXPECT_EQ(r.months[2], 1);
  EXPECT_STREQ(r.text, "Rent");
}

TEST_F(ItemsDialogTest, TwentyLinesDisableAdd) {
  std::vector<std::string> texts;
  for (int i = 0; i < 19; i++) texts.push_back("Item " + std::to_string(i));
  WriteFile(DataPath(), Singles(15, texts));
  Start();
  Open(2, 1);
  EXPECT_EQ(Lines().size(), 19u);
  EXPECT_TRUE(driver.Enabled(Item(IDC_ADD)));
  TypeItem("Twentieth");
  ASSERT_TRUE(driver.ClickControl(items, IDC_ADD));
  EXPECT_EQ(Lines().size(), 20u);
  EXPECT_FALSE(driver.Enabled(Item(IDC_ADD)));
  SelectLine(1);
  ASSERT_TRUE(driver.ClickControl(items, IDC_EDIT));
  EXPECT_TRUE(driver.Enabled(Item(IDC_ADD)));
}

TEST_F(ItemsDialogTest, DeleteMovesTheOthersUpAndLaterEditsReachTheRightRecord) {
  WriteFile(DataPath(), Singles(15, {"A", "B", "C"}));
  Start();
  Open(2, 1);
  SelectLine(0);
  ASSERT_TRUE(driver.ClickControl(items, IDC_DELETE));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"B", "C"}));
  std::string file = ReadFile(DataPath());
  ASSERT_EQ(file.size(), 49u + 2 * 349);
  EXPECT_STREQ(RecordAt(file, 49).text, "B");
  EXPECT_STREQ(RecordAt(file, 398).text, "C");

  SelectLine(1);
  ASSERT_TRUE(driver.ClickControl(items, IDC_EDIT));
  EXPECT_EQ(driver.Text(Item(IDC_ITEMTEXT)), "C");
  ASSERT_TRUE(driver.Call([&] { SetDlgItemText(items, IDC_ITEMTEXT, ""); }));
  TypeItem("C2");
  ASSERT_TRUE(driver.ClickControl(items, IDC_ADD));
  file = ReadFile(DataPath());
  ASSERT_EQ(file.size(), 49u + 2 * 349);
  EXPECT_STREQ(RecordAt(file, 49).text, "B");
  EXPECT_STREQ(RecordAt(file, 398).text, "C2");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"B", "C2"}));

  // An item added in this dialog can be deleted in it too.
  TypeItem("D");
  ASSERT_TRUE(driver.ClickControl(items, IDC_ADD));
  SelectLine(2);
  ASSERT_TRUE(driver.ClickControl(items, IDC_DELETE));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"B", "C2"}));
  EXPECT_EQ(ReadFile(DataPath()).size(), 49u + 2 * 349);
}

TEST_F(ItemsDialogTest, FailingCreateShowsTheFileErrorAfterABeep) {
  Start();
  Open(2, 1);
  TypeItem("Lost");
  int beeps = driver.BeepCount();
  w16test::FailOpen(1);
  ASSERT_TRUE(driver.ClickControl(items, IDC_ADD));
  HWND box = driver.FindByCaption("File Error");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver.BeepCount(), beeps + 1);
  std::vector<std::string> texts = ControlTexts(box);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Couldn't create Veltamo data file."), texts.end());
  ASSERT_TRUE(driver.Keys("ENTER"));
  EXPECT_TRUE(Lines().empty());
  // The dialog goes on as after a save: the field is emptied.
  EXPECT_EQ(driver.Text(Item(IDC_ITEMTEXT)), "");
}

TEST_F(ItemsDialogTest, ReadOnlyFileShowsTheOpenErrorAndKeepsTheList) {
  std::string bytes = Singles(15, {"Kept"});
  WriteFile(DataPath(), bytes);
  std::filesystem::permissions(DataPath(), std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
  Start();
  Open(2, 1);
  TypeItem("Refused");
  int beeps = driver.BeepCount();
  ASSERT_TRUE(driver.ClickControl(items, IDC_ADD));
  HWND box = driver.FindByCaption("File Error");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver.BeepCount(), beeps + 1);
  std::vector<std::string> texts = ControlTexts(box);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Couldn't open Veltamo data file."), texts.end());
  ASSERT_TRUE(driver.Keys("ENTER"));
  EXPECT_EQ(Lines(), std::vector<std::string>{"Kept"});
  EXPECT_EQ(ReadFile(DataPath()), bytes);
}

TEST_F(ItemsDialogTest, OccurrenceBoxOfThe28thAndThe30th) {
  Start();
  struct Case {
    int row, column, box;
  } cases[] = {{4, 0, IDC_WEEK_FIRST + 3}, {4, 2, IDC_WEEK_FIRST + 4}};  // Sunday 28, Tuesday 30
  for (const Case& c : cases) {
    Open(c.row, c.column);
    for (int k = 0; k < 5; k++) {
      EXPECT_EQ(driver.CheckState(Item(IDC_WEEK_FIRST + k)), IDC_WEEK_FIRST + k == c.box ? 1 : 0);
      EXPECT_FALSE(driver.Enabled(Item(IDC_WEEK_FIRST + k)));
    }
    ASSERT_TRUE(driver.Keys("ESC"));
  }
}

// The template places the date line one unit into "Items for:" and each row of months three
// units into the one above: every control reads whole, with the repeat controls off and on.
TEST_F(ItemsDialogTest, OverlappingLinesReadWhole) {
  Start();
  Open(2, 1);
  ExpectBothReadWhole(driver, items, IDC_ITEMSLABEL, IDC_DATELINE);
  for (bool repeating : {false, true}) {
    if (repeating) {
      ASSERT_TRUE(driver.ClickControl(items, IDC_REPEATING));
    }
    for (int month = 0; month < 6; ++month)
      ExpectBothReadWhole(driver, items, IDC_MONTH_FIRST + month, IDC_MONTH_FIRST + 6 + month);
  }
}

// Opened from a calendar window near the bottom right of the screen, the dialog that its
// template would put partly off the screen is moved onto it, and its buttons work.
TEST_F(ItemsDialogTest, NearTheScreensCornerTheDialogIsMovedOntoTheScreen) {
  Start();
  ASSERT_TRUE(driver.Call([&] { SetWindowPos(main, NULL, 620, 480, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }));
  Open(0, 3);  // Wednesday 3 March, still on the screen
  RECT r = driver.WindowRect(items);
  EXPECT_GE(r.left, 0);
  EXPECT_GE(r.top, 0);
  EXPECT_LE(r.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LE(r.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(driver.Text(Item(IDC_DATELINE)), "Wednesday, March 3, 1993");
  TypeItem("Corner");
  ASSERT_TRUE(driver.ClickControl(items, IDC_ADD));
  EXPECT_EQ(Lines(), std::vector<std::string>{"Corner"});
  ASSERT_TRUE(driver.ClickControl(items, IDOK));
  EXPECT_FALSE(driver.Exists(items));
}

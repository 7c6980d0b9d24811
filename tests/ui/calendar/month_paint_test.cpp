// The month view as painted: title, weekday names, cells, day numbers and item lines, read from
// the drawing log of one paint; and the same paint whatever records of other months the file holds.
#include <algorithm>
#include <cstring>

#include "calendar_fixture.h"
#include "host/headless/headless.h"

namespace {

const DrawOp* FindText(const std::vector<DrawOp>& ops, const std::string& text) {
  for (const DrawOp& op : ops) {
    if (op.Get("op") == "text" && op.Get("text") == text) return &op;
  }
  return nullptr;
}

ItemRecord Single(int day, int month, int year, const std::string& text) {
  ItemRecord r;
  MakeSingleRecord(&r, (SHORT)day, (SHORT)month, (SHORT)year, text.c_str(), 0);
  return r;
}

}  // namespace

TEST_F(CalendarTest, TitleIsTheMonthAndYearInDarkGreenAndFallsBackToTenPoints) {
  Start();
  std::vector<DrawOp> ops = Repaint();
  const DrawOp* title = FindText(ops, "March 1993");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Get("fg"), "#008000");
  EXPECT_EQ(title->Int("y"), 2);
  EXPECT_EQ(title->Get("face"), "Arial");
  EXPECT_EQ(title->Int("weight"), 700);
  int large = title->Int("height");

  // A low window: 12-point line height + 2 exceeds 0.7 of the cell height.
  RECT r = driver.WindowRect(main);
  ASSERT_TRUE(driver.Call([&] { MoveWindow(main, r.left, r.top, 504, 150, TRUE); }));
  title = nullptr;
  ops = Repaint();
  title = FindText(ops, "March 1993");
  ASSERT_NE(title, nullptr);
  EXPECT_LT(title->Int("height"), large);
}

TEST_F(CalendarTest, WeekdayNamesShortenAsTheWindowNarrows) {
  Start();
  struct Case {
    int width;
    const char* sunday;
    const char* wednesday;
  } cases[] = {{900, "Sunday", "Wednesday"}, {504, "Sun", "Wed"}, {180, "S", "W"}};
  RECT r = driver.WindowRect(main);
  for (const Case& c : cases) {
    ASSERT_TRUE(driver.Call([&] { MoveWindow(main, r.left, r.top, c.width, 403, TRUE); }));
    std::vector<DrawOp> ops = Repaint();
    const DrawOp* sunday = FindText(ops, c.sunday);
    const DrawOp* wednesday = FindText(ops, c.wednesday);
    ASSERT_NE(sunday, nullptr) << c.width;
    ASSERT_NE(wednesday, nullptr) << c.width;
    EXPECT_EQ(sunday->Get("fg"), "#800000") << c.width;
    EXPECT_EQ(wednesday->Get("fg"), "#000080") << c.width;
    EXPECT_LT(wednesday->Int("x") + 0, 2 + 4 * cellWidth) << c.width;
    EXPECT_GE(wednesday->Int("x"), 2 + 3 * cellWidth) << c.width;
  }
}

TEST_F(CalendarTest, TodayIsWhiteOnRedOnlyInTheCurrentMonth) {
  Start();
  std::vector<DrawOp> ops = Repaint();
  int redNumbers = 0;
  for (const DrawOp& op : OpsOf(ops, "", "text")) {
    if (op.Get("bg") == "#ff0000") {
      redNumbers++;
      EXPECT_EQ(op.Get("text"), "15");
      EXPECT_EQ(op.Get("fg"), "#ffffff");
      // 15 March 1993 is a Monday in the third row.
      EXPECT_EQ(op.Int("x"), 5 + 1 * cellWidth + 1);
      EXPECT_EQ(op.Int("y"), 3 * cellHeight);
    }
  }
  EXPECT_EQ(redNumbers, 1);
  ASSERT_TRUE(Command(1994));
  ops = Repaint();
  for (const DrawOp& op : OpsOf(ops, "", "text")) EXPECT_NE(op.Get("bg"), "#ff0000") << op.Get("text");
}

TEST_F(CalendarTest, CellsWithoutADayAreCyanAndTheGridIsComplete) {
  Start();
  std::vector<DrawOp> rects = OpsOf(Repaint(), "", "rect");
  int cyan = 0, white = 0;
  for (const DrawOp& r : rects) {
    if (r.Get("brush") == "#00ffff") cyan++;
    if (r.Get("brush") == "#ffffff") white++;
  }
  // March 1993: 31 days from Monday; 11 of the 42 cells have no day.
  EXPECT_EQ(cyan, 11);
  EXPECT_EQ(white, 31);
}

// As a monochrome VGA shows it: the cyan brush of the empty cells becomes an ordered dither
// (45 of every 64 pixels white, by its brightness), so they stay apart from the white day cells.
TEST_F(CalendarTest, OnATwoColourScreenEmptyCellsAreDitheredAndDayCellsStayWhite) {
  w16test::DriverOptions options;
  options.monochrome = true;
  Start("1993-03-15", options);
  int cyan = 0;
  for (const DrawOp& r : OpsOf(Repaint(), "", "rect")) cyan += r.Get("brush") == "#00ffff";
  EXPECT_EQ(cyan, 11);  // the drawing log keeps the colour the program asked for
  ASSERT_TRUE(driver.Call([&] {
    int width = 0, height = 0;
    std::vector<uint32_t> screen = w16::host::headless::ComposeScreen(&width, &height);
    // White pixels of the 8 x 8 block whose top-left is client point (x, y) of the window.
    auto whiteIn = [&](int x, int y) {
      POINT p{x, y};
      ClientToScreen(main, &p);
      int white = 0;
      for (int dy = 0; dy < 8; ++dy)
        for (int dx = 0; dx < 8; ++dx) white += screen[(p.y + dy) * width + p.x + dx] == 0xFFFFFF;
      return white;
    };
    // Cell (0, 0) is the Sunday before Monday, March 1; cell (1, 3) is Wednesday the 10th.
    int left = 5, top = cellHeight;
    for (int y = top + 2; y + 8 <= top + cellHeight - 1; y += 8)
      for (int x = left + 2; x + 8 <= left + cellWidth - 1; x += 8) EXPECT_EQ(whiteIn(x, y), 45) << x << "," << y;
    left = 5 + 3 * cellWidth;
    top = 2 * cellHeight;
    EXPECT_EQ(whiteIn(left + 2, top + cellHeight - 10), 64);
    EXPECT_EQ(whiteIn(left + cellWidth - 10, top + cellHeight / 2), 64);
  }));
}

TEST_F(CalendarTest, PaintDeletesEveryObjectItCreated) {
  WriteFile(DataPath(), DataFileOf({Single(15, 3, 1993, "Dentist")}));
  Start();
  int before = 0, after = 0;
  ASSERT_TRUE(driver.Call([&] {
    before = w16test::LiveGdiObjects();
    InvalidateRect(main, NULL, TRUE);
    UpdateWindow(main);
    after = w16test::LiveGdiObjects();
  }));
  EXPECT_EQ(after, before);
}

TEST_F(CalendarTest, ItemLinesAreBottomAlignedCutAndMarked) {
  std::vector<ItemRecord> records;
  for (int i = 0; i < 9; i++) records.push_back(Single(10, 3, 1993, "Line " + std::to_string(i)));
  records.push_back(Single(11, 3, 1993, std::string(70, 'W')));
  records.push_back(Single(12, 3, 1993, "Only one"));
  WriteFile(DataPath(), DataFileOf(records));
  Start();
  std::vector<DrawOp> ops = OpsOf(Repaint(), "", "text");

  // Day 10 (Wednesday, second row) has more items than fit: the first k lines, then "+".
  int top = 2 * cellHeight, left = 5 + 3 * cellWidth;
  std::vector<const DrawOp*> lines;
  const DrawOp* plus = nullptr;
  for (const DrawOp& op : ops) {
    if (op.Get("text").rfind("Line ", 0) == 0) lines.push_back(&op);
    if (op.Get("text") == "+") plus = &op;
  }
  ASSERT_FALSE(lines.empty());
  ASSERT_LT(lines.size(), 9u);
  int h = lines.size() > 1 ? lines[1]->Int("y") - lines[0]->Int("y") : 0;
  ASSERT_GT(h, 0);
  EXPECT_EQ(lines[0]->Get("text"), "Line 0");
  EXPECT_EQ((int)lines.size(), (cellHeight - 1) / h);
  EXPECT_EQ(lines.back()->Int("y") + h, top - 1 + cellHeight);
  ASSERT_NE(plus, nullptr);
  EXPECT_EQ(plus->Int("x"), left + 2);
  EXPECT_EQ(plus->Int("y"), top - 1 + cellHeight - h);

  // Day 11: too wide, cut with "..." within the cell. Day 12: one line, no "+".
  const DrawOp* wide = nullptr;
  for (const DrawOp& op : ops) {
    if (op.Get("text").find("...") != std::string::npos) wide = &op;
  }
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->Get("text").substr(0, 1), "W");
  std::string cut = wide->Get("text");
  // The longest start that fits: one W more would not.
  std::string longer = "W" + cut;
  int width = 0, longerWidth = 0;
  ASSERT_TRUE(driver.Call([&] {
    HDC dc = GetDC(main);
    HFONT font = CreateScaledFont(dc, fontFace, itemPointSize, 0);
    HGDIOBJ old = SelectObject(dc, font);
    width = LOWORD(GetTextExtent(dc, cut.c_str(), (int)cut.size()));
    longerWidth = LOWORD(GetTextExtent(dc, longer.c_str(), (int)longer.size()));
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(main, dc);
  }));
  EXPECT_LE(wide->Int("x") + width, 5 + 5 * cellWidth - 1);
  EXPECT_GT(wide->Int("x") + longerWidth, 5 + 5 * cellWidth - 1);
  int pluses = 0;
  for (const DrawOp& op : ops) pluses += op.Get("text") == "+";
  EXPECT_EQ(pluses, 1);
  const DrawOp* one = FindText(ops, "Only one");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->Int("y") + h, 2 * cellHeight - 1 + cellHeight);
}

TEST_F(CalendarTest, RecordsOfOtherMonthsLeaveThePaintAsItIs) {
  // The load passes over records by their raw bytes; the paint of a file full of records that
  // fall elsewhere must be the paint of the file without them, byte for byte in the drawing log.
  // Among those that show, flags that are set without being 1 and a "repeating" of 2.
  ItemRecord flagSeven = Single(10, 3, 1993, "flag 7");
  flagSeven.months[2] = 7;
  ItemRecord alsoJune = Single(3, 3, 1993, "June too");
  alsoJune.months[5] = 1;
  ItemRecord repeatingTwo = Single(20, 3, 0, "rep 2");
  repeatingTwo.repeating = 2;
  std::memset(repeatingTwo.hiddenDays, ALL_OCCURRENCES, sizeof repeatingTwo.hiddenDays);
  ItemRecord tuesdays = repeatingTwo;
  std::strcpy(tuesdays.text, "2nd Tue");
  tuesdays.repeating = 1;
  tuesdays.dayOfMonth = 0;
  tuesdays.months[2] = 255;
  tuesdays.weekdays[2] = 1;
  tuesdays.weeks[1] = 1;
  std::vector<ItemRecord> shown = {Single(15, 3, 1993, "plain"), flagSeven, alsoJune, repeatingTwo, tuesdays};
  // Elsewhere: another year (one with the same low byte, 1737, and one with the same high byte),
  // another month, a March flag of 0 for either kind, and days March has not.
  ItemRecord noMarch = Single(15, 3, 1993, "no March");
  noMarch.months[2] = 0;
  noMarch.months[3] = 1;
  ItemRecord repeatingNoMarch = repeatingTwo;
  repeatingNoMarch.months[2] = 0;
  std::vector<ItemRecord> elsewhere = {Single(15, 3, 1994, "1994"), Single(15, 3, 1737, "1737"),
                                       Single(15, 3, 1992, "1992"), Single(15, 4, 1993, "April"),
                                       noMarch, repeatingNoMarch, Single(0, 3, 1993, "day 0"),
                                       Single(40, 3, 1993, "day 40")};
  std::vector<ItemRecord> mixed;
  for (int i = 0; i < 400; ++i) mixed.push_back(elsewhere[i % elsewhere.size()]);
  for (size_t i = 0; i < shown.size(); ++i) mixed.insert(mixed.begin() + 1 + 70 * i, shown[i]);

  WriteFile(DataPath(), DataFileOf(mixed));
  Start();
  auto paint = [&] {
    driver.ClearDrawLog();
    driver.Call([&] {
      LoadMonthItems(main);
      InvalidateRect(main, NULL, TRUE);
      UpdateWindow(main);
    });
    return driver.DrawLog();
  };
  std::string ofMixed = paint();
  WriteFile(DataPath(), DataFileOf(shown));
  std::string ofShown = paint();
  EXPECT_EQ(ofMixed, ofShown);
  for (const char* text : {"plain", "flag 7", "June too", "rep 2", "2nd Tue"})
    EXPECT_NE(ofShown.find(text), std::string::npos) << text;
}

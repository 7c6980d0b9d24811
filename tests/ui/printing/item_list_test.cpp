// File > Print > Items on the recording printer: the small calendar, the heading, the item
// lines with their date prefixes, and the page breaks of a long list.
#include "printing_fixture.h"

class ItemListTest : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    StartWithPrinter();
    Measures list = Measure(10, 0), month = Measure(12, 1);
    L = list.height + list.leading;
    L12 = month.height + month.leading;
    indent = Width(10, 0, "00/00/00: ");
    lastLine = 3200 / L - 1;
    firstLine = (2 * L12 + 6 * 75) / L + 1;  // the small calendar is a quarter inch a row
    firstPageItems = lastLine - (firstLine + 2) + 1;
  }
  std::vector<std::pair<int, std::string>> Items(int day, int count) {
    std::vector<std::pair<int, std::string>> items;
    for (int i = 1; i <= count; ++i) items.push_back({day, "Day " + std::to_string(day) + " item " + std::to_string(i)});
    return items;
  }
  void ExpectAt(const std::vector<DrawOp>& texts, const std::string& text, int x, int line) {
    const DrawOp* op = FindText(texts, text);
    ASSERT_NE(op, nullptr) << text;
    EXPECT_EQ(op->Int("x"), x) << text;
    EXPECT_EQ(op->Int("y"), line * L) << text;
  }
  int L = 0, L12 = 0, indent = 0, lastLine = 0, firstLine = 0, firstPageItems = 0;
};

TEST_F(ItemListTest, ALongListGoesOnOnPagesThatBeginWithTheHeading) {
  std::vector<std::pair<int, std::string>> items = Items(3, firstPageItems + 5);
  for (auto& item : Items(7, 2)) items.push_back(item);
  SetItems(items);
  Print(IDM_PRINTITEMS);
  EXPECT_EQ(Job(), "startdoc:1 newframe:1 newframe:1 enddoc:1");

  // Page 1: the small calendar centred by eight quarter-inch columns, then the heading.
  std::vector<DrawOp> first = Page(1, "text");
  const int left = (2400 - 8 * 75) / 2;
  const DrawOp* month = FindText(first, "March");
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->Int("x"), left + (7 * 75 - Width(12, 1, "March")) / 2);
  EXPECT_EQ(month->Int("y"), 0);
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(first[1 + c].Get("text"), std::string(1, "SMTWTFS"[c]));
    EXPECT_EQ(first[1 + c].Int("x"), left + c * 75);
    EXPECT_EQ(first[1 + c].Int("y"), L12);
  }
  for (int d = 1; d <= 31; ++d) {
    const DrawOp& op = first[8 + d - 1];
    EXPECT_EQ(op.Get("text"), std::to_string(d));
    EXPECT_EQ(op.Int("x"), left + (d % 7) * 75) << d;
    EXPECT_EQ(op.Int("y"), 2 * L12 + (d / 7) * 75) << d;
    EXPECT_EQ(op.Get("italic"), d == 15 ? "true" : "false") << d;
  }
  const DrawOp& heading = first[8 + 31];
  EXPECT_EQ(heading.Get("text"), "Monthly Events for: March 1993");
  EXPECT_EQ(heading.Int("x"), 0);
  EXPECT_EQ(heading.Int("y"), firstLine * L);
  EXPECT_EQ(heading.Int("weight"), 700);
  ExpectAt(first, "3/3: ", 0, firstLine + 2);
  for (int i = 1; i <= firstPageItems; ++i)
    ExpectAt(first, "Day 3 item " + std::to_string(i), indent, firstLine + 1 + i);
  EXPECT_EQ(first.size(), 8u + 31 + 1 + 1 + firstPageItems);

  // Page 2: the heading on line 1, the day's items go on without a prefix, then the 7th.
  std::vector<DrawOp> second = Page(2, "text");
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second[0].Get("text"), "Monthly Events for: March 1993");
  EXPECT_EQ(second[0].Int("y"), L);
  for (int i = 1; i <= 5; ++i)
    ExpectAt(second, "Day 3 item " + std::to_string(firstPageItems + i), indent, 2 + i);
  ExpectAt(second, "3/7: ", 0, 8);
  ExpectAt(second, "Day 7 item 1", indent, 8);
  ExpectAt(second, "Day 7 item 2", indent, 9);
  EXPECT_EQ(second.size(), 1u + 5 + 1 + 2);
  EXPECT_EQ(FindText(second, "3/3: "), nullptr);
}

TEST_F(ItemListTest, AnEmptyMonthIsOnePageAndAFullPageBreaksAtOnce) {
  Print(IDM_PRINTITEMS);
  EXPECT_EQ(Job(), "startdoc:1 newframe:1 enddoc:1");
  std::vector<DrawOp> only = Page(1, "text");
  ASSERT_EQ(only.size(), 8u + 31 + 1);
  EXPECT_EQ(only.back().Get("text"), "Monthly Events for: March 1993");

  // The last item on the last line: the page ends there, and one more holds the heading alone.
  SetItems(Items(12, firstPageItems));
  Print(IDM_PRINTITEMS);
  EXPECT_EQ(Job(), "startdoc:1 newframe:1 newframe:1 enddoc:1");
  ExpectAt(Page(1, "text"), "Day 12 item " + std::to_string(firstPageItems), indent, lastLine);
  std::vector<DrawOp> heading = Page(2, "text");
  ASSERT_EQ(heading.size(), 1u);
  EXPECT_EQ(heading[0].Int("y"), L);
}

// File > Print > Month on the recording printer: the page's title, weekday names, grid, day
// numbers and items exactly where the page's seven bands put them.
#include "printing_fixture.h"

namespace {

const int kW = 2400 / 7, kH = 3200 / 7;  // the Letter page's printable area at 300 dpi
const std::string kLong = "A very long item text that surely does not fit into the cell of a day";

}  // namespace

TEST_F(PrintingTest, TheMonthPrintsAsOnePageOfSevenBands) {
  StartWithPrinter();
  std::vector<std::pair<int, std::string>> items = {{3, "Alpha"}, {3, "Beta"}, {3, "Gamma"}, {10, kLong}};
  for (int i = 1; i <= 15; ++i) items.push_back({17, "Item " + std::to_string(i)});
  SetItems(items);
  Measures title = Measure(16, 1), names = Measure(10, 1), number = Measure(12, 0), item = Measure(8, 0);
  ASSERT_EQ(title.horz, 2400);
  ASSERT_EQ(title.vert, 3200);

  Print(IDM_PRINTMONTH);
  EXPECT_EQ(Job(), "startdoc:1 newframe:1 enddoc:1");
  EXPECT_EQ(FindText(Printed(), "Print Calendar") == nullptr, true);
  std::vector<DrawOp> page = Page(1);
  ASSERT_GT(page.size(), 50u);

  // Title, centred by the average character width; then the weekday names over their columns.
  EXPECT_EQ(page[0].Get("text"), "March 1993");
  EXPECT_EQ(page[0].Int("x"), (2400 - 10 * title.aveChar) / 2);
  EXPECT_EQ(page[0].Int("y"), 0);
  EXPECT_EQ(page[0].Int("weight"), 700);
  const char* days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  for (int c = 0; c < 7; ++c) {
    const DrawOp& op = page[1 + c];
    EXPECT_EQ(op.Get("text"), days[c]);
    EXPECT_EQ(op.Int("x"), c * kW + (kW - Width(10, 1, days[c])) / 2) << days[c];
    EXPECT_EQ(op.Int("y"), kH - (names.height + names.leading)) << days[c];
  }
  // All 42 cells, the empty sixth week too, overlapping by two units.
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 7; ++c) {
      const DrawOp& op = page[8 + r * 7 + c];
      ASSERT_EQ(op.Get("op"), "rect");
      EXPECT_EQ(op.Int("x"), c * kW);
      EXPECT_EQ(op.Int("y"), (r + 1) * kH - 1);
      EXPECT_EQ(op.Int("x2"), (c + 1) * kW + 2);
      EXPECT_EQ(op.Int("y2"), (r + 2) * kH + 1);
      EXPECT_EQ(op.Int("pen_width"), 2);
      EXPECT_EQ(op.Get("brush"), "#ffffff");
    }
  }
  // Day numbers near each cell's top left corner, today's (the 15th) in bold italic.
  std::vector<DrawOp> texts = Page(1, "text");
  for (int d = 1; d <= 31; ++d) {
    int cell = d;  // March 1993 begins on a Monday
    const DrawOp* op = FindText(texts, std::to_string(d));
    ASSERT_NE(op, nullptr) << d;
    EXPECT_EQ(op->Int("x"), (cell % 7) * kW + 3) << d;
    EXPECT_EQ(op->Int("y"), (cell / 7 + 1) * kH + 1) << d;
    EXPECT_EQ(op->Get("italic"), d == 15 ? "true" : "false") << d;
    EXPECT_EQ(op->Int("weight"), d == 15 ? 700 : 400) << d;
  }

  // Items stand at the bottom of their cell, in list order.
  int a = number.aveChar, h = item.height;
  int tx = 3 * kW + 2 + 2 * a + 1;
  const char* three[] = {"Alpha", "Beta", "Gamma"};
  for (int i = 0; i < 3; ++i) {
    const DrawOp* op = FindText(texts, three[i]);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->Int("x"), tx);
    EXPECT_EQ(op->Int("y"), kH - 2 + kH - (3 - i) * h) << three[i];
  }
  // A full day shows the first lines that fit and a "+" on the last one, at the cell's edge.
  int fit = (kH - 2) / h;
  ASSERT_LT(fit, 15);
  for (int i = 1; i <= 15; ++i) {
    const DrawOp* op = FindText(texts, "Item " + std::to_string(i));
    if (i > fit) {
      EXPECT_EQ(op, nullptr) << i;
      continue;
    }
    ASSERT_NE(op, nullptr) << i;
    EXPECT_EQ(op->Int("y"), 3 * kH - 2 + kH - (fit - i + 1) * h) << i;
  }
  std::vector<const DrawOp*> pluses;
  for (const DrawOp& op : texts)
    if (op.Get("text") == "+") pluses.push_back(&op);
  ASSERT_EQ(pluses.size(), 1u);
  EXPECT_EQ(pluses[0]->Int("x"), 3 * kW + 2 + 2);
  EXPECT_EQ(pluses[0]->Int("y"), 3 * kH - 2 + kH - h);
  EXPECT_EQ(pluses[0]->Int("height"), FindText(texts, "Alpha")->Int("height"));  // the item font
  // A text too wide is cut to the most characters that fit with "...".
  int m = kW - 2 * a - 4;
  const DrawOp* cut = nullptr;
  for (const DrawOp& op : texts)
    if (op.Get("text").rfind("A very", 0) == 0) cut = &op;
  ASSERT_NE(cut, nullptr);
  std::string shown = cut->Get("text");
  ASSERT_GT(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  std::string kept = shown.substr(0, shown.size() - 3);
  EXPECT_EQ(kLong.rfind(kept, 0), 0u);
  EXPECT_LE(Width(8, 0, shown), m);
  EXPECT_GT(Width(8, 0, kLong.substr(0, kept.size() + 1) + "..."), m);
  EXPECT_EQ(cut->Int("y"), 2 * kH - 2 + kH - h);
}

TEST_F(PrintingTest, TodayIsMarkedOnlyInTheCurrentMonth) {
  StartWithPrinter();
  ASSERT_TRUE(Command(IDM_MONTH_FIRST + 3));  // April 1993
  Print(IDM_PRINTMONTH);
  std::vector<DrawOp> texts = Page(1, "text");
  ASSERT_NE(FindText(texts, "April 1993"), nullptr);
  ASSERT_NE(FindText(texts, "30"), nullptr);
  for (const DrawOp& op : texts) EXPECT_EQ(op.Get("italic"), "false") << op.Get("text");
  EXPECT_EQ(Job(), "startdoc:1 newframe:1 enddoc:1");
}

// List boxes at 96 and 192 dpi: a row is as tall as its font's text, its selection band covers
// exactly the row, and the scroll bar is as wide as the system's.
#include "demo_program.h"

namespace demo {
namespace {

constexpr int kRows = 301;

const W16DialogTemplate kListDialog = {
    "Rows", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 120, 80, "Rows", "Helv", 8,
    {w16rc::ListBox(kRows, 8, 8, 90, 48, LBS_NOTIFY | WS_VSCROLL)}};

class ListBoxAtResolution : public ::testing::TestWithParam<int> {};

TEST_P(ListBoxAtResolution, RowsAreAsTallAsTheirText) {
  w16test::Driver driver;
  w16test::DriverOptions options;
  options.dpi = GetParam();
  options.screen = "1600x1200";
  ASSERT_TRUE(driver.Start(DemoWinMain, &kDemoProgram, options));
  HWND main = driver.FindByCaption("Demo Main");
  ASSERT_TRUE(main);
  HWND dialog = nullptr;
  driver.Call([&] { dialog = CreateDialogIndirectParam(nullptr, &kListDialog, main, nullptr, 0); });
  ASSERT_TRUE(dialog);
  HWND list = driver.Control(dialog, kRows);
  int textHeight = 0, barWidth = 0;
  RECT row{}, client{};
  std::vector<COLORREF> column;  // at x = 1, the whole client height
  int below = 0;  // rows of the first line's glyphs under its cell
  driver.Call([&] {
    for (const char* text : {"Jogging gym", "Apples", "Quay party", "Eggs", "Figs", "Grapes", "Hops", "Ivy", "Jam"})
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessage(list, LB_SETCURSEL, 1, 0);
    UpdateWindow(list);
    SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    GetClientRect(list, &client);
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(list, WM_GETFONT, 0, 0)));
    textHeight = HIWORD(GetTextExtent(dc, "Jogging gym", 11));
    below = W16InkBelowCell(dc, "Jogging gym");
    SelectObject(dc, old);
    for (int y = 0; y < client.bottom; ++y) column.push_back(GetPixel(dc, 1, y));
    ReleaseDC(list, dc);
    HWND bar = nullptr;
    for (HWND child = GetWindow(list, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (IsWindowVisible(child)) bar = child;
    RECT barRect{};
    if (bar) GetWindowRect(bar, &barRect);
    barWidth = barRect.right - barRect.left;
  });
  EXPECT_EQ(row.top, 0);
  EXPECT_EQ(row.bottom - row.top, textHeight);
  // On a VGA screen the hinted small face draws its descenders a row under the cell, cut by the
  // next row as the rows are as Windows made them; at more dpi the glyphs fit their row.
  if (GetParam() > 96) {
    EXPECT_EQ(below, 0) << "the first line's descenders run into the second";
  }
  // The selection band: exactly the second row.
  COLORREF band = GetSysColor(COLOR_HIGHLIGHT);
  for (int y = 0; y < static_cast<int>(column.size()); ++y)
    EXPECT_EQ(column[static_cast<size_t>(y)] == band, y >= textHeight && y < 2 * textHeight) << "at " << y;
  EXPECT_EQ(barWidth, GetParam() == 96 ? 17 : 17 * GetParam() / 96);
}

INSTANTIATE_TEST_SUITE_P(Dpi, ListBoxAtResolution, ::testing::Values(96, 192));

}  // namespace
}  // namespace demo

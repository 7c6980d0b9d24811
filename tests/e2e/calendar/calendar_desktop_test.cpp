// The calendar as built, in real SDL windows on an X server of its own (Xvfb), on 15 March 1993,
// driven with xdotool as a user would: its window stands where the layer puts it and shows what
// the headless backend draws, a double-click opens the Items dialog that writes the data file, the
// right button shows the day's zoom window, "<" and ">" change the month on the screen, and File >
// Exit from the keyboard ends it with the window's size saved.
#include "calendar_fixture.h"

namespace {

using namespace calendar_e2e;
using e2e::Picture;
using e2e::WaitUntil;
using e2e::Xdotool;

// The points at which two months differ: every pixel of the title band (the client area above
// the weekday names) that changes, and the centres of the cells of the first and last weeks.
std::vector<Point> MonthPoints(const Picture& a, const Picture& b, const Rect& client, int cellWidth,
                               int cellHeight) {
  std::vector<Point> points;
  for (int y = client.top; y < client.top + 30; ++y) {
    for (int x = client.left; x < client.right - 65; ++x) {  // short of the buttons
      if (a.Pixel(x, y) != b.Pixel(x, y)) points.push_back({x, y});
    }
  }
  for (int row : {0, 5}) {
    for (int column = 0; column < 7; ++column) {
      points.push_back({client.left + 5 + column * cellWidth + cellWidth / 2,
                        client.top + (row + 1) * cellHeight + cellHeight / 2});
    }
  }
  return points;
}

TEST_F(CalendarDesktop, FirstStartOpensWhereTheLayerSaysWithTheHeadlessPicture) {
  StartCalendar();
  // The first start writes its default size and the window on the X server has it.
  EXPECT_EQ(main_.width(), 504);
  EXPECT_EQ(main_.height(), 403);
  ASSERT_TRUE(WaitUntil([&] { return !IniValue(Ini(), "WinHeight").empty(); }, kTimeoutMs));
  EXPECT_EQ(IniValue(Ini(), "WinWidth"), std::to_string(main_.width()));
  EXPECT_EQ(IniValue(Ini(), "WinHeight"), std::to_string(main_.height()));

  // The same screen points as the headless screen: the window stands at the same place, with
  // its frame, title and cells, in both.
  Picture expected = Headless("march", {});
  const Rect c = Client();
  int x15, y15;
  CellCentre(2, 1, &x15, &y15);
  struct Spot {
    const char* what;
    int x, y;
  } points[] = {
      {"caption bar", main_.left + 60, main_.top + 12},
      {"system menu box", main_.left + 12, main_.top + 12},
      {"sizing border", main_.left + 2, main_.top + 150},
      {"menu bar", c.left + 300, c.top - 8},
      {"client area", c.left + 3, c.top + 3},
      {"cyan cell before the 1st", c.left + 5 + CellWidth() / 2, c.top + CellHeight() + CellHeight() / 2},
      {"cell of the 15th", x15, y15},
      {"empty cell of the last week", c.left + 5 + 3 * CellWidth() + CellWidth() / 2, c.top + 6 * CellHeight() + 20},
  };
  Picture shown = Screen();
  for (const Spot& p : points) {
    EXPECT_EQ(shown.Pixel(p.x, p.y), expected.Pixel(p.x, p.y)) << p.what << " at " << p.x << "," << p.y;
  }
  EXPECT_EQ(shown.Pixel(points[5].x, points[5].y), kCyan);
  EXPECT_EQ(shown.Pixel(points[6].x, points[6].y), kWhite);
  // The title "March 1993" is drawn across the band above the weekday names, as headless.
  int inked = 0, different = 0;
  for (int x = c.left; x < c.right - 65; ++x) {
    inked += shown.Pixel(x, c.top + 14) != kWhite;
    different += shown.Pixel(x, c.top + 14) != expected.Pixel(x, c.top + 14);
  }
  EXPECT_GT(inked, 20);
  EXPECT_EQ(different, 0);
}

TEST_F(CalendarDesktop, DoubleClickedDayTakesAnItemAndTheRightButtonZoomsIt) {
  StartCalendar();
  int x15, y15;
  CellCentre(2, 1, &x15, &y15);  // Monday 15 March 1993
  MoveTo(x15, y15);
  ASSERT_TRUE(Xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
  ASSERT_TRUE(WaitUntil([&] { return Named("Items").size() == 1; }, kTimeoutMs)) << "no Items dialog";
  Rect items = XGeometry(Named("Items")[0]);
  int edge = GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CXBORDER);
  int top = edge + GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
  int clientWidth = items.width() - 2 * edge, clientHeight = items.height() - top - edge;

  // The dialog stands and looks as on the headless screen: its frame's corners, its caption, and
  // the row through "Items for:" and the date line (where a text cut short would show).
  Picture expected = Headless("items", {"dblclick Veltamo " + std::to_string(x15 - Client().left) + " " +
                                        std::to_string(y15 - Client().top), "wait Items"});
  Picture shown = Screen();
  std::vector<Point> points = {{items.left, items.top},
                               {items.right - 1, items.bottom - 1},
                               {items.left + 2, items.bottom - 2},
                               {(items.left + items.right) / 2, items.top + top / 2}};
  for (int x = items.left + edge; x < items.right - edge; ++x) {
    points.push_back({x, items.top + top + 14 * clientHeight / kItemsHeightDu});
  }
  EXPECT_EQ(Matching(shown, expected, points), points.size()) << "of " << points.size() << " points";

  // The text field has the focus: the typed text and Enter, the default button Add, write it.
  ASSERT_TRUE(Xdotool({"type", "--delay", "30", "Dentist"}));
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(WorkPath("veltamo.cal")).size() == kFirstRecord + kRecordSize; },
                        kTimeoutMs))
      << "veltamo.cal has " << ReadFile(WorkPath("veltamo.cal")).size() << " bytes";
  std::string file = ReadFile(WorkPath("veltamo.cal"));
  EXPECT_EQ(file.substr(0, 8), std::string("veltamo\0", 8));
  EXPECT_EQ(file.substr(kFirstRecord + kTextField, 8), std::string("Dentist\0", 8));
  EXPECT_EQ(file[kFirstRecord + kDayField], 15);
  EXPECT_EQ(file.substr(kFirstRecord + kYearField, 2), "\xC9\x07");  // 1993
  EXPECT_EQ(file[kFirstRecord + kMonthsField + 2], 1);  // March

  // Close, from its place in the template scaled to the dialog's client area on the screen.
  int closeX = items.left + edge + (kCloseXDu + kCloseWidthDu / 2) * clientWidth / kItemsWidthDu;
  int closeY = items.top + top + (kCloseYDu + kCloseHeightDu / 2) * clientHeight / kItemsHeightDu;
  MoveTo(closeX, closeY);
  ASSERT_TRUE(Xdotool({"click", "1"}));
  ASSERT_TRUE(WaitUntil([&] { return Named("Items").empty(); }, kTimeoutMs)) << "the dialog stayed open";
  EXPECT_EQ(ReadFile(WorkPath("veltamo.cal")), file) << "closing changed the file";

  // Holding the right button on the day shows its zoom window at the main window's top-left;
  // releasing it far outside the main window, where the capture still reaches the calendar,
  // closes it.
  MoveTo(x15, y15);
  ASSERT_TRUE(Xdotool({"mousedown", "3"}));
  std::string zoom;
  EXPECT_TRUE(WaitUntil(
      [&] {
        for (const std::string& id : Named("")) {
          if (id != mainId_) zoom = id;
        }
        return !zoom.empty();
      },
      kTimeoutMs))
      << "no zoom window";
  if (!zoom.empty()) {
    Rect shown = XGeometry(zoom);
    EXPECT_EQ(shown.left, main_.left);
    EXPECT_EQ(shown.top, main_.top);
  }
  MoveTo(main_.right + 300, main_.bottom + 200);
  ASSERT_TRUE(Xdotool({"mouseup", "3"}));
  EXPECT_TRUE(WaitUntil([&] { return Named("") == std::vector<std::string>{mainId_}; }, kTimeoutMs))
      << "the zoom window stayed";
  EXPECT_TRUE(calendar_.Running());
}

TEST_F(CalendarDesktop, NavigationButtonsChangeTheMonthOnTheScreen) {
  StartCalendar();
  Picture march = Headless("march", {});
  Picture april = Headless("april", {NavigationScript(true)});
  Picture february = Headless("february", {NavigationScript(false)});
  const Rect c = Client();
  // A month the headless screens tell apart from its neighbour must show, on every point.
  auto expectShown = [&](const Picture& wanted, const Picture& other, const char* what) {
    std::vector<Point> points = MonthPoints(wanted, other, c, CellWidth(), CellHeight());
    ASSERT_GT(points.size(), 14u + 20u) << what << ": the title band does not differ";
    EXPECT_TRUE(WaitUntil([&] { return Matching(Screen(), wanted, points) == points.size(); }, kTimeoutMs))
        << what << ": " << Matching(Screen(), wanted, points) << " of " << points.size() << " points as headless";
  };
  // April 1993 begins on a Thursday: four cyan cells open it, where March has one.
  EXPECT_EQ(april.Pixel(c.left + 5 + 3 * CellWidth() + 10, c.top + CellHeight() + 10), kCyan);
  EXPECT_EQ(march.Pixel(c.left + 5 + 3 * CellWidth() + 10, c.top + CellHeight() + 10), kWhite);

  ClickNavigation(true);
  expectShown(april, march, "April after \">\"");
  ClickNavigation(false);
  expectShown(march, april, "March after \"<\"");
  ClickNavigation(false);
  expectShown(february, march, "February after \"<\" again");
}

TEST_F(CalendarDesktop, ExitFromTheKeyboardEndsCleanlyAndSavesTheNewSize) {
  StartCalendar();
  // The bottom-right corner of the sizing border, dragged outward.
  ASSERT_TRUE(e2e::Drag(main_.right - 2, main_.bottom - 2, 40, 30));
  ASSERT_TRUE(WaitUntil([&] { return XGeometry(mainId_).width() == 544; }, kTimeoutMs))
      << "the window is " << XGeometry(mainId_).width() << " wide";
  Rect sized = XGeometry(mainId_);
  EXPECT_EQ(sized.height(), 433);

  MoveTo(Client().left + 100, Client().top + 100);
  // The menu opens as a window of its own before E chooses Exit. The window reaches its new size
  // while the drag still runs, and a key that comes before the calendar has taken the release
  // belongs to the drag: a person presses again when nothing opened.
  bool opened = false;
  for (int tries = 0; tries < 3 && !opened; ++tries) {
    ASSERT_TRUE(Xdotool({"key", "alt+f"}));
    opened = WaitUntil([&] { return Named("").size() > 1; }, kTimeoutMs / 3);
  }
  ASSERT_TRUE(opened) << "the File menu did not open";
  ASSERT_TRUE(Xdotool({"key", "e"}));
  EXPECT_EQ(calendar_.Wait(kTimeoutMs), 0);
  EXPECT_EQ(IniValue(Ini(), "WinWidth"), "544");
  EXPECT_EQ(IniValue(Ini(), "WinHeight"), "433");
}

}  // namespace

namespace {

// Without W16_DPI the resolution comes from the desktop: Xft.dpi of the X resources, else the
// screen's size in millimetres, at the nearest of Windows' steps. The calendar then opens at its
// size for that resolution, and everything drawn with the system font's sizes (caption, menu bar,
// frame, check boxes, the "<" ">" buttons) stands as the headless screen draws it at W16_DPI.
struct DesktopResolution {
  const char* name;
  int xvfbDpi;  // the screen's size says this; 0: Xvfb's own (100, which is 96)
  const char* xftDpi;  // the X resources say this; nullptr: nothing
  int expected;
};

class CalendarResolution : public CalendarDesktop, public ::testing::WithParamInterface<DesktopResolution> {
 protected:
  CalendarResolution() { xDpi_ = GetParam().xvfbDpi; }
};

TEST_P(CalendarResolution, ComesFromTheDesktopAndScalesTheFrame) {
  const DesktopResolution& c = GetParam();
  if (c.xftDpi != nullptr) {
    if (FindProgram("xrdb").empty()) GTEST_SKIP() << "xrdb is not installed";
    std::string resources = dir_ + "/resources";
    std::ofstream(resources) << "Xft.dpi: " << c.xftDpi << "\n";
    ASSERT_EQ(RunTool({FindProgram("xrdb"), "-nocpp", "-merge", resources}).status, 0);
  }
  StartCalendar();
  // The first start's size is 5.25 by 4.2 inches of the screen's resolution.
  EXPECT_EQ(main_.width(), static_cast<int>(static_cast<long double>(c.expected) * 0.75 * 7.0));
  EXPECT_EQ(main_.height(), static_cast<int>(static_cast<long double>(c.expected) * 0.6 * 7.0));

  Picture expected = Headless("headless", {}, {"W16_DPI=" + std::to_string(c.expected)});
  // The caption, the menu bar and the top of the client area with the title and the "<" ">"
  // buttons, every pixel; the frame's left edge down the window.
  std::vector<Point> points;
  int captionAndMenu = (c.expected == 96 ? 20 + 18 : (38 * c.expected + 48) / 96) + 40;
  for (int y = main_.top; y < main_.top + captionAndMenu; ++y)
    for (int x = main_.left; x < main_.right; ++x) points.push_back({x, y});
  for (int y = main_.top; y < main_.bottom; ++y)
    for (int x = main_.left; x < main_.left + 8; ++x) points.push_back({x, y});
  EXPECT_TRUE(WaitUntil([&] { return Matching(Screen(), expected, points) == points.size(); }, kTimeoutMs))
      << Matching(Screen(), expected, points) << " of " << points.size() << " points as headless";
  // The caption is as tall as Windows made it at that resolution: 20 pixels a VGA.
  Picture shown = Screen();
  int navy = 0;
  for (int y = main_.top; y < main_.top + 60; ++y) navy += shown.Pixel(main_.left + 60, y) == 0x000080u;
  EXPECT_GE(navy, (20 * c.expected + 48) / 96 - 3);
  EXPECT_LE(navy, (20 * c.expected + 48) / 96);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, CalendarResolution,
    ::testing::Values(DesktopResolution{"XftDpi140Is144", 0, "140", 144},
                      DesktopResolution{"ScreenOf118DpiIs120", 118, nullptr, 120},
                      DesktopResolution{"XvfbDefaultIs96", 0, nullptr, 96}),
    [](const ::testing::TestParamInfo<DesktopResolution>& info) { return std::string(info.param.name); });

}  // namespace

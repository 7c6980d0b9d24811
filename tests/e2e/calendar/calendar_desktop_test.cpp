// The calendar as built, in real SDL windows on an X server of its own (Xvfb), on 15 March 1993,
// driven with xdotool as a user would: its window stands where the layer puts it and shows what
// the headless backend draws, a double-click opens the Items dialog that writes the data file, the
// right button shows the day's zoom window, "<" and ">" change the month on the screen, and File >
// Exit from the keyboard ends it with the window's size saved.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <w16/user.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "x_session.h"

namespace {

using e2e::Child;
using e2e::FindProgram;
using e2e::Picture;
using e2e::RunTool;
using e2e::WaitUntil;
using e2e::Xdotool;

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr int kTimeoutMs = 10000;
constexpr unsigned kCyan = 0x00FFFFu, kWhite = 0xFFFFFFu;

// The Items dialog's template, in dialog units: its size and its Close button.
constexpr int kItemsWidthDu = 257, kItemsHeightDu = 218;
constexpr int kCloseXDu = 202, kCloseYDu = 6, kCloseWidthDu = 48, kCloseHeightDu = 17;

// Where the fields of an item record lie in the data file.
constexpr size_t kFirstRecord = 49, kRecordSize = 349;
constexpr size_t kMonthsField = 13, kDayField = 25, kYearField = 26, kTextField = 28;

struct Rect {
  int left = -1, top = -1, right = -1, bottom = -1;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The value of one key of an INI file's text, or "" when it is not there.
std::string IniValue(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "";
}

Rect XGeometry(const std::string& id) {
  std::istringstream in(RunTool({FindProgram("xdotool"), "getwindowgeometry", "--shell", id}).output);
  Rect r;
  int width = 0, height = 0;
  for (std::string line; std::getline(in, line);) {
    std::sscanf(line.c_str(), "X=%d", &r.left);
    std::sscanf(line.c_str(), "Y=%d", &r.top);
    std::sscanf(line.c_str(), "WIDTH=%d", &width);
    std::sscanf(line.c_str(), "HEIGHT=%d", &height);
  }
  r.right = r.left + width;
  r.bottom = r.top + height;
  return r;
}

struct Point {
  int x, y;
};

// How many of the points show on the screen as in the expected picture.
size_t Matching(const Picture& screen, const Picture& expected, const std::vector<Point>& points) {
  size_t same = 0;
  for (const Point& p : points) same += screen.Pixel(p.x, p.y) == expected.Pixel(p.x, p.y);
  return same;
}

class CalendarDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"}) {
      if (FindProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    }
    std::string base = ::testing::TempDir() + "calendar-desktop-XXXXXX";
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    dir_ = base;
    ASSERT_TRUE(x_.Start(kScreenWidth, kScreenHeight)) << "Xvfb did not start";
  }

  void TearDown() override {
    calendar_.Stop();
    if (!dir_.empty()) RunTool({FindProgram("rm"), "-rf", dir_});
  }

  // A calendar of its own: a layer folder, a session and a current directory under name.
  std::vector<std::string> Environment(const std::string& name, std::vector<std::string> settings) {
    RunTool({FindProgram("mkdir"), "-p", dir_ + "/" + name + "/work"});
    settings.push_back("W16_ROOT=" + dir_ + "/" + name + "/root");
    settings.push_back("W16_SESSION=" + dir_ + "/" + name + "/session");
    settings.push_back("W16_DATE=1993-03-15");
    return settings;
  }
  std::string WorkPath(const std::string& file) const { return dir_ + "/desktop/work/" + file; }
  std::string Ini() const { return ReadFile(dir_ + "/desktop/root/drive_c/WINDOWS/veltamo.ini"); }

  // Starts the calendar on the X server and waits for its main window.
  void StartCalendar() {
    calendar_ = Child({VELTAMO}, Environment("desktop", {"W16_BACKEND=sdl"}), dir_ + "/desktop/work");
    ASSERT_TRUE(WaitUntil([&] { return !Named("Veltamo").empty(); }, kTimeoutMs))
        << "the calendar did not show its window";
    mainId_ = Named("Veltamo")[0];
    main_ = XGeometry(mainId_);
  }

  // The calendar's visible X windows with exactly this name; every one for "".
  std::vector<std::string> Named(const std::string& name) {
    std::vector<std::string> args = {FindProgram("xdotool"), "search", "--onlyvisible"};
    if (name.empty()) {
      args.insert(args.end(), {"--pid", std::to_string(calendar_.pid())});
    } else {
      args.insert(args.end(), {"--name", "^" + name + "$"});
    }
    std::istringstream ids(RunTool(args).output);
    std::vector<std::string> found;
    for (std::string id; ids >> id;) found.push_back(id);
    return found;
  }

  // The client area of the main window on the screen: inside the sizing frame, below the
  // caption (whose top line is the frame's) and the one-line menu bar.
  Rect Client() const {
    int edge = GetSystemMetrics(SM_CXFRAME);
    int top = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER) +
              GetSystemMetrics(SM_CYMENU);
    return Rect{main_.left + edge, main_.top + top, main_.right - edge, main_.bottom - edge};
  }
  int CellWidth() const { return (Client().width() - 10) / 7; }
  int CellHeight() const { return (Client().height() - 2) / 7; }
  // The screen point at the centre of day cell (row, column); row 0 is the first week.
  void CellCentre(int row, int column, int* x, int* y) const {
    *x = Client().left + 5 + column * CellWidth() + CellWidth() / 2;
    *y = Client().top + (row + 1) * CellHeight() + CellHeight() / 2;
  }
  void MoveTo(int x, int y) { ASSERT_TRUE(Xdotool({"mousemove", std::to_string(x), std::to_string(y)})); }
  // The client point of the ">" navigation button, or of "<" to its left.
  int NavigationX(bool next) const { return Client().width() - (next ? 30 : 50); }
  static constexpr int kNavigationY = 10;
  void ClickNavigation(bool next) {
    MoveTo(Client().left + NavigationX(next), Client().top + kNavigationY);
    ASSERT_TRUE(Xdotool({"click", "1"}));
  }
  std::string NavigationScript(bool next) const {
    return "click Veltamo " + std::to_string(NavigationX(next)) + " " + std::to_string(kNavigationY);
  }

  Picture Screen() {
    Picture p;
    EXPECT_TRUE(p.Read("x:root", dir_ + "/screen.rgb")) << "import could not read the X screen";
    return p;
  }
  // The headless backend's screen after a script's actions, for a calendar of its own with the
  // same settings.
  Picture Headless(const std::string& name, const std::vector<std::string>& actions) {
    std::string script = dir_ + "/" + name + ".script";
    std::ofstream out(script);
    for (const std::string& action : actions) out << action << "\n";
    out.close();
    std::string snapshot = dir_ + "/" + name + ".png";
    Child headless({VELTAMO},
                   Environment(name, {"W16_BACKEND=headless", "W16_SNAPSHOT=" + snapshot, "W16_SCRIPT=" + script,
                                      "W16_SCREEN=" + std::to_string(kScreenWidth) + "x" +
                                          std::to_string(kScreenHeight)}),
                   dir_ + "/" + name + "/work");
    EXPECT_EQ(headless.Wait(kTimeoutMs * 3), 0) << name;
    Picture picture;
    EXPECT_TRUE(picture.Read(snapshot, dir_ + "/" + name + ".rgb")) << name;
    return picture;
  }

  std::string dir_;
  e2e::XServer x_;
  Child calendar_;
  std::string mainId_;
  Rect main_;
};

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
  ASSERT_TRUE(Xdotool({"key", "alt+f"}));
  // The menu opens as a window of its own before E chooses Exit.
  ASSERT_TRUE(WaitUntil([&] { return Named("").size() > 1; }, kTimeoutMs)) << "the File menu did not open";
  ASSERT_TRUE(Xdotool({"key", "e"}));
  EXPECT_EQ(calendar_.Wait(kTimeoutMs), 0);
  EXPECT_EQ(IniValue(Ini(), "WinWidth"), "544");
  EXPECT_EQ(IniValue(Ini(), "WinHeight"), "433");
}

}  // namespace

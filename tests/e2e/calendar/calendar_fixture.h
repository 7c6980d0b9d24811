// The calendar as built, on an X server of its own (Xvfb) for each test, on 15 March 1993: its
// start, its windows as the X server and xdotool see them, its client area and day cells on the
// screen, and the same calendar drawn by the headless backend to compare with.
#pragma once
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

namespace calendar_e2e {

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

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The value of one key of an INI file's text, or "" when it is not there.
inline std::string IniValue(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "";
}

inline Rect XGeometry(const std::string& id) {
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

inline bool Same(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The window manager's work area (_NET_WORKAREA): the screen less the panel.
inline Rect WorkArea() {
  std::vector<long> a = e2e::Numbers(e2e::Property("root", "_NET_WORKAREA"));
  if (a.size() < 4) return Rect{};
  return Rect{static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[0] + a[2]),
              static_cast<int>(a[1] + a[3])};
}

struct Point {
  int x, y;
};

// How many of the points show on the screen as in the expected picture.
inline size_t Matching(const Picture& screen, const Picture& expected, const std::vector<Point>& points) {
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
    ASSERT_TRUE(x_.Start(kScreenWidth, kScreenHeight, xDpi_)) << "Xvfb did not start";
  }

  // A desktop as users have one: a window manager and a panel of that height at the bottom.
  void StartWindowManager(int panelHeight) {
    if (FindProgram("openbox").empty() || FindProgram("xprop").empty())
      GTEST_SKIP() << "openbox or xprop is not installed";
    ASSERT_TRUE(wm_.Start()) << "the window manager did not start";
    ASSERT_TRUE(panel_.Show(panelHeight)) << "the window manager did not take the panel's strut";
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
  void StartCalendar(std::vector<std::string> settings = {}) {
    settings.push_back("W16_BACKEND=sdl");
    calendar_ = Child({VELTAMO}, Environment("desktop", settings), dir_ + "/desktop/work");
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
  void Click(int x, int y) {
    MoveTo(x, y);
    ASSERT_TRUE(Xdotool({"click", "1"}));
  }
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
  Picture Headless(const std::string& name, const std::vector<std::string>& actions,
                   std::vector<std::string> settings = {}) {
    std::string script = dir_ + "/" + name + ".script";
    std::ofstream out(script);
    for (const std::string& action : actions) out << action << "\n";
    out.close();
    std::string snapshot = dir_ + "/" + name + ".png";
    settings.insert(settings.end(), {"W16_BACKEND=headless", "W16_SNAPSHOT=" + snapshot, "W16_SCRIPT=" + script,
                                     "W16_SCREEN=" + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight)});
    Child headless({VELTAMO},
                   Environment(name, settings),
                   dir_ + "/" + name + "/work");
    EXPECT_EQ(headless.Wait(kTimeoutMs * 3), 0) << name;
    Picture picture;
    EXPECT_TRUE(picture.Read(snapshot, dir_ + "/" + name + ".rgb")) << name;
    return picture;
  }

  int xDpi_ = 0;  // the X server's resolution by its screen size; 0: Xvfb's own
  std::string dir_;
  e2e::XServer x_;  // first made, last gone: the window manager and the panel live on it
  e2e::WindowManager wm_;
  e2e::Panel panel_;
  Child calendar_;
  std::string mainId_;
  Rect main_;
};

}  // namespace calendar_e2e

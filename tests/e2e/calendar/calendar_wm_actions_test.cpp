// What the window manager does to the calendar on its own (wmctrl, xdotool): it maximizes,
// restores, moves and sizes it. The calendar takes each as it is, draws itself at the new size,
// still takes the mouse where it shows, and keeps its restored size in the settings in 96-dpi
// units; at 96 and at 192 dpi.
#include <fstream>

#include "calendar_fixture.h"

namespace {

using namespace calendar_e2e;

constexpr int kPanelHeight = 32;
constexpr unsigned kFrameGrey = 0xC0C0C0u;

class WindowManagerActions : public CalendarDesktop, public ::testing::WithParamInterface<int> {
 protected:
  WindowManagerActions() { xDpi_ = GetParam(); }
  void SetUp() override {
    CalendarDesktop::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (FindProgram("wmctrl").empty()) GTEST_SKIP() << "wmctrl is not installed";
    StartWindowManager(kPanelHeight);
    if (IsSkipped() || HasFatalFailure()) return;
    // A size saved on a 96-dpi screen: it opens twice as large at 192 dpi.
    std::string windows = dir_ + "/desktop/root/drive_c/WINDOWS";
    RunTool({FindProgram("mkdir"), "-p", windows});
    std::ofstream(windows + "/veltamo.ini")
        << "[Options]\r\nStartup=0\r\nWinWidth=400\r\nWinHeight=320\r\nMinWinWidth=268\r\nMinWinHeight=268\r\n";
  }
  int Pixels(int units) const { return units * GetParam() / 96; }
  bool Wmctrl(std::vector<std::string> args) {
    args.insert(args.begin(), {FindProgram("wmctrl"), "-i", "-r", mainId_});
    return RunTool(args).status == 0;
  }
  static std::string Text(const Rect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.left) + "+" +
           std::to_string(r.top);
  }
  bool ShowsAt(const Rect& r) { return Same(XGeometry(mainId_), r); }
  // The calendar has drawn itself at r: the last week's cyan cells reach its bottom-right
  // corner, and a normal window's sizing border is at its right edge (a maximized one's lies
  // beyond the screen's work area).
  bool DrawnAt(const Rect& r, bool maximized) {
    Picture p = Screen();
    if (p.Pixel(r.right - Pixels(20), r.bottom - Pixels(16)) != kCyan) return false;
    return maximized || p.Pixel(r.right - 2, (r.top + r.bottom) / 2) == kFrameGrey;
  }
  bool Maximized() { return e2e::Property(mainId_, "_NET_WM_STATE").find("MAXIMIZED_HORZ") != std::string::npos; }
  void CloseAndWait() {
    ASSERT_TRUE(e2e::RequestClose(mainId_));
    ASSERT_EQ(calendar_.Wait(kTimeoutMs), 0);
  }
};

TEST_P(WindowManagerActions, MaximizeAndRestoreByTheWindowManagerEndAsByTheButtons) {
  StartCalendar();
  const Rect before = main_;
  EXPECT_EQ(before.width(), Pixels(400));
  EXPECT_EQ(before.height(), Pixels(320));
  const Rect area = WorkArea();
  ASSERT_GT(area.width(), 0);

  ASSERT_TRUE(Wmctrl({"-b", "add,maximized_vert,maximized_horz"}));
  ASSERT_TRUE(WaitUntil([&] { return ShowsAt(area) && DrawnAt(area, true); }, kTimeoutMs))
      << "the window is " << Text(XGeometry(mainId_)) << ", the work area " << Text(area);
  Picture byWindowManager = Screen();

  ASSERT_TRUE(Wmctrl({"-b", "remove,maximized_vert,maximized_horz"}));
  ASSERT_TRUE(WaitUntil([&] { return ShowsAt(before) && DrawnAt(before, false); }, kTimeoutMs))
      << "the window is " << Text(XGeometry(mainId_)) << ", was " << Text(before);

  // The maximize box: the same window, pixel for pixel, and the same state for the desktop.
  Click(before.right - Pixels(14), before.top + Pixels(12));
  ASSERT_TRUE(WaitUntil([&] { return ShowsAt(area) && DrawnAt(area, true); }, kTimeoutMs))
      << "the window is " << Text(XGeometry(mainId_));
  EXPECT_TRUE(WaitUntil([&] { return Maximized(); }, kTimeoutMs));
  Picture byButton = Screen();
  int differ = 0;
  for (int y = area.top; y < area.bottom; y += 2)
    for (int x = area.left; x < area.right; x += 2) differ += byButton.Pixel(x, y) != byWindowManager.Pixel(x, y);
  EXPECT_EQ(differ, 0) << "pixels differ between the two maximized windows";

  // Restored by the window manager, the calendar takes the mouse where it shows: its border sizes.
  ASSERT_TRUE(Wmctrl({"-b", "remove,maximized_vert,maximized_horz"}));
  ASSERT_TRUE(WaitUntil([&] { return ShowsAt(before); }, kTimeoutMs)) << Text(XGeometry(mainId_));
  ASSERT_TRUE(e2e::Drag(before.right - 2, before.bottom - 2, 30, 20));
  EXPECT_TRUE(WaitUntil([&] {
    Rect now = XGeometry(mainId_);
    return now.width() == before.width() + 30 && now.height() == before.height() + 20;
  }, kTimeoutMs)) << "the window is " << Text(XGeometry(mainId_));
}

TEST_P(WindowManagerActions, MoveAndSizeByTheWindowManagerAreTakenAndSaved) {
  StartCalendar();
  const Rect moved{100, 80, 100 + Pixels(350), 80 + Pixels(300)};
  ASSERT_TRUE(Wmctrl({"-e", "0,100,80," + std::to_string(moved.width()) + "," + std::to_string(moved.height())}));
  EXPECT_TRUE(WaitUntil([&] { return ShowsAt(moved) && DrawnAt(moved, false); }, kTimeoutMs))
      << "the window is " << Text(XGeometry(mainId_));

  // Held at its smallest size (the window manager keeps it there), then sized again.
  ASSERT_TRUE(Xdotool({"windowsize", mainId_, "100", "100"}));
  EXPECT_TRUE(WaitUntil([&] {
    Rect now = XGeometry(mainId_);
    return now.width() == Pixels(268) && now.height() == Pixels(268);
  }, kTimeoutMs)) << "the window is " << Text(XGeometry(mainId_));
  ASSERT_TRUE(Xdotool({"windowsize", mainId_, std::to_string(Pixels(320)), std::to_string(Pixels(280))}));
  Rect sized{moved.left, moved.top, moved.left + Pixels(320), moved.top + Pixels(280)};
  EXPECT_TRUE(WaitUntil([&] { return ShowsAt(sized) && DrawnAt(sized, false); }, kTimeoutMs))
      << "the window is " << Text(XGeometry(mainId_));

  CloseAndWait();
  EXPECT_EQ(IniValue(Ini(), "WinWidth"), "320");
  EXPECT_EQ(IniValue(Ini(), "WinHeight"), "280");
}

TEST_P(WindowManagerActions, ClosingWhileMaximizedKeepsTheRestoredSize) {
  StartCalendar();
  const Rect before = main_;
  ASSERT_TRUE(Wmctrl({"-b", "add,maximized_vert,maximized_horz"}));
  ASSERT_TRUE(WaitUntil([&] { return ShowsAt(WorkArea()) && DrawnAt(WorkArea(), true); }, kTimeoutMs));
  CloseAndWait();
  EXPECT_EQ(IniValue(Ini(), "WinWidth"), "400");
  EXPECT_EQ(IniValue(Ini(), "WinHeight"), "320");

  StartCalendar();
  EXPECT_EQ(main_.width(), before.width());
  EXPECT_EQ(main_.height(), before.height());
}

// A saved size larger than the screen's work area at this resolution opens within it, off the panel.
TEST_P(WindowManagerActions, OpensInsideTheWorkArea) {
  std::ofstream(dir_ + "/desktop/root/drive_c/WINDOWS/veltamo.ini")
      << "[Options]\r\nStartup=0\r\nWinWidth=600\r\nWinHeight=500\r\nMinWinWidth=268\r\nMinWinHeight=268\r\n";
  StartCalendar();
  const Rect area = WorkArea();
  EXPECT_TRUE(main_.left >= area.left && main_.top >= area.top && main_.right <= area.right &&
              main_.bottom <= area.bottom)
      << "the window is " << Text(main_) << ", the work area " << Text(area);
  if (Pixels(600) <= area.width() - 48) {
    EXPECT_EQ(main_.width(), Pixels(600));  // a size that fits is kept
  }
  EXPECT_TRUE(WaitUntil([&] { return DrawnAt(XGeometry(mainId_), false); }, kTimeoutMs));
}

// The window manager's Alt+drag moves the window; the Alt was the window manager's, so the
// calendar is not left in menu mode: File is not highlighted and Down opens no menu.
TEST_P(WindowManagerActions, AltDragByTheWindowManagerLeavesNoMenuMode) {
  StartCalendar();
  int x = main_.left + main_.width() / 2, y = main_.top + main_.height() / 2;
  ASSERT_TRUE(Xdotool({"mousemove", std::to_string(x), std::to_string(y), "keydown", "alt", "mousedown", "1",
                       "mousemove", std::to_string(x + 30), std::to_string(y + 10), "sleep", "0.2", "mousemove",
                       std::to_string(x + 60), std::to_string(y + 20), "mouseup", "1", "keyup", "alt"}));
  Rect moved{main_.left + 60, main_.top + 20, main_.right + 60, main_.bottom + 20};
  ASSERT_TRUE(WaitUntil([&] { return ShowsAt(moved) && DrawnAt(moved, false); }, kTimeoutMs))
      << "the window is " << Text(XGeometry(mainId_));
  constexpr unsigned kHighlight = 0x000080u;
  EXPECT_NE(Screen().Pixel(moved.left + Pixels(8), moved.top + Pixels(32)), kHighlight) << "File is highlighted";
  ASSERT_TRUE(Xdotool({"key", "Down"}));
  EXPECT_FALSE(WaitUntil([&] { return Named("").size() > 1; }, 1000)) << "a menu opened";
}

// A program that waits for input sleeps: over two seconds it takes a small part of one.
TEST_P(WindowManagerActions, WaitingForInputTakesNoProcessorTime) {
  StartCalendar();
  ASSERT_TRUE(WaitUntil([&] { return DrawnAt(main_, false); }, kTimeoutMs));
  auto ticks = [&] {
    std::istringstream stat(ReadFile("/proc/" + std::to_string(calendar_.pid()) + "/stat"));
    std::string field;
    long total = 0;
    // utime and stime are the 14th and 15th fields; the name before them holds no blank here.
    for (int i = 1; i <= 15 && stat >> field; ++i) {
      if (i >= 14) total += std::stol(field);
    }
    return total;
  };
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  long start = ticks();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  double seconds = static_cast<double>(ticks() - start) / static_cast<double>(sysconf(_SC_CLK_TCK));
  EXPECT_LT(seconds, 0.2) << "the waiting calendar used " << seconds << " s of processor time in 2 s";
}

INSTANTIATE_TEST_SUITE_P(Resolutions, WindowManagerActions, ::testing::Values(96, 192),
                         [](const ::testing::TestParamInfo<int>& info) { return "Dpi" + std::to_string(info.param); });

}  // namespace

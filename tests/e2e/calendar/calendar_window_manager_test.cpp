// The calendar on a desktop with a window manager (openbox) and a panel, as a new user meets it:
// it maximizes into the work area and says so, iconifies through the window manager, lets the
// window manager size it within its limits, carries its icon, follows the pointer while its frame
// is dragged, and shows one active caption among the desktop's windows.
#include "calendar_fixture.h"

namespace {

using namespace calendar_e2e;
using e2e::Numbers;
using e2e::Property;

constexpr int kPanelHeight = 32;

class CalendarWindowManager : public CalendarDesktop {
 protected:
  void SetUp() override {
    CalendarDesktop::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    StartWindowManager(kPanelHeight);
  }
  // The calendar's X window, mapped or not (an iconified one is not).
  std::string AnyNamed(const std::string& name) {
    std::istringstream ids(RunTool({FindProgram("xdotool"), "search", "--name", "^" + name + "$"}).output);
    std::string id;
    ids >> id;
    return id;
  }
  bool Iconic(const std::string& id) { return Property(id, "WM_STATE").find("Iconic") != std::string::npos; }
  // Startup Minimized checked, as the calendar's menu leaves it in its settings.
  void CheckStartupMinimized(const std::string& name) {
    std::string windows = dir_ + "/" + name + "/root/drive_c/WINDOWS";
    RunTool({FindProgram("mkdir"), "-p", windows});
    std::ofstream(windows + "/veltamo.ini") << "[Options]\r\nStartup=1\r\n";
  }
};

TEST_F(CalendarWindowManager, MaximizeFillsTheWorkAreaAndRestoreReturns) {
  StartCalendar();
  Rect before = XGeometry(mainId_);
  Click(main_.right - 14, main_.top + 12);  // the maximize box
  Rect area = WorkArea();
  EXPECT_TRUE(WaitUntil([&] {
    Rect now = XGeometry(mainId_);
    return now.left == area.left && now.top == area.top && now.right == area.right && now.bottom == area.bottom;
  }, kTimeoutMs)) << "the window is at " << XGeometry(mainId_).left << "," << XGeometry(mainId_).top << " "
                  << XGeometry(mainId_).width() << "x" << XGeometry(mainId_).height();
  std::string state = Property(mainId_, "_NET_WM_STATE");
  EXPECT_NE(state.find("_NET_WM_STATE_MAXIMIZED_VERT"), std::string::npos) << state;
  EXPECT_NE(state.find("_NET_WM_STATE_MAXIMIZED_HORZ"), std::string::npos) << state;
  // The panel stays in sight.
  EXPECT_EQ(Screen().Pixel(kScreenWidth / 2, kScreenHeight - kPanelHeight / 2), e2e::Panel::kPanelColour);

  // The restore box stands where the maximize box was on the window's frame, which lies a frame's
  // width beyond the work area; it brings the old rectangle back.
  int frame = GetSystemMetrics(SM_CXFRAME);
  Click(area.right + frame - 14, area.top - frame + 12);
  EXPECT_TRUE(WaitUntil([&] { return Same(XGeometry(mainId_), before); }, kTimeoutMs))
      << "the window is at " << XGeometry(mainId_).left << "," << XGeometry(mainId_).top << " "
      << XGeometry(mainId_).width() << "x" << XGeometry(mainId_).height();
  EXPECT_TRUE(WaitUntil([&] { return Property(mainId_, "_NET_WM_STATE").find("MAXIMIZED") == std::string::npos; },
                        kTimeoutMs))
      << Property(mainId_, "_NET_WM_STATE");
}

}  // namespace

namespace {

TEST_F(CalendarWindowManager, MinimizeIconifiesThroughTheWindowManagerAndActivationRestores) {
  StartCalendar();
  Rect before = XGeometry(mainId_);
  // The minimize box, left of the maximize box.
  Click(main_.right - 14 - GetSystemMetrics(SM_CXSIZE), main_.top + 12);
  ASSERT_TRUE(WaitUntil([&] { return Iconic(mainId_); }, kTimeoutMs)) << Property(mainId_, "WM_STATE");
  // No Windows 3.1 icon of the layer's own at the bottom of the screen: nothing of it is shown.
  EXPECT_TRUE(Named("").empty()) << Named("").size() << " windows shown";

  // A click on its taskbar entry activates it: the window manager maps it where it was, drawn.
  ASSERT_TRUE(Xdotool({"windowactivate", mainId_}));
  ASSERT_TRUE(WaitUntil([&] { return !Iconic(mainId_); }, kTimeoutMs));
  EXPECT_TRUE(WaitUntil([&] { return Same(XGeometry(mainId_), before); }, kTimeoutMs));
  const Rect c = Client();
  EXPECT_TRUE(WaitUntil([&] { return Screen().Pixel(c.left + 5 + CellWidth() / 2, c.top + CellHeight() + 10) == kCyan; },
                        kTimeoutMs))
      << "the cells were not painted again";
}

TEST_F(CalendarWindowManager, StartupMinimizedStartsIconicWithTheClassIcon) {
  CheckStartupMinimized("desktop");
  calendar_ = Child({VELTAMO}, Environment("desktop", {"W16_BACKEND=sdl"}), dir_ + "/desktop/work");
  std::string id;
  ASSERT_TRUE(WaitUntil([&] { id = AnyNamed("Veltamo"); return !id.empty() && Iconic(id); }, kTimeoutMs))
      << "no iconic window: " << (id.empty() ? "none" : Property(id, "WM_STATE"));

  // Its icon for the taskbar is the calendar's own, pixel for pixel as the layer draws it at the
  // bottom of a screen without a window manager.
  std::vector<long> icon = Numbers(Property(id, "_NET_WM_ICON", "32c"));
  ASSERT_EQ(icon.size(), 2u + 32 * 32);
  EXPECT_EQ(icon[0], 32);
  EXPECT_EQ(icon[1], 32);
  CheckStartupMinimized("headless");
  Picture headless = Headless("headless", {});
  int left = (75 - 32) / 2, top = kScreenHeight - 56 + 3;  // the first icon slot
  int opaque = 0, same = 0;
  for (int i = 0; i < 32 * 32; ++i) {
    unsigned long argb = static_cast<unsigned long>(icon[2 + i]) & 0xFFFFFFFFul;
    if ((argb >> 24) != 0xFF) continue;
    ++opaque;
    same += (argb & 0xFFFFFF) == headless.Pixel(left + i % 32, top + i / 32);
  }
  EXPECT_GT(opaque, 200);
  EXPECT_EQ(same, opaque);
}

TEST_F(CalendarWindowManager, SizeHintsCarryTheMinimumAndMaximumSize) {
  StartCalendar();
  std::string hints = Property(mainId_, "WM_NORMAL_HINTS");
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  size_t at = hints.find("minimum size:");
  ASSERT_NE(at, std::string::npos) << hints;
  std::sscanf(hints.c_str() + at, "minimum size: %d by %d", &minWidth, &minHeight);
  at = hints.find("maximum size:");
  ASSERT_NE(at, std::string::npos) << hints;
  std::sscanf(hints.c_str() + at, "maximum size: %d by %d", &maxWidth, &maxHeight);
  // The calendar's smallest window (MinWinWidth and MinWinHeight of its settings, 0.4 inch a
  // day), and the screen with the frame beyond it.
  EXPECT_EQ(minWidth, std::stoi(IniValue(Ini(), "MinWinWidth")));
  EXPECT_EQ(minHeight, std::stoi(IniValue(Ini(), "MinWinHeight")));
  EXPECT_EQ(maxWidth, kScreenWidth + 2 * GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(maxHeight, kScreenHeight + 2 * GetSystemMetrics(SM_CYFRAME));

  // The window manager may size it within them: it asks, and the calendar takes the new size.
  ASSERT_TRUE(Xdotool({"windowsize", mainId_, "600", "450"}));
  EXPECT_TRUE(WaitUntil([&] { return XGeometry(mainId_).width() == 600 && XGeometry(mainId_).height() == 450; },
                        kTimeoutMs));
}

}  // namespace

namespace {

// Moving by the caption and sizing by the border are live: the window follows the pointer while
// the button is still down, step by step.
TEST_F(CalendarWindowManager, FrameDragsFollowThePointerWhileTheButtonIsDown) {
  StartCalendar();
  Rect start = XGeometry(mainId_);
  MoveTo(start.left + 150, start.top + 12);
  ASSERT_TRUE(Xdotool({"mousedown", "1"}));
  for (int step = 1; step <= 3; ++step) {
    MoveTo(start.left + 150 + 30 * step, start.top + 12 + 20 * step);
    EXPECT_TRUE(WaitUntil([&] {
      Rect now = XGeometry(mainId_);
      return now.left == start.left + 30 * step && now.top == start.top + 20 * step;
    }, kTimeoutMs)) << "step " << step << ": the window is at " << XGeometry(mainId_).left << ","
                    << XGeometry(mainId_).top;
  }
  ASSERT_TRUE(Xdotool({"mouseup", "1"}));

  Rect moved = XGeometry(mainId_);
  MoveTo(moved.right - 2, moved.bottom - 2);  // the bottom-right corner of the sizing border
  ASSERT_TRUE(Xdotool({"mousedown", "1"}));
  for (int step = 1; step <= 3; ++step) {
    MoveTo(moved.right - 2 + 25 * step, moved.bottom - 2 + 15 * step);
    EXPECT_TRUE(WaitUntil([&] {
      Rect now = XGeometry(mainId_);
      return now.width() == moved.width() + 25 * step && now.height() == moved.height() + 15 * step;
    }, kTimeoutMs)) << "step " << step << ": the window is " << XGeometry(mainId_).width() << "x"
                    << XGeometry(mainId_).height();
  }
  ASSERT_TRUE(Xdotool({"mouseup", "1"}));
}

// One active caption on the desktop: when a window of another program becomes active, of the
// host desktop (xlogo) or of the session (the Program Manager), the calendar's caption is drawn
// inactive, and active again when it is activated.
TEST_F(CalendarWindowManager, OneActiveCaptionAcrossPrograms) {
  if (FindProgram("xlogo").empty()) GTEST_SKIP() << "xlogo is not installed";
  constexpr unsigned kActive = 0x000080, kInactive = 0xFFFFFF;
  StartCalendar();
  auto caption = [&](int x, int y) { return Screen().Pixel(x, y); };
  int cx = main_.left + 60, cy = main_.top + 12;
  ASSERT_TRUE(WaitUntil([&] { return caption(cx, cy) == kActive; }, kTimeoutMs));

  Child logo({FindProgram("xlogo"), "-geometry", "200x150+800+560"}, {});
  std::string logoId;
  ASSERT_TRUE(WaitUntil([&] { return !(logoId = AnyNamed("xlogo")).empty(); }, kTimeoutMs));
  ASSERT_TRUE(Xdotool({"windowactivate", logoId}));
  EXPECT_TRUE(WaitUntil([&] { return caption(cx, cy) == kInactive; }, kTimeoutMs)) << "the caption stayed active";
  ASSERT_TRUE(Xdotool({"windowactivate", mainId_}));
  EXPECT_TRUE(WaitUntil([&] { return caption(cx, cy) == kActive; }, kTimeoutMs));

  // The Program Manager opens over the calendar, active; the calendar activated again is the only
  // active one: the part of the Program Manager's caption beside it is inactive.
  Child progman({PROGMAN}, Environment("desktop", {"W16_BACKEND=sdl"}));
  ASSERT_TRUE(WaitUntil([&] { return !Named("Program Manager").empty(); }, kTimeoutMs));
  Rect manager = XGeometry(Named("Program Manager")[0]);
  int px = main_.right + 40, py = manager.top + 12;
  ASSERT_LT(px, manager.right - 60);
  EXPECT_TRUE(WaitUntil([&] { return caption(px, py) == kActive; }, kTimeoutMs));
  ASSERT_TRUE(Xdotool({"windowactivate", mainId_}));
  EXPECT_TRUE(WaitUntil([&] { return caption(cx, cy) == kActive && caption(px, py) == kInactive; }, kTimeoutMs))
      << "calendar " << std::hex << caption(cx, cy) << ", Program Manager " << caption(px, py);
}

// A message box inside the Items dialog (Delete of a repeating item), answered by the keyboard
// or the mouse: afterwards the mouse reaches the dialog again, at the places where it shows.
class ItemsAfterAMessageBox : public CalendarWindowManager, public ::testing::WithParamInterface<const char*> {
 protected:
  // The screen point of a dialog-unit point of the Items dialog standing at items.
  static void DialogPoint(const Rect& items, int xDu, int yDu, int* x, int* y) {
    int edge = GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CXBORDER);
    int top = edge + GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
    *x = items.left + edge + xDu * (items.width() - 2 * edge) / kItemsWidthDu;
    *y = items.top + top + yDu * (items.height() - top - edge) / kItemsHeightDu;
  }
  void ClickDialog(const Rect& items, int xDu, int yDu) {
    int x, y;
    DialogPoint(items, xDu, yDu, &x, &y);
    Click(x, y);
  }
};

TEST_P(ItemsAfterAMessageBox, MouseReachesTheItemsDialogAgain) {
  const std::string answer = GetParam();
  // A repeating item on Monday 15 March 1993, written by the same calendar headless (108, 175 is
  // the day's cell in the first start's window).
  Headless("desktop", {"dblclick Veltamo 108 175", "wait Items", "control Items 111", "control Items 225",
                       "control Items 106", "type Every fifteenth", "control Items 110", "control Items 1"});
  ASSERT_GT(ReadFile(WorkPath("veltamo.cal")).size(), kFirstRecord);
  StartCalendar();
  int x15, y15;
  CellCentre(2, 1, &x15, &y15);
  MoveTo(x15, y15);
  ASSERT_TRUE(Xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
  ASSERT_TRUE(WaitUntil([&] { return Named("Items").size() == 1; }, kTimeoutMs)) << "no Items dialog";
  std::string itemsId = Named("Items")[0];
  // The dialog stands on its owner: the window manager keeps it above the calendar.
  std::vector<long> owner = Numbers(Property(itemsId, "WM_TRANSIENT_FOR"));
  ASSERT_EQ(owner.size(), 1u) << Property(itemsId, "WM_TRANSIENT_FOR");
  EXPECT_EQ(owner[0], std::stol(mainId_));
  Rect items = XGeometry(itemsId);
  ClickDialog(items, 40, 152);  // the item in the list
  ClickDialog(items, 236, 199);  // Delete
  ASSERT_TRUE(WaitUntil([&] { return Named("Delete Repeating Item").size() == 1; }, kTimeoutMs)) << "no question";
  if (answer == "keys") {
    ASSERT_TRUE(Xdotool({"key", "Escape"}));  // Cancel
  } else {
    // No, the middle of the three buttons, under the text.
    Rect box = XGeometry(Named("Delete Repeating Item")[0]);
    LONG units = GetDialogBaseUnits();
    int edge = GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CXBORDER);
    Click((box.left + box.right) / 2, box.bottom - edge - LOWORD(units) * 3 / 2 - 14 * HIWORD(units) / 16);
  }
  ASSERT_TRUE(WaitUntil([&] { return Named("Delete Repeating Item").empty(); }, kTimeoutMs)) << "the box stayed";

  // The text field takes a click and the typed text; Close ends the dialog.
  ClickDialog(items, 60, 50);
  ASSERT_TRUE(Xdotool({"type", "--delay", "30", "Dentist"}));
  ClickDialog(items, 226, 14);  // Close
  EXPECT_TRUE(WaitUntil([&] { return Named("Items").empty(); }, kTimeoutMs)) << "Close did not reach the dialog";
}

INSTANTIATE_TEST_SUITE_P(Answers, ItemsAfterAMessageBox, ::testing::Values("keys", "mouse"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

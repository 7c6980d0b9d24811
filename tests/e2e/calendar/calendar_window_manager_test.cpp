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
  Rect WorkArea() {
    std::vector<long> a = Numbers(Property("root", "_NET_WORKAREA"));
    if (a.size() < 4) return Rect{};
    return Rect{static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[0] + a[2]),
                static_cast<int>(a[1] + a[3])};
  }
  static bool Same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  void Click(int x, int y) {
    MoveTo(x, y);
    ASSERT_TRUE(Xdotool({"click", "1"}));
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

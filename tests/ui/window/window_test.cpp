// The window manager driven as a user drives it, on the demonstration program: the messages of
// creation and destruction in Windows' order, sizing, double-clicks, capture, re-entrant
// sending, the quit message, painting, GDI objects, and what the screen shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <string>

#include "host/host.h"
#include "png_pixels.h"
#include "testing/driver.h"
#include "window_demo.h"

namespace {

using demo::seen;

// The messages one window got, in order, keeping only those of interest.
std::vector<UINT> MessagesOf(HWND hwnd, std::initializer_list<UINT> keep) {
  // Messages outside keep are dropped, so a test fixes the order of those it names and no others.
  // Repeats are kept.
  std::vector<UINT> out;
  for (const demo::Seen& s : seen)
    if (s.hwnd == hwnd && std::find(keep.begin(), keep.end(), s.msg) != keep.end())
      out.push_back(s.msg);
  return out;
}

int Count(HWND hwnd, UINT msg) {
  return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const demo::Seen& s) {
    return s.hwnd == hwnd && s.msg == msg;
  }));
}

// Searches from the newest record back and gives null when there is none. The pointer goes into
// seen, so it must not be used after seen has grown or been cleared.
const demo::Seen* Last(HWND hwnd, UINT msg) {
  for (auto it = seen.rbegin(); it != seen.rend(); ++it)
    if (it->hwnd == hwnd && it->msg == msg) return &*it;
  return nullptr;
}

class WindowTest : public ::testing::Test {
 protected:
  // Must succeed before a test uses the demo's window handles, which WinMain sets; hence the
  // ASSERT around each call.
  bool Start(int show = SW_SHOWNORMAL) {
    w16test::DriverOptions options;
    options.show = show;
    return driver.Start(WinMain, &demo::kProgram, options);
  }
  // Runs fn at the program's wait, then lets the program handle what fn left (WM_PAINT).
  bool Do(std::function<void()> fn) { return driver.Call(std::move(fn)) && driver.Idle(1); }
  w16test::Driver driver;
};

TEST_F(WindowTest, CreationMessagesComeInWindowsOrder) {
  ASSERT_TRUE(Start());
  std::vector<UINT> main = MessagesOf(demo::mainWindow,
                                      {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
                                       WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS, WM_SIZE, WM_MOVE});
  // The main window is created hidden and shown afterwards: size and move come with the show.
  std::vector<UINT> expected = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
                                WM_SHOWWINDOW,   WM_ACTIVATE, WM_SETFOCUS,   WM_SIZE, WM_MOVE};
  ASSERT_GE(main.size(), expected.size());
  // Only the beginning is compared, since the main window may get more messages of these kinds
  // later. The child's list below must match in full.
  EXPECT_EQ(std::vector<UINT>(main.begin(), main.begin() + expected.size()), expected);
  // A visible child gets its size and position right after WM_CREATE.
  std::vector<UINT> child = MessagesOf(demo::childWindow, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
                                                           WM_SIZE, WM_MOVE, WM_SHOWWINDOW});
  std::vector<UINT> childExpected = {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                     WM_SHOWWINDOW};
  EXPECT_EQ(child, childExpected);
  const demo::Seen* size = Last(demo::childWindow, WM_SIZE);
  ASSERT_NE(size, nullptr);
  // WS_BORDER takes one pixel on each side.
  EXPECT_EQ(LOWORD(size->lParam), demo::kChildRect.right - demo::kChildRect.left - 2);
  // With the child's rectangle this is 120 - 2 = 118 wide and 50 - 2 = 48 high.
  EXPECT_EQ(HIWORD(size->lParam), demo::kChildRect.bottom - demo::kChildRect.top - 2);
  EXPECT_EQ(driver.ActiveWindow(), demo::mainWindow);
  EXPECT_EQ(driver.Focus(), demo::mainWindow);
}

TEST_F(WindowTest, DestructionGoesFromTheWindowToItsChildrenAndEndsWithNcDestroy) {
  ASSERT_TRUE(Start());
  // Copied so that the records can be matched after both windows are gone.
  HWND main = demo::mainWindow, child = demo::childWindow;
  seen.clear();
  // Neither procedure handles WM_CLOSE, so DefWindowProc answers it by destroying the window.
  ASSERT_TRUE(driver.Close(main));
  std::vector<std::pair<HWND, UINT>> order;
  for (const demo::Seen& s : seen)
    if (s.msg == WM_DESTROY || s.msg == WM_NCDESTROY) order.push_back({s.hwnd, s.msg});
  std::vector<std::pair<HWND, UINT>> expected = {
      {main, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {main, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  // WM_DESTROY posted the quit message; GetMessage returned 0 and WinMain its wParam.
  EXPECT_TRUE(driver.Ended());
  EXPECT_EQ(driver.ExitCode(), demo::kQuitCode);
}

TEST_F(WindowTest, DraggingTheBorderStopsAtTheMinimumTrackingSize) {
  ASSERT_TRUE(Start());
  HWND main = demo::mainWindow;
  RECT before = driver.WindowRect(main);
  POINT origin = {0, 0};
  // The driver's mouse calls take client coordinates while WindowRect gives screen ones; the
  // client area's origin on the screen converts between them.
  driver.Call([&] { ClientToScreen(main, &origin); });
  // The bottom-right corner of the sizing border, in client coordinates.
  int cornerX = before.right - 2 - origin.x, cornerY = before.bottom - 2 - origin.y;
  ASSERT_TRUE(driver.Press(main, cornerX, cornerY));
  // This drag leaves the window's top-left corner in place, so client coordinates worked out
  // before it stay valid throughout.
  ASSERT_TRUE(driver.Move(main, cornerX - 100, cornerY - 50));
  RECT midway = driver.WindowRect(main);
  EXPECT_EQ(midway.right - midway.left, before.right - before.left - 100);
  EXPECT_EQ(midway.bottom - midway.top, before.bottom - before.top - 50);
  // Unchecked, this would ask for a width of 504 - 1000, below zero. The window must stop at 300
  // by 200 with its top-left corner unmoved.
  ASSERT_TRUE(driver.Move(main, cornerX - 1000, cornerY - 1000));
  ASSERT_TRUE(driver.Release(main, cornerX - 1000, cornerY - 1000));
  RECT after = driver.WindowRect(main);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.right - after.left, demo::kMinWidth);
  EXPECT_EQ(after.bottom - after.top, demo::kMinHeight);
  // The window was told its new client size.
  RECT client = driver.ClientRect(main);
  const demo::Seen* size = Last(main, WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(LOWORD(size->lParam), client.right);
  EXPECT_EQ(HIWORD(size->lParam), client.bottom);
}

TEST_F(WindowTest, DraggingTheCaptionMovesTheWindow) {
  ASSERT_TRUE(Start());
  HWND main = demo::mainWindow;
  RECT before = driver.WindowRect(main);
  ASSERT_TRUE(driver.Press(main, 200, -10));  // on the caption, above the client area
  // 30 to the right and, from -10 to 30, 40 down: the distances the window must have moved.
  ASSERT_TRUE(driver.Move(main, 230, 30));
  // The window moved with the pointer: the pointer is on the same spot of it again.
  ASSERT_TRUE(driver.Release(main, 200, -10));
  RECT after = driver.WindowRect(main);
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 40);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
}

TEST_F(WindowTest, HitTestingFollowsTheFrame) {
  ASSERT_TRUE(Start());
  RECT r = driver.WindowRect(demo::mainWindow);
  int w = r.right - r.left, h = r.bottom - r.top;
  // Places along the border near a corner count as the corner: {10, 1} lies on the top edge and
  // {2, 20} on the left one, yet both answer HTTOPLEFT. The last case lies outside the window.
  struct Case {
    int x, y;  // relative to the window's top-left
    int hit;
  } cases[] = {
      {w / 2, 1, HTTOP},          {w / 2, h - 1, HTBOTTOM},     {1, h / 2, HTLEFT},
      {w - 2, h / 2, HTRIGHT},    {2, 2, HTTOPLEFT},            {w - 3, h - 3, HTBOTTOMRIGHT},
      {10, 1, HTTOPLEFT},         {2, 20, HTTOPLEFT},           {w - 2, h - 20, HTBOTTOMRIGHT},
      {w / 2, 12, HTCAPTION},     {12, 12, HTSYSMENU},          {w - 12, 12, HTMAXBUTTON},
      {w - 30, 12, HTMINBUTTON},  {w / 2, h / 2, HTCLIENT},     {w + 5, h / 2, HTNOWHERE},
  };
  for (const Case& c : cases) {
    LRESULT hit = 0;
    driver.Call([&] {
      // WM_NCHITTEST carries screen coordinates, so the window's corner is added to each point.
      hit = SendMessage(demo::mainWindow, WM_NCHITTEST, 0, MAKELPARAM(r.left + c.x, r.top + c.y));
    });
    EXPECT_EQ(hit, c.hit) << "at " << c.x << "," << c.y;
  }
}

TEST_F(WindowTest, TheMaximizeBoxMaximizesAndRestores) {
  ASSERT_TRUE(Start());
  HWND main = demo::mainWindow;
  RECT normal = driver.WindowRect(main);
  POINT origin = {0, 0};
  driver.Call([&] { ClientToScreen(main, &origin); });
  // The maximize box is the rightmost box of the caption.
  ASSERT_TRUE(driver.Click(main, normal.right - 12 - origin.x, normal.top + 12 - origin.y));
  EXPECT_TRUE(IsZoomed(main));
  RECT max = driver.WindowRect(main);
  int frame = GetSystemMetrics(SM_CXFRAME);
  // A maximized window is larger than the screen by its sizing frame on every side, which puts the
  // frame out of sight.
  EXPECT_EQ(max.left, -frame);
  EXPECT_EQ(max.top, -frame);
  EXPECT_EQ(max.right, GetSystemMetrics(SM_CXSCREEN) + frame);
  EXPECT_EQ(max.bottom, GetSystemMetrics(SM_CYSCREEN) + frame);
  const demo::Seen* size = Last(main, WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
  // The box now restores; a press that leaves the box before the release does nothing.
  driver.Call([&] { origin = {0, 0}; ClientToScreen(main, &origin); });
  // Worked out again, because maximizing moved both the box and the client area's origin.
  int bx = max.right - 12 - origin.x, by = max.top + 12 - origin.y;
  ASSERT_TRUE(driver.Press(main, bx, by));
  // The pointer leaves the box while the button is down, so the release must not count as a click
  // and the window stays maximized.
  ASSERT_TRUE(driver.Move(main, bx - 200, by + 200));
  ASSERT_TRUE(driver.Release(main, bx - 200, by + 200));
  EXPECT_TRUE(IsZoomed(main));
  ASSERT_TRUE(driver.Click(main, bx, by));
  EXPECT_FALSE(IsZoomed(main));
  RECT back = driver.WindowRect(main);
  EXPECT_EQ(back.left, normal.left);
  EXPECT_EQ(back.right, normal.right);
  EXPECT_EQ(back.bottom, normal.bottom);
}

// Minimized from the maximized state, a window is restored maximized, and restored once more it
// has its rectangle from before the maximize, not the icon's.
TEST_F(WindowTest, MinimizedFromMaximizedRestoresMaximizedThenNormal) {
  ASSERT_TRUE(Start());
  HWND main = demo::mainWindow;
  RECT normal = driver.WindowRect(main);
  driver.Call([&] { ShowWindow(main, SW_SHOWMAXIMIZED); });
  RECT max = driver.WindowRect(main);
  driver.Call([&] { ShowWindow(main, SW_MINIMIZE); });
  EXPECT_TRUE(IsIconic(main));
  driver.Call([&] { ShowWindow(main, SW_RESTORE); });
  // The first restore undoes only the minimizing, so the window must fill the same rectangle as
  // before it.
  EXPECT_TRUE(IsZoomed(main));
  RECT again = driver.WindowRect(main);
  EXPECT_TRUE(EqualRect(&max, &again));
  driver.Call([&] { ShowWindow(main, SW_RESTORE); });
  EXPECT_FALSE(IsZoomed(main));
  RECT back = driver.WindowRect(main);
  EXPECT_TRUE(EqualRect(&back, &normal)) << back.left << "," << back.top << " " << back.right << "," << back.bottom;
}

// The owner of a modal window is disabled: a click on it brings the modal window forward.
TEST_F(WindowTest, AClickOnADisabledOwnerActivatesItsPopup) {
  ASSERT_TRUE(Start());
  HWND popup = nullptr, other = nullptr;
  ASSERT_TRUE(Do([&] {
    // For a WS_POPUP window the parent argument names the owner, so this one belongs to the main
    // window.
    popup = CreateWindow("DemoChildClass", "Popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 600, 100,
                         200, 100, demo::mainWindow, nullptr, W16GetInstance(), nullptr);
    EnableWindow(demo::mainWindow, FALSE);
    SetActiveWindow(demo::mainWindow);  // refused: it is disabled
    // A window without an owner takes the activation. Were the popup still active, the click below
    // would have nothing to change and the test would prove nothing.
    other = CreateWindow("DemoChildClass", "Other", WS_POPUP | WS_CAPTION | WS_VISIBLE, 600, 400,
                         200, 100, nullptr, nullptr, W16GetInstance(), nullptr);
  }));
  ASSERT_TRUE(popup && other);
  EXPECT_EQ(driver.ActiveWindow(), other);
  // Drops the activation messages of the creation, so the counts below belong to the click.
  seen.clear();
  ASSERT_TRUE(driver.Click(demo::mainWindow, 100, 200));
  EXPECT_EQ(Count(demo::mainWindow, WM_LBUTTONDOWN), 0);
  EXPECT_EQ(Count(demo::mainWindow, WM_ACTIVATE), 0);
  EXPECT_EQ(driver.ActiveWindow(), popup);
  EXPECT_EQ(Count(popup, WM_ACTIVATE), 1);
}

TEST_F(WindowTest, DoubleClickOnlyForClassesWithDblClks) {
  ASSERT_TRUE(Start());
  seen.clear();
  ASSERT_TRUE(driver.DoubleClick(demo::mainWindow, 100, 200));
  // The second press arrives as WM_LBUTTONDBLCLK in place of a second WM_LBUTTONDOWN.
  EXPECT_EQ(Count(demo::mainWindow, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Count(demo::mainWindow, WM_LBUTTONDBLCLK), 1);
  ASSERT_TRUE(driver.DoubleClick(demo::childWindow, 10, 10));
  // Without CS_DBLCLKS both presses are plain ones.
  EXPECT_EQ(Count(demo::childWindow, WM_LBUTTONDOWN), 2);
  EXPECT_EQ(Count(demo::childWindow, WM_LBUTTONDBLCLK), 0);
}

TEST_F(WindowTest, DoubleClickNeedsTheTimeAndDistanceOfWindows) {
  ASSERT_TRUE(Start());
  // The cases stand on both sides of each limit: 500 ms still makes a double-click and 501 does
  // not; 2 pixels away still does and 3 does not, in either direction.
  struct Case {
    uint32_t gapMs;
    int dx, dy;
    bool dbl;
  } cases[] = {{100, 0, 0, true},  {500, 0, 0, true},  {501, 0, 0, false},
               {100, 2, 2, true},  {100, 3, 0, false}, {100, 0, -3, false}};
  POINT base = {150, 250};
  driver.Call([&] { ClientToScreen(demo::mainWindow, &base); });
  // Times are made up and handed over with the events, so the result does not depend on how fast
  // the test runs.
  uint32_t t = 100000;
  for (const Case& c : cases) {
    seen.clear();
    driver.Call([&] {
      using namespace w16::host;
      auto press = [&](int x, int y, uint32_t time, EventKind kind) {
        HostEvent e{kind, demo::mainWindow, x, y};
        e.button = 1;
        e.timeMs = time;
        DeliverEvent(e);
      };
      press(base.x, base.y, t, EventKind::ButtonDown);
      press(base.x, base.y, t + 10, EventKind::ButtonUp);
      // The gap counts from press to press: with gapMs 500 the presses are at t and t + 500,
      // whatever the time of the release between them.
      press(base.x + c.dx, base.y + c.dy, t + c.gapMs, EventKind::ButtonDown);
      press(base.x + c.dx, base.y + c.dy, t + c.gapMs + 10, EventKind::ButtonUp);
    });
    driver.Idle(1);
    EXPECT_EQ(Count(demo::mainWindow, WM_LBUTTONDBLCLK), c.dbl ? 1 : 0)
        << "gap " << c.gapMs << " ms, offset " << c.dx << "," << c.dy;
    // Ten seconds between cases keep the last press of one from pairing with the first of the
    // next.
    t += 10000;
  }
}

TEST_F(WindowTest, CaptureDeliversTheReleaseOutsideTheWindow) {
  ASSERT_TRUE(Start());
  HWND child = demo::childWindow;
  seen.clear();
  ASSERT_TRUE(driver.Press(child, 10, 10));
  // The child's procedure took the capture on the press; the release below makes it give the
  // capture up.
  EXPECT_EQ(GetCapture(), child);
  // Far outside the child and its parent: the release still comes to the child.
  ASSERT_TRUE(driver.Release(child, -300, 500));
  const demo::Seen* up = Last(child, WM_LBUTTONUP);
  ASSERT_NE(up, nullptr);
  // LOWORD is unsigned and would read -300 as 65236; the cast to SHORT brings the sign back.
  EXPECT_EQ(static_cast<SHORT>(LOWORD(up->lParam)), -300);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(up->lParam)), 500);
  EXPECT_EQ(Count(demo::mainWindow, WM_LBUTTONUP), 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowTest, SendMessageIsReentrant) {
  ASSERT_TRUE(Start());
  LRESULT result = 0;
  ASSERT_TRUE(driver.Call([&] { result = SendMessage(demo::mainWindow, demo::kRecurse, 5, 0); }));
  EXPECT_EQ(result, 5 + 4 + 3 + 2 + 1);
  // Five sends were under way at once, and the zero below shows that every level also returned.
  EXPECT_EQ(demo::deepestSend, 5);
  EXPECT_EQ(demo::sendDepth, 0);
}

TEST_F(WindowTest, ABroadcastReachesEveryTopLevelWindowOnly) {
  ASSERT_TRUE(Start());
  HWND popup = nullptr;
  const UINT kHello = WM_USER + 7;
  ASSERT_TRUE(driver.Call([&] {
    // Neither visible nor owned, and still a top-level window, so the broadcast must reach it.
    popup = CreateWindow("DemoChildClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         W16GetInstance(), nullptr);
    // Cleared after the popup's creation and inside the same call, just ahead of the broadcast.
    seen.clear();
    SendMessage(HWND_BROADCAST, kHello, 1, 2);
  }));
  EXPECT_EQ(Count(demo::mainWindow, kHello), 1);
  EXPECT_EQ(Count(popup, kHello), 1);
  EXPECT_EQ(Count(demo::childWindow, kHello), 0);
  // A posted message is handled only when the program's loop runs, hence Do rather than Call. The
  // counts are not cleared in between, so they rise from 1 to 2.
  ASSERT_TRUE(Do([&] { PostMessage(HWND_BROADCAST, kHello, 3, 4); }));
  EXPECT_EQ(Count(demo::mainWindow, kHello), 2);
  EXPECT_EQ(Count(popup, kHello), 2);
}

TEST_F(WindowTest, InvalidateRectBringsWmPaintAndValidateRectTakesItBack) {
  ASSERT_TRUE(Start());
  int painted = demo::paintCount;
  ASSERT_TRUE(Do([] { InvalidateRect(demo::mainWindow, nullptr, TRUE); }));
  EXPECT_EQ(demo::paintCount, painted + 1);
  // Both calls run in one step, so the program has no chance to paint between them.
  ASSERT_TRUE(Do([] {
    InvalidateRect(demo::mainWindow, nullptr, TRUE);
    ValidateRect(demo::mainWindow, nullptr);
  }));
  EXPECT_EQ(demo::paintCount, painted + 1);
  // Nothing to paint: no WM_PAINT comes by itself.
  ASSERT_TRUE(driver.Idle(100));
  EXPECT_EQ(demo::paintCount, painted + 1);
}

// A child that painted itself early is painted again after its parent painted over it.
TEST_F(WindowTest, ChildrenArePaintedAfterTheirParent) {
  ASSERT_TRUE(Start());
  seen.clear();
  ASSERT_TRUE(Do([] {
    InvalidateRect(demo::mainWindow, nullptr, TRUE);
    // Makes the child paint at once, ahead of its parent, whose own painting is still waiting.
    UpdateWindow(demo::childWindow);
  }));
  std::vector<HWND> painted;
  for (const demo::Seen& s : seen)
    if (s.msg == WM_PAINT) painted.push_back(s.hwnd);
  // How many paints came earlier is left open; the last two must be the parent and then the child.
  ASSERT_GE(painted.size(), 2u);
  EXPECT_EQ(painted.back(), demo::childWindow);
  EXPECT_EQ(painted[painted.size() - 2], demo::mainWindow);
}

TEST_F(WindowTest, PaintingDeletesEveryGdiObjectItMade) {
  ASSERT_TRUE(Start());
  // Taken once the program is up, so objects it keeps while it runs are in both counts.
  int before = w16test::LiveGdiObjects();
  int painted = demo::paintCount;
  ASSERT_TRUE(Do([] {
    // A null window invalidates every window.
    InvalidateRect(nullptr, nullptr, TRUE);  // frames, client areas and the child
  }));
  // Without a paint in between, equal counts would prove nothing.
  EXPECT_GT(demo::paintCount, painted);
  EXPECT_EQ(w16test::LiveGdiObjects(), before);
}

TEST_F(WindowTest, ShowMinNoActiveMinimizesWithoutActivatingAndRestoreBringsItBack) {
  ASSERT_TRUE(Start(SW_SHOWMINNOACTIVE));
  HWND main = demo::mainWindow;
  EXPECT_TRUE(IsIconic(main));
  // Read before the restore below, which does activate the window.
  EXPECT_NE(driver.ActiveWindow(), main);
  EXPECT_EQ(Count(main, WM_ACTIVATE), 0);
  RECT icon = driver.WindowRect(main);
  EXPECT_EQ(icon.right - icon.left, GetSystemMetrics(SM_CXICON));
  EXPECT_GT(icon.top, GetSystemMetrics(SM_CYSCREEN) / 2);  // at the bottom of the screen
  ASSERT_TRUE(Do([&] {
    ShowWindow(main, SW_RESTORE);
    BringWindowToTop(main);
  }));
  EXPECT_FALSE(IsIconic(main));
  RECT restored = driver.WindowRect(main);
  // 504 by 403 is the size WinMain gave CreateWindow: starting as an icon must not lose it.
  EXPECT_EQ(restored.right - restored.left, 504);
  EXPECT_EQ(restored.bottom - restored.top, 403);
  EXPECT_EQ(driver.ActiveWindow(), main);
}

TEST_F(WindowTest, DisabledWindowGetsNoInput) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Do([] { EnableWindow(demo::childWindow, FALSE); }));
  // Cleared while the child is disabled, so the zero below speaks of this click alone.
  seen.clear();
  ASSERT_TRUE(driver.Click(demo::childWindow, 10, 10));
  EXPECT_EQ(Count(demo::childWindow, WM_LBUTTONDOWN), 0);
  ASSERT_TRUE(Do([] { EnableWindow(demo::childWindow, TRUE); }));
  // The same click works once the child is enabled, so it was the disabling that held back the
  // first one.
  ASSERT_TRUE(driver.Click(demo::childWindow, 10, 10));
  EXPECT_EQ(Count(demo::childWindow, WM_LBUTTONDOWN), 1);
}

TEST_F(WindowTest, KeysReachTheFocusWindowWithTheirCharacters) {
  ASSERT_TRUE(Start());
  seen.clear();
  ASSERT_TRUE(driver.Type("aB\n"));
  // A function key gives WM_KEYDOWN but no character, so it must add nothing to the string
  // collected below.
  ASSERT_TRUE(driver.Keys("F3"));
  std::string chars;
  for (const demo::Seen& s : seen)
    if (s.hwnd == demo::mainWindow && s.msg == WM_CHAR) chars += static_cast<char>(s.wParam);
  // The newline was typed as the Enter key, whose character is a carriage return.
  EXPECT_EQ(chars, "aB\r");
  const demo::Seen* f3 = Last(demo::mainWindow, WM_KEYDOWN);
  ASSERT_NE(f3, nullptr);
  EXPECT_EQ(f3->wParam, static_cast<WPARAM>(VK_F3));
  // Closes the window through the keyboard, which ends the program by way of WM_DESTROY.
  ASSERT_TRUE(driver.Keys("ALT+F4"));
  EXPECT_TRUE(driver.Ended());
}

TEST_F(WindowTest, WindowsAreFoundByClassAndTitleAndHandlesAreNotReused) {
  ASSERT_TRUE(Start());
  HWND found = nullptr, first = nullptr, second = nullptr;
  ASSERT_TRUE(driver.Call([&] {
    // Written in lower case on purpose: class names are matched without regard to case.
    found = FindWindow("demomainclass", "Window Demo");
    first = CreateWindow("DemoChildClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         W16GetInstance(), nullptr);
    DestroyWindow(first);
    // Created right after the first was destroyed, when a handle would most easily be given out
    // again. An old handle must not come to mean a new window.
    second = CreateWindow("DemoChildClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                          W16GetInstance(), nullptr);
  }));
  EXPECT_EQ(found, demo::mainWindow);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_TRUE(IsWindow(second));
  EXPECT_NE(first, second);
}

// Where the drawing log says the title text stands, the screenshot has its colour; around it,
// the white background.
TEST_F(WindowTest, DrawLogAndScreenshotAgreeOnWhereTextStands) {
  ASSERT_TRUE(Start());
  // Leaves only the repaint below in the log, so the title found there is from that paint.
  driver.ClearDrawLog();
  ASSERT_TRUE(Do([] { InvalidateRect(demo::mainWindow, nullptr, TRUE); }));
  std::string log = driver.DrawLog();
  std::string needle = std::string("\"text\":\"") + demo::kTitleText + "\"";
  size_t at = log.find(needle);
  ASSERT_NE(at, std::string::npos) << log.substr(0, 2000);
  // Cuts out the whole log line around the match. On the first line rfind finds nothing and
  // returns npos, and npos + 1 wraps to 0, the start of the log.
  size_t begin = log.rfind('\n', at) + 1, end = log.find('\n', at);
  std::string line = log.substr(begin, end - begin);
  auto field = [&](const char* name) {
    size_t p = line.find(std::string("\"") + name + "\":");
    // The 3 covers two quotes and the colon: for x the number starts four characters after the
    // match. atoi stops at the first character that is no digit; a missing field gives -1.
    return p == std::string::npos ? -1 : std::atoi(line.c_str() + p + std::strlen(name) + 3);
  };
  EXPECT_EQ(field("x"), demo::kTitleX);
  EXPECT_EQ(field("y"), demo::kTitleY);
  EXPECT_NE(line.find("\"face\":\"Arial\""), std::string::npos) << line;

  // The process id keeps test processes running at the same time from writing each other's
  // picture.
  std::string png = std::filesystem::temp_directory_path() / ("window_test_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(driver.Screenshot(demo::mainWindow, png));
  PngPixels shot;
  ASSERT_TRUE(ReadPng(png, &shot));
  std::filesystem::remove(png);
  POINT origin = {0, 0};
  RECT window = driver.WindowRect(demo::mainWindow);
  driver.Call([&] { ClientToScreen(demo::mainWindow, &origin); });
  // The screenshot begins at the window's outer corner, so client positions are shifted by the
  // frame and caption.
  int ox = origin.x - window.left, oy = origin.y - window.top;
  // The text's cell: 18 pixels high (the font's height); its ink is dark red.
  int red = 0, white = 0;
  for (int y = demo::kTitleY; y < demo::kTitleY + 18; ++y)
    for (int x = demo::kTitleX; x < demo::kTitleX + 60; ++x) {
      uint32_t p = shot.At(ox + x, oy + y);
      // The title's colour 0x800000 passes both tests; white fails the second, black and the
      // grid's dark blue fail the first.
      if ((p >> 16) > 0x40 && (p & 0xFFFF) < 0x4040) ++red;
    }
  for (int y = 0; y < demo::kTitleY; ++y)
    for (int x = 0; x < demo::kTitleX + 60; ++x)
      if (shot.At(ox + x, oy + y) == 0xFFFFFF) ++white;
  // Only a lower bound, as the exact number of inked pixels depends on how the font is drawn. The
  // strip above the title must be white throughout: 6 * 70 = 420 pixels.
  EXPECT_GT(red, 30);
  EXPECT_EQ(white, demo::kTitleY * (demo::kTitleX + 60));
}

// The glyphs of the caption's boxes grow with the screen as the boxes do: the maximize box's
// arrow is 4 rows (1, 3, 5, 7 pixels) on a VGA screen, twice as many at 192 dpi; the system
// menu box's bar 13 by 3 pixels, twice as long and high.
class FrameAtResolution : public ::testing::TestWithParam<int> {};

TEST_P(FrameAtResolution, BoxGlyphsGrowWithTheScreen) {
  w16test::Driver driver;
  w16test::DriverOptions options;
  options.dpi = GetParam();
  options.screen = "2048x1536";
  ASSERT_TRUE(driver.Start(WinMain, &demo::kProgram, options));
  HWND main = driver.FindByCaption("Window Demo");
  ASSERT_TRUE(main);
  int frame = 0, box = 0;
  driver.Call([&] {
    frame = GetSystemMetrics(SM_CXFRAME);
    box = GetSystemMetrics(SM_CYSIZE);
  });
  std::string png = std::filesystem::temp_directory_path() / ("frame_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(driver.Screenshot(main, png));
  PngPixels shot;
  ASSERT_TRUE(ReadPng(png, &shot));
  std::filesystem::remove(png);
  auto count = [&](int left, int top, int right, int bottom, uint32_t colour) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += shot.At(x, y) == colour;
    return n;
  };
  int k = GetParam() / 96;
  // Inside the boxes, less their bevels and outlines.
  int right = shot.width - frame;
  EXPECT_EQ(count(right - box + 3, frame + 3, right - 3, frame + box - 3, 0x000000u), 16 * k * k);
  EXPECT_EQ(count(frame, frame, frame + box, frame + box, 0xFFFFFFu), 13 * 3 * k * k);
}

INSTANTIATE_TEST_SUITE_P(Dpi, FrameAtResolution, ::testing::Values(96, 192));

// The demonstration run from outside with W16_SNAPSHOT: a PNG of the screen with the window in
// its Windows 3.1 frame (dark blue active caption, black frame lines, grey border and boxes).
TEST(WindowSnapshot, ShowsTheWindows31Frame) {
  std::string dir = std::filesystem::temp_directory_path() / ("window_snap_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string png = dir + "/screen.png";
  // The variables are set for this one command only, so the test's own environment stays as it is.
  // Root and session lie in the temporary folder and are removed with it.
  std::string command = "W16_BACKEND=headless W16_ROOT='" + dir + "/root' W16_SESSION='" + dir +
                        "/session' W16_SNAPSHOT='" + png + "' '" WINDOW_DEMO "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  PngPixels shot;
  ASSERT_TRUE(ReadPng(png, &shot));
  // The pixels are in memory by now, so the folder can go before the checks, and a failing one
  // leaves nothing behind.
  std::filesystem::remove_all(dir);
  // The first default window stands at (24, 24), 504 x 403.
  int left = 24, top = 24, width = 504;
  EXPECT_EQ(shot.At(left, top + 100), 0x000000u);  // the frame's outer line
  EXPECT_EQ(shot.At(left + 1, top + 100), 0xC0C0C0u);  // the sizing border
  EXPECT_EQ(shot.At(left + 3, top + 100), 0x000000u);  // its inner line
  EXPECT_EQ(shot.At(left + 60, top + 6), 0x000080u);  // the active caption
  EXPECT_EQ(shot.At(left + width - 12, top + 5), 0xC0C0C0u);  // the maximize box
  EXPECT_EQ(shot.At(left + 6, top + 6), 0xC0C0C0u);  // the system menu box
}

}  // namespace

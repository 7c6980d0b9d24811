// A window's own scroll bars: the room they take from the client area, with and without a
// frame, on an ordinary window and on an edit control; their hit codes; and the numbers of the
// scroll bar functions, with a range of min == max taking the bar away.
#include <gtest/gtest.h>

#include <w16/w16.h>

namespace {

LRESULT CALLBACK Plain(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class WindowScrollBars : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = "BarsTest";
    RegisterClass(&wc);
    parent = CreateWindow("BarsTest", "Bars", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
  }
  void TearDown() override { DestroyWindow(parent); }

  HWND Child(const char* cls, DWORD style) {
    return CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 100, parent, nullptr, nullptr, nullptr);
  }
  int Hit(HWND hwnd, int x, int y) {  // x, y in the window's coordinates
    RECT r;
    GetWindowRect(hwnd, &r);
    return static_cast<int>(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(r.left + x, r.top + y)));
  }
  HWND parent = nullptr;
};

TEST_F(WindowScrollBars, TakeTheirRoomFromTheClientAreaOnTheFramesLines) {
  int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  struct Case {
    const char* cls;
    DWORD style;
    int width, height;  // of the client area
  } cases[] = {
      {"BarsTest", WS_VSCROLL, 200 - cx, 100},
      {"BarsTest", WS_VSCROLL | WS_HSCROLL, 200 - cx, 100 - cy},
      // Within a border the bars' outer lines lie on it.
      {"BarsTest", WS_BORDER | WS_VSCROLL, 198 - cx + 1, 98},
      {"BarsTest", WS_BORDER | WS_HSCROLL, 198, 98 - cy + 1},
      {"Edit", WS_BORDER | WS_VSCROLL | WS_HSCROLL, 198 - cx + 1, 98 - cy + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cls << " style " << std::hex << c.style);
    HWND hwnd = Child(c.cls, c.style);
    ASSERT_NE(hwnd, nullptr);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, c.width);
    EXPECT_EQ(client.bottom, c.height);
    if (c.style & WS_VSCROLL) {
      EXPECT_EQ(Hit(hwnd, 199 - cx / 2, 50), HTVSCROLL);
    }
    if (c.style & WS_HSCROLL) {
      EXPECT_EQ(Hit(hwnd, 50, 99 - cy / 2), HTHSCROLL);
    }
    EXPECT_EQ(Hit(hwnd, 20, 20), HTCLIENT);
    DestroyWindow(hwnd);
  }
}

TEST_F(WindowScrollBars, NumbersAreKeptPerBarAndAnEmptyRangeHidesIt) {
  HWND hwnd = Child("BarsTest", WS_VSCROLL | WS_HSCROLL);
  int min = -1, max = -1;
  GetScrollRange(hwnd, SB_VERT, &min, &max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 100) << "a new window's bars";
  SetScrollRange(hwnd, SB_HORZ, 10, 20, FALSE);
  EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 10) << "held within the new range";
  EXPECT_EQ(SetScrollPos(hwnd, SB_HORZ, 99, FALSE), 10) << "the previous position";
  EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 20);
  EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 0) << "the other bar's own";
  EXPECT_EQ(SetScrollPos(hwnd, 7, 5, FALSE), 0) << "no such bar";
  EXPECT_EQ(GetScrollPos(nullptr, SB_VERT), 0);

  RECT before, after;
  GetClientRect(hwnd, &before);
  SetScrollRange(hwnd, SB_VERT, 5, 5, TRUE);
  GetClientRect(hwnd, &after);
  EXPECT_FALSE(GetWindowLong(hwnd, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(after.right, 200);
  EXPECT_EQ(after.bottom, before.bottom);
  EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 5);

  ShowScrollBar(hwnd, SB_BOTH, FALSE);
  GetClientRect(hwnd, &after);
  EXPECT_EQ(after.bottom, 100);
  EXPECT_FALSE(GetWindowLong(hwnd, GWL_STYLE) & WS_HSCROLL);
  ShowScrollBar(hwnd, SB_VERT, TRUE);
  GetClientRect(hwnd, &after);
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(Hit(hwnd, 199 - GetSystemMetrics(SM_CXVSCROLL) / 2, 50), HTVSCROLL);
  DestroyWindow(hwnd);
}

}  // namespace

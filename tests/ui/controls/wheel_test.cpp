// The mouse wheel: it scrolls what is under the pointer, three lines a notch — the help viewer's
// text, a list box, any window with a scroll bar (as WM_VSCROLL line steps) — and reaches the
// parent of a child that has no scroll bar; a window behind a modal dialog is not scrolled.
#include "demo_program.h"

#include <fstream>

namespace demo {
namespace {

using WheelTest = DemoTest;

std::vector<std::string> scrolls;  // the WM_VSCROLL codes a "Scrolled" window received

LRESULT CALLBACK ScrolledProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_VSCROLL) scrolls.push_back(std::to_string(wParam));
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND MakeWindow(HWND parent, DWORD style, int x, int y, int w, int h) {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = ScrolledProc;
    wc.hInstance = W16GetInstance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Scrolled";
    registered = RegisterClass(&wc) != 0;
  }
  HWND hwnd = CreateWindow("Scrolled", "Scrolled", style, x, y, w, h, parent, nullptr, W16GetInstance(), nullptr);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  return hwnd;
}

TEST_F(WheelTest, AWindowWithAScrollBarGetsThreeLinesANotchAndAChildPassesItUp) {
  scrolls.clear();
  HWND top = nullptr, inner = nullptr, plain = nullptr;
  driver.Call([&] {
    top = MakeWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VSCROLL, 100, 100, 300, 200);
    inner = MakeWindow(top, WS_CHILD | WS_VISIBLE, 10, 10, 60, 40);
    plain = MakeWindow(nullptr, WS_OVERLAPPEDWINDOW, 500, 100, 200, 150);
  });
  ASSERT_TRUE(top && inner && plain);
  const std::string up = std::to_string(SB_LINEUP), down = std::to_string(SB_LINEDOWN),
                    end = std::to_string(SB_ENDSCROLL);

  ASSERT_TRUE(driver.Wheel(top, 150, 120, -1));
  EXPECT_EQ(scrolls, (std::vector<std::string>{down, down, down, end}));
  scrolls.clear();
  ASSERT_TRUE(driver.Wheel(inner, 5, 5, 2));  // over the child: its parent scrolls
  EXPECT_EQ(scrolls, (std::vector<std::string>{up, up, up, end, up, up, up, end}));
  scrolls.clear();
  ASSERT_TRUE(driver.Wheel(plain, 50, 50, -3));  // no scroll bar: nothing happens
  EXPECT_TRUE(scrolls.empty());
}

TEST_F(WheelTest, AListBoxScrollsUnderThePointerButNotBehindAModalBox) {
  HWND dialog = OpenDialog();
  ASSERT_TRUE(dialog);
  HWND list = driver.Control(dialog, kList);
  driver.Call([&] {
    for (int i = 0; i < 20; ++i) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("More"));
  });
  auto top = [&] {
    LRESULT index = -1;
    driver.Call([&] { index = SendMessage(list, LB_GETTOPINDEX, 0, 0); });
    return index;
  };
  RECT client = driver.ClientRect(list);
  ASSERT_TRUE(driver.Wheel(list, 10, client.bottom / 2, -2));
  EXPECT_EQ(top(), 6);
  ASSERT_TRUE(driver.Wheel(list, 10, client.bottom / 2, 1));
  EXPECT_EQ(top(), 3);
  ASSERT_TRUE(driver.Wheel(list, 10, client.bottom / 2, 5));  // stops at the first line
  EXPECT_EQ(top(), 0);
  EXPECT_EQ(driver.ListSelection(list), -1) << "the wheel scrolls; it selects nothing";

  // A message box over the dialog: the wheel over the list does nothing.
  driver.Call([&] { PostMessage(dialog, WM_COMMAND, kNested, 0); });
  ASSERT_TRUE(driver.WaitForWindow("Nested"));
  ASSERT_TRUE(driver.Wheel(list, 10, client.bottom / 2, -2));
  EXPECT_EQ(top(), 0);
  ASSERT_TRUE(driver.Keys("ESC"));
}

TEST_F(WheelTest, TheHelpViewersTextScrollsFromItsTextAndItsScrollBar) {
  {
    std::ofstream out(driver.WorkDirectory() + "/DEMO.HLP");
    out << "#title Demo Help\n#topic Contents\n";
    for (int i = 0; i < 200; ++i) out << "Paragraph " << i << " of a long topic.\n\n";
  }
  driver.Call([&] { WinHelp(main, "demo.hlp", HELP_INDEX, 0); });
  HWND viewer = driver.FindByCaption("Demo Help");
  ASSERT_TRUE(viewer);
  HWND bar = nullptr;
  driver.Call([&] {
    for (HWND child = GetWindow(viewer, GW_CHILD); child && !bar; child = GetWindow(child, GW_HWNDNEXT)) {
      char name[32];
      GetClassName(child, name, sizeof name);
      if (lstrcmpi(name, "ScrollBar") == 0) bar = child;
    }
  });
  ASSERT_TRUE(bar);
  auto position = [&] {
    int pos = -1;
    driver.Call([&] { pos = GetScrollPos(bar, SB_CTL); });
    return pos;
  };
  RECT client = driver.ClientRect(viewer);
  ASSERT_TRUE(driver.Wheel(viewer, client.right / 2, client.bottom / 2, -1));
  int notch = position();
  EXPECT_GT(notch, 0);
  ASSERT_TRUE(driver.Wheel(viewer, client.right / 2, client.bottom / 2, -2));
  EXPECT_EQ(position(), 3 * notch);
  RECT barRect = driver.ClientRect(bar);
  ASSERT_TRUE(driver.Wheel(bar, barRect.right / 2, barRect.bottom / 2, 1));
  EXPECT_EQ(position(), 2 * notch);
  ASSERT_TRUE(driver.Wheel(viewer, client.right / 2, client.bottom / 2, 10));
  EXPECT_EQ(position(), 0);
}

}  // namespace
}  // namespace demo

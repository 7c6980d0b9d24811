// SCROLL, a program of Windows 3.1's C: its window's own scroll bar and the arrow keys scroll its
// lines with ScrollWindow, and the class brush it put through a WORD is the one that erases.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../window/png_pixels.h"
#include "testing/driver.h"
#include "text_calls.h"

// The sample's own window procedure, a C function.
extern "C" LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);

namespace {

WNDPROC original;
int keysSeen;
std::vector<std::pair<int, LPARAM>> scrolls;  // WM_VSCROLL's code and lParam, as the sample got them

LRESULT CALLBACK CountKeys(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYDOWN) ++keysSeen;
  if (msg == WM_VSCROLL) scrolls.emplace_back(static_cast<int>(wParam), lParam);
  return CallWindowProc(original, hwnd, msg, wParam, lParam);
}

int Count(int code) {
  int n = 0;
  for (auto& [c, l] : scrolls) n += c == code;
  return n;
}

const W16Program kScroll = {"SCROLL", nullptr, 0, nullptr};
const char kCaption[] = "Scrolling Lines";

TEST(ScrollSample, ArrowKeysScrollTheLinesAndTheKeptBrushErases) {
  w16test::Driver driver;
  ASSERT_TRUE(driver.Start(WinMain, &kScroll));
  HWND hwnd = driver.FindByCaption(kCaption);
  ASSERT_NE(hwnd, nullptr);
  std::optional<TextCall> first = LastText(TextCalls(driver.DrawLog()), kCaption, "Line 1");
  ASSERT_TRUE(first);
  int lineHeight = first->y;
  ASSERT_GT(lineHeight, 0);

  driver.ClearDrawLog();
  ASSERT_TRUE(driver.Keys("DOWN DOWN DOWN"));
  std::string log = driver.DrawLog();
  std::vector<TextCall> calls = TextCalls(log);
  std::optional<TextCall> top = LastText(calls, kCaption, "Line 3");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->y, 0);
  std::optional<TextCall> gone = LastText(calls, kCaption, "Line 0");
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->y, -3 * lineHeight);
  EXPECT_NE(log.find("\"brush\":\"#c0c0c0\""), std::string::npos) << "erased with the light grey brush";

  WORD kept = 0, stock = 0;
  driver.Call([&] {
    kept = GetClassWord(hwnd, GCW_HBRBACKGROUND);
    stock = static_cast<WORD>(HandleValue(GetStockObject(LTGRAY_BRUSH)));
  });
  EXPECT_EQ(kept, stock);

  driver.ClearDrawLog();
  ASSERT_TRUE(driver.Keys("UP"));
  top = LastText(TextCalls(driver.DrawLog()), kCaption, "Line 2");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->y, 0);
}

TEST(ScrollSample, SubclassedThroughSetWindowLongTheWindowStillScrolls) {
  w16test::Driver driver;
  ASSERT_TRUE(driver.Start(WinMain, &kScroll));
  HWND hwnd = driver.FindByCaption(kCaption);
  ASSERT_NE(hwnd, nullptr);
  LONG before = 0, after = 0;
  driver.Call([&] {
    before = GetWindowLong(hwnd, GWL_WNDPROC);
    original = reinterpret_cast<WNDPROC>(SetWindowLong(hwnd, GWL_WNDPROC, reinterpret_cast<LONG>(CountKeys)));
    after = GetWindowLong(hwnd, GWL_WNDPROC);
  });
  EXPECT_EQ(before, reinterpret_cast<LONG>(WndProc)) << "the whole pointer";
  EXPECT_EQ(original, WndProc);
  EXPECT_EQ(after, reinterpret_cast<LONG>(CountKeys));

  driver.ClearDrawLog();
  ASSERT_TRUE(driver.Keys("DOWN"));
  EXPECT_EQ(keysSeen, 1);
  std::optional<TextCall> top = LastText(TextCalls(driver.DrawLog()), kCaption, "Line 1");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->y, 0);
}

// The window's own bar: where it lies, what its parts send, and a range of 0..0 taking it away.
TEST(ScrollSample, TheWindowsScrollBarScrollsByLinePageAndThumb) {
  w16test::Driver driver;
  ASSERT_TRUE(driver.Start(WinMain, &kScroll));
  HWND hwnd = driver.FindByCaption(kCaption);
  ASSERT_NE(hwnd, nullptr);
  RECT client{}, window{};
  int cx = 0, frame = 0, hitBar = 0, hitLeft = 0;
  POINT origin{};
  driver.Call([&] {
    original = reinterpret_cast<WNDPROC>(SetWindowLong(hwnd, GWL_WNDPROC, reinterpret_cast<LONG>(CountKeys)));
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &window);
    cx = GetSystemMetrics(SM_CXVSCROLL);
    frame = GetSystemMetrics(SM_CXFRAME);
    ClientToScreen(hwnd, &origin);
    hitBar = static_cast<int>(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(origin.x + client.right + 2, origin.y + 40)));
    hitLeft = static_cast<int>(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(origin.x + client.right - 1, origin.y + 40)));
  });
  // The bar's outer line lies on the frame's inner black line.
  EXPECT_EQ(client.right, (window.right - window.left) - 2 * frame - (cx - 1));
  EXPECT_EQ(hitBar, HTVSCROLL);
  EXPECT_EQ(hitLeft, HTCLIENT);
  int barX = client.right + cx / 2;

  // Drawn as the scroll bar control: black lines around, the grey track, the thumb under the
  // up arrow at position 0.
  std::string png = ::testing::TempDir() + "scroll_bar.png";
  ASSERT_TRUE(driver.Screenshot(hwnd, png));
  PngPixels shot;
  ASSERT_TRUE(ReadPng(png, &shot));
  int left = origin.x - window.left + client.right, above = origin.y - window.top;
  EXPECT_EQ(shot.At(left, above + 3 * cx), 0x000000u) << "the bar's left line";
  EXPECT_EQ(shot.At(left + cx / 2, above + 3 * cx), 0xC0C0C0u) << "the track";
  EXPECT_EQ(shot.At(left + cx / 2, above + 2 * cx - 2), 0x000000u) << "the thumb's lower line";
  EXPECT_EQ(shot.At(left + cx / 2, client.bottom + above), 0x000000u) << "its lower line, on the frame's";
  EXPECT_EQ(shot.At(left + cx / 2, client.bottom + above - 1), 0x808080u) << "the down arrow's shadow";

  // The down arrow: one line, then the end of the scroll; the bar's handle is 0.
  ASSERT_TRUE(driver.Click(hwnd, barX, client.bottom - cx / 2));
  ASSERT_EQ(scrolls.size(), 2u);
  EXPECT_EQ(scrolls[0], std::make_pair(SB_LINEDOWN, LPARAM{0}));
  EXPECT_EQ(scrolls[1].first, SB_ENDSCROLL);
  std::optional<TextCall> top = LastText(TextCalls(driver.DrawLog()), kCaption, "Line 1");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->y, 0);

  // Below the thumb: a page, as many lines as the client area holds.
  scrolls.clear();
  ASSERT_TRUE(driver.Click(hwnd, barX, client.bottom - 2 * cx));
  EXPECT_EQ(Count(SB_PAGEDOWN), 1);
  int pos = 0;
  driver.Call([&] { pos = GetScrollPos(hwnd, SB_VERT); });
  EXPECT_GT(pos, 1);

  // A held arrow repeats until it is let go.
  scrolls.clear();
  ASSERT_TRUE(driver.Press(hwnd, barX, cx / 2));
  ASSERT_TRUE(driver.Idle(700));
  ASSERT_TRUE(driver.Release(hwnd, barX, cx / 2));
  EXPECT_GE(Count(SB_LINEUP), 3);
  EXPECT_EQ(scrolls.back().first, SB_ENDSCROLL);

  // The thumb dragged to the bottom: tracked positions in LOWORD, then the last one.
  driver.Call([&] { SetScrollPos(hwnd, SB_VERT, 0, TRUE); });
  scrolls.clear();
  ASSERT_TRUE(driver.Press(hwnd, barX, cx + cx / 2));
  ASSERT_TRUE(driver.Move(hwnd, barX, client.bottom / 2));
  ASSERT_TRUE(driver.Move(hwnd, barX, client.bottom + 50));
  ASSERT_TRUE(driver.Release(hwnd, barX, client.bottom + 50));
  ASSERT_GE(Count(SB_THUMBTRACK), 2);
  ASSERT_EQ(Count(SB_THUMBPOSITION), 1);
  EXPECT_EQ(scrolls[scrolls.size() - 2], std::make_pair(SB_THUMBPOSITION, MAKELPARAM(39, 0)));
  EXPECT_EQ(scrolls.front().first, SB_THUMBTRACK);
  EXPECT_NEAR(LOWORD(scrolls.front().second), 19, 2) << "half way down, half the range";
  driver.Call([&] { pos = GetScrollPos(hwnd, SB_VERT); });
  EXPECT_EQ(pos, 39) << "the sample set the tracked position";

  // No range, no bar: the client area takes its place, and the range brings it back.
  RECT wider{}, again{};
  DWORD style = 0;
  driver.Call([&] {
    SetScrollRange(hwnd, SB_VERT, 0, 0, TRUE);
    GetClientRect(hwnd, &wider);
    style = GetWindowLong(hwnd, GWL_STYLE);
    hitBar = static_cast<int>(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(origin.x + client.right + 2, origin.y + 40)));
  });
  EXPECT_EQ(wider.right, client.right + cx - 1);
  EXPECT_FALSE(style & WS_VSCROLL);
  EXPECT_EQ(hitBar, HTCLIENT);
  int min = -1, max = -1;
  driver.Call([&] {
    SetScrollRange(hwnd, SB_VERT, 0, 39, TRUE);
    GetClientRect(hwnd, &again);
    GetScrollRange(hwnd, SB_VERT, &min, &max);
    pos = GetScrollPos(hwnd, SB_VERT);
  });
  EXPECT_EQ(again.right, client.right);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 39);
  EXPECT_EQ(pos, 0) << "the position was held within 0..0";
}

}  // namespace

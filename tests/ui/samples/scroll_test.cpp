// SCROLL, a program of Windows 3.1's C: the arrow keys scroll its lines with ScrollWindow, and
// the class brush it put through a WORD is the one that erases.
#include <gtest/gtest.h>

#include "testing/driver.h"
#include "text_calls.h"

// The sample's own window procedure, a C function.
extern "C" LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);

namespace {

WNDPROC original;
int keysSeen;

LRESULT CALLBACK CountKeys(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYDOWN) ++keysSeen;
  return CallWindowProc(original, hwnd, msg, wParam, lParam);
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

}  // namespace

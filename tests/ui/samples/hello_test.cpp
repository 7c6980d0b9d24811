// HELLO, a program of Windows 3.0's C: its window procedure takes WORD and LONG parameters and
// reads its text through the CREATESTRUCT pointer in lParam; DrawText centres the text.
#include <gtest/gtest.h>

#include "testing/driver.h"
#include "text_calls.h"

namespace {

const W16Program kHello = {"HELLO", nullptr, 0, nullptr};
const char kCaption[] = "The Hello Program";

// Where a single line centred both ways in the client area starts, measured here.
POINT CentredAt(w16test::Driver& driver, HWND hwnd, const char* text) {
  POINT at{};
  driver.Call([&] {
    RECT r;
    GetClientRect(hwnd, &r);
    HDC dc = GetDC(hwnd);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int width = LOWORD(GetTextExtent(dc, text, lstrlen(text)));
    at = {(r.right - width) / 2, (r.bottom - tm.tmHeight) / 2};
    ReleaseDC(hwnd, dc);
  });
  return at;
}

TEST(HelloSample, DrawsTheCreationTextCentredAndAnswersAClick) {
  w16test::Driver driver;
  ASSERT_TRUE(driver.Start(WinMain, &kHello));
  HWND hwnd = driver.FindByCaption(kCaption);
  ASSERT_NE(hwnd, nullptr);

  std::optional<TextCall> hello = LastText(TextCalls(driver.DrawLog()), kCaption, "Hello, Windows!");
  ASSERT_TRUE(hello) << "the text that came through lpCreateParams";
  POINT want = CentredAt(driver, hwnd, "Hello, Windows!");
  EXPECT_EQ(hello->x, want.x);
  EXPECT_EQ(hello->y, want.y);

  driver.ClearDrawLog();
  ASSERT_TRUE(driver.Click(hwnd, 10, 10));
  std::optional<TextCall> clicked = LastText(TextCalls(driver.DrawLog()), kCaption, "Clicked");
  ASSERT_TRUE(clicked);
  EXPECT_EQ(clicked->x, CentredAt(driver, hwnd, "Clicked").x);

  ASSERT_TRUE(driver.Close(hwnd));
  EXPECT_TRUE(driver.Ended());
  EXPECT_EQ(driver.ExitCode(), 0);
}

}  // namespace

// Painting on a top-level window's surface as programs do it: a class background given as a
// system colour index + 1, FillRect with such a brush, a DC taken before the window grows, and
// DrawIcon with its transparent pixels.
#include <gtest/gtest.h>

#include <w16/w16.h>

#include <string>

#include "testing/driver.h"

namespace {

HWND mainWindow = nullptr;

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL PaintingMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASS wc{};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1);
  wc.lpszClassName = "PaintingTest";
  if (!RegisterClass(&wc)) return 1;
  mainWindow = CreateWindow("PaintingTest", "Painting", WS_OVERLAPPEDWINDOW, 20, 20, 300, 200,
                            nullptr, nullptr, instance, nullptr);
  ShowWindow(mainWindow, show);
  UpdateWindow(mainWindow);
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return static_cast<int>(m.wParam);
}

const W16Program kProgram = {"PAINTING", nullptr, 0, nullptr};

class PaintingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(driver.Start(PaintingMain, &kProgram)); }
  // The colour of a client pixel, read through a fresh DC.
  COLORREF Pixel(int x, int y) {
    COLORREF c = 0;
    driver.Call([&] {
      HDC dc = GetDC(mainWindow);
      c = GetPixel(dc, x, y);
      ReleaseDC(mainWindow, dc);
    });
    return c;
  }
  int Count(const std::string& log, const std::string& what) {
    int n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  }
  w16test::Driver driver;
};

TEST_F(PaintingTest, SystemColourBrushesPaintTheirColour) {
  // The class background erased the client area in the highlight colour.
  EXPECT_EQ(Pixel(5, 5), GetSysColor(COLOR_HIGHLIGHT));
  driver.Call([] {
    HDC dc = GetDC(mainWindow);
    RECT fill = {10, 10, 30, 30}, frame = {40, 10, 60, 30};
    EXPECT_TRUE(FillRect(dc, &fill, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)));
    EXPECT_TRUE(FrameRect(dc, &frame, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)));
    ReleaseDC(mainWindow, dc);
  });
  EXPECT_EQ(Pixel(20, 20), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(Pixel(40, 20), GetSysColor(COLOR_WINDOW)) << "the frame's left edge";
  EXPECT_EQ(Pixel(50, 20), GetSysColor(COLOR_HIGHLIGHT)) << "inside the frame, untouched";
}

TEST_F(PaintingTest, ADcTakenBeforeAResizeDrawsInTheNewArea) {
  COLORREF red = RGB(255, 0, 0);
  driver.Call([&] {
    HDC dc = GetDC(mainWindow);
    MoveWindow(mainWindow, 20, 20, 500, 400, FALSE);
    RECT beyond = {400, 300, 420, 320};  // outside the client area the DC was made for
    HBRUSH brush = CreateSolidBrush(red);
    FillRect(dc, &beyond, brush);
    DeleteObject(brush);
    EXPECT_EQ(GetPixel(dc, 410, 310), red);
    ReleaseDC(mainWindow, dc);
  });
  // And when it shrinks, the old DC no longer reaches past the new edge.
  driver.Call([&] {
    HDC dc = GetDC(mainWindow);
    MoveWindow(mainWindow, 20, 20, 200, 150, FALSE);
    RECT client;
    GetClientRect(mainWindow, &client);
    RECT across = {0, 0, client.right + 50, 10};
    HBRUSH brush = CreateSolidBrush(red);
    FillRect(dc, &across, brush);
    DeleteObject(brush);
    ReleaseDC(mainWindow, dc);
    HDC window = GetWindowDC(mainWindow);
    RECT frame;
    GetWindowRect(mainWindow, &frame);
    POINT origin = {0, 0};
    ClientToScreen(mainWindow, &origin);
    // The right border, beside the filled row: frame, not red.
    int x = frame.right - frame.left - 1, y = origin.y - frame.top + 5;
    EXPECT_NE(GetPixel(window, x, y), red);
    ReleaseDC(mainWindow, window);
  });
}

TEST_F(PaintingTest, DrawIconDrawsOneImageAndKeepsTheMaskedPixels) {
  driver.ClearDrawLog();
  driver.Call([] {
    HDC dc = GetDC(mainWindow);
    EXPECT_TRUE(DrawIcon(dc, 10, 10, LoadIcon(nullptr, IDI_HAND)));
    EXPECT_FALSE(DrawIcon(dc, 10, 10, reinterpret_cast<HICON>(1))) << "no icon";
    ReleaseDC(mainWindow, dc);
  });
  std::string log = driver.DrawLog();
  EXPECT_EQ(Count(log, "\"op\":\"icon\""), 1) << log;
  EXPECT_NE(log.find("\"op\":\"icon\",\"x\":10,\"y\":10,\"x2\":42,\"y2\":42"), std::string::npos) << log;
  EXPECT_EQ(Count(log, "\"op\":\"fill\""), 0) << log;
  // The stop sign: its corners are transparent, its outline black, its inside red.
  EXPECT_EQ(Pixel(10, 10), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(Pixel(20, 10), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(20, 12), RGB(255, 0, 0));
}

}  // namespace

// Icons on screens of more dpi: drawn at SM_CXICON from a larger rendering whose slanted edges
// step by one screen pixel, not from 32 x 32 pixels each doubled, in the icon's own colours.
#include <set>

#include "demo_program.h"

namespace demo {
namespace {

class IconAtResolution : public ::testing::TestWithParam<int> {};

TEST_P(IconAtResolution, StopSignIsDrawnLargerWithFineSteps) {
  w16test::Driver driver;
  w16test::DriverOptions options;
  options.dpi = GetParam();
  options.screen = "1600x1200";
  ASSERT_TRUE(driver.Start(DemoWinMain, &kDemoProgram, options));
  HWND main = driver.FindByCaption("Demo Main");
  ASSERT_TRUE(main);
  int size = 0;
  std::vector<COLORREF> drawn, original;  // on white, the icon at its size and at 32
  driver.Call([&] {
    size = GetSystemMetrics(SM_CXICON);
    HDC dc = GetDC(main);
    RECT all{0, 0, 400, 200};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HICON stop = LoadIcon(nullptr, IDI_HAND);
    DrawIcon(dc, 10, 10, stop);
    for (int y = 0; y < size + 2; ++y)
      for (int x = 0; x < size + 2; ++x) drawn.push_back(GetPixel(dc, 9 + x, 9 + y));
    ReleaseDC(main, dc);
  });
  EXPECT_EQ(size, GetParam() == 96 ? 32 : GetParam() * 32 / 96);
  auto at = [&](int x, int y) { return drawn[static_cast<size_t>((y + 1) * (size + 2) + x + 1)]; };
  // Nothing beyond the icon's square, and the square not blank.
  int inked = 0;
  for (int y = -1; y <= size; ++y)
    for (int x = -1; x <= size; ++x) {
      bool inside = x >= 0 && y >= 0 && x < size && y < size;
      if (inside) {
        inked += at(x, y) != RGB(255, 255, 255);
      } else {
        EXPECT_EQ(at(x, y), RGB(255, 255, 255)) << x << "," << y;
      }
    }
  EXPECT_GT(inked, size * size / 3);
  if (size != 64) return;
  // Twice the size: the 2 x 2 squares of the screen are not all of one colour (the edges step
  // by single pixels), and every pixel is one of the icon's own colours, not a blur.
  std::set<COLORREF> colours;
  int mixed = 0;
  for (int y = 0; y < size; y += 2)
    for (int x = 0; x < size; x += 2) {
      COLORREF c = at(x, y);
      colours.insert(c);
      mixed += at(x + 1, y) != c || at(x, y + 1) != c || at(x + 1, y + 1) != c;
    }
  EXPECT_GT(mixed, 16) << "the icon's pixels were only doubled";
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) EXPECT_TRUE(colours.count(at(x, y))) << "blended colour at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Dpi, IconAtResolution, ::testing::Values(96, 144, 192));

}  // namespace
}  // namespace demo

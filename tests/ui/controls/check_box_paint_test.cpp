// Check boxes as pixels, at 96 and 192 dpi: the focus rectangle encloses the label with its
// descenders and goes away whole when the focus leaves or the box greys.
#include <algorithm>

#include "demo_program.h"

namespace demo {
namespace {

constexpr int kBox = 201;

const W16DialogTemplate kBoxDialog = {
    "Boxes", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 120, 60, "Boxes", "Helv", 8,
    {
        w16rc::AutoCheckBox("Spring jog", kBox, 8, 8, 100, 10),
        w16rc::PushButton("OK", IDOK, 8, 30, 40, 14),
    }};

// A control's client area read back pixel by pixel.
struct Pixels {
  int width = 0, height = 0;
  std::vector<COLORREF> at;
  COLORREF operator()(int x, int y) const { return at[static_cast<size_t>(y * width + x)]; }
  bool operator==(const Pixels&) const = default;
};

class CheckBoxPaint : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    w16test::DriverOptions options;
    options.dpi = GetParam();
    options.screen = "1600x1200";
    ASSERT_TRUE(driver.Start(DemoWinMain, &kDemoProgram, options));
    HWND main = driver.FindByCaption("Demo Main");
    ASSERT_TRUE(main);
    driver.Call([&] { dialog = CreateDialogIndirectParam(nullptr, &kBoxDialog, main, nullptr, 0); });
    ASSERT_TRUE(dialog);
    box = driver.Control(dialog, kBox);
    ok = driver.Control(dialog, IDOK);
  }

  Pixels Read(HWND hwnd) {
    Pixels p;
    driver.Call([&] {
      RECT client;
      GetClientRect(hwnd, &client);
      p.width = client.right, p.height = client.bottom;
      HDC dc = GetDC(hwnd);
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.at.push_back(GetPixel(dc, x, y));
      ReleaseDC(hwnd, dc);
    });
    return p;
  }

  w16test::Driver driver;
  HWND dialog = nullptr, box = nullptr, ok = nullptr;
};

TEST_P(CheckBoxPaint, FocusRectangleEnclosesTheLabelAndLeavesWhole) {
  driver.Call([&] {
    CheckDlgButton(dialog, kBox, BST_CHECKED);
    SetFocus(ok);
  });
  Pixels plain = Read(box);
  ASSERT_GT(plain.width, 0);
  COLORREF background = plain(plain.width - 1, 0);

  // The label's ink: everything not background right of the first blank column after the box.
  int column = 0;
  auto blank = [&](int x) {
    for (int y = 0; y < plain.height; ++y)
      if (plain(x, y) != background) return false;
    return true;
  };
  while (column < plain.width && blank(column)) ++column;
  while (column < plain.width && !blank(column)) ++column;
  RECT ink{plain.width, plain.height, -1, -1};
  for (int y = 0; y < plain.height; ++y)
    for (int x = column; x < plain.width; ++x)
      if (plain(x, y) != background)
        ink = RECT{std::min<int>(ink.left, x), std::min<int>(ink.top, y), std::max<int>(ink.right, x),
                   std::max<int>(ink.bottom, y)};
  ASSERT_GE(ink.right, ink.left) << "no label drawn";

  driver.Call([&] { SetFocus(box); });
  Pixels focused = Read(box);
  RECT ring{focused.width, focused.height, -1, -1};
  for (int y = 0; y < focused.height; ++y)
    for (int x = 0; x < focused.width; ++x)
      if (focused(x, y) != plain(x, y))
        ring = RECT{std::min<int>(ring.left, x), std::min<int>(ring.top, y), std::max<int>(ring.right, x),
                    std::max<int>(ring.bottom, y)};
  ASSERT_GE(ring.right, ring.left) << "no focus rectangle drawn";
  // Only the outline changed, and it lies outside every pixel of the label, descenders too.
  for (int y = 0; y < focused.height; ++y)
    for (int x = 0; x < focused.width; ++x) {
      bool outline = x == ring.left || x == ring.right || y == ring.top || y == ring.bottom;
      EXPECT_TRUE(outline || focused(x, y) == plain(x, y)) << "changed inside the outline at " << x << "," << y;
    }
  EXPECT_LT(ring.left, ink.left);
  EXPECT_GT(ring.right, ink.right);
  EXPECT_LT(ring.top, ink.top);
  EXPECT_GT(ring.bottom, ink.bottom) << "the focus rectangle crosses the descenders";
  // The text's extent and one pixel around it; lower where a descender reaches under the cell.
  int textWidth = 0, textHeight = 0;
  driver.Call([&] {
    HDC dc = GetDC(box);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(box, WM_GETFONT, 0, 0)));
    DWORD extent = GetTextExtent(dc, "Spring jog", 10);
    textWidth = LOWORD(extent), textHeight = HIWORD(extent);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
  });
  EXPECT_EQ(ring.right - ring.left + 1, textWidth + 2);
  EXPECT_EQ(ring.bottom, std::max<int>(ring.top + 1 + textHeight, ink.bottom + 1));

  auto ringIsBackground = [&](const Pixels& p) {
    for (int y = ring.top; y <= ring.bottom; ++y)
      for (int x = ring.left; x <= ring.right; ++x) {
        bool outline = x == ring.left || x == ring.right || y == ring.top || y == ring.bottom;
        if (outline && p(x, y) != background) return false;
      }
    return true;
  };
  // The focus leaves: back to the picture before it came.
  driver.Call([&] { SetFocus(ok); });
  EXPECT_TRUE(Read(box) == plain);

  // Greyed while it has the focus: the focus goes with it, and no dot stays behind.
  driver.Call([&] { SetFocus(box); });
  driver.Call([&] { EnableWindow(box, FALSE); });
  Pixels greyed = Read(box);
  EXPECT_TRUE(ringIsBackground(greyed)) << "a dot of the focus rectangle stayed";
  EXPECT_FALSE(greyed == plain) << "the label did not grey";
  driver.Call([&] {
    InvalidateRect(box, nullptr, TRUE);
    UpdateWindow(box);
  });
  EXPECT_TRUE(Read(box) == greyed) << "a fresh paint of the greyed box differs";
}

// The X of a checked box: each of its strokes, cut across by a row, is as many pixels wide as
// the screen has times 96 dpi (1 on VGA, 2 at 192 dpi), and so is the frame; the X is its own
// mirror image.
TEST_P(CheckBoxPaint, CheckMarkStrokesGrowWithTheScreen) {
  driver.Call([&] { CheckDlgButton(dialog, kBox, BST_CHECKED); });
  Pixels p = Read(box);
  COLORREF background = p(p.width - 1, 0), frame = RGB(0, 0, 0);
  int top = 0;
  while (top < p.height && p(0, top) != frame) ++top;
  int size = 0;
  while (size < p.width && p(size, top) == frame) ++size;
  int line = GetParam() / 96;
  ASSERT_EQ(size, GetParam() == 96 ? 12 : 24);
  int frameWidth = 0;
  while (frameWidth < size && p(frameWidth, top + size / 2) == frame) ++frameWidth;
  EXPECT_EQ(frameWidth, line);
  // Rows a quarter of the way down cross both strokes apart from each other.
  int row = top + size / 4;
  std::vector<int> runs;
  for (int x = line; x < size - line; ++x) {
    if (p(x, row) == background) continue;
    if (x == line || p(x - 1, row) == background) runs.push_back(0);
    ++runs.back();
  }
  EXPECT_EQ(runs, (std::vector<int>{line, line}));
  for (int y = top; y < top + size; ++y)
    for (int x = 0; x < size; ++x) EXPECT_EQ(p(x, y), p(size - 1 - x, y)) << "not symmetric at " << x << "," << y - top;
}

INSTANTIATE_TEST_SUITE_P(Dpi, CheckBoxPaint, ::testing::Values(96, 192));

}  // namespace
}  // namespace demo

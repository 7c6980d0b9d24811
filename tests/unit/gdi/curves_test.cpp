// Arc, Pie, Chord and RoundRect: which quarter of the ellipse each covers (arcs run
// counter-clockwise from the start radial), the brush inside and the pen around; and the
// indirect pens and brushes, the text alignment, the position and the clip box read back.
#include <gtest/gtest.h>

#include "canvas.h"

namespace {

// Whether the pixel is the colour, at points of the four quarters around the centre (20, 20).
std::string Quarters(const Canvas& c, COLORREF colour) {
  std::string s;
  for (POINT p : {POINT{28, 12}, POINT{12, 12}, POINT{12, 28}, POINT{28, 28}})  // NE NW SW SE
    s += c.At(p.x, p.y) == colour ? '#' : '.';
  return s;
}

class CurvesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RECT all = {0, 0, 40, 40};
    FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    red = CreateSolidBrush(kRed);
    old = SelectObject(c.dc(), red);
  }
  void TearDown() override {
    SelectObject(c.dc(), old);
    DeleteObject(red);
  }
  Canvas c{40, 40};
  HBRUSH red = nullptr;
  HGDIOBJ old = nullptr;
};

TEST_F(CurvesTest, PieFillsFromTheStartRadialCounterClockwise) {
  struct Case {
    POINT start, end;
    const char* quarters;
  } cases[] = {
      {{40, 20}, {20, 0}, "#..."},   // east to north: the upper right quarter
      {{20, 0}, {40, 20}, ".###"},   // north round to east: the other three
      {{0, 20}, {40, 20}, "..##"},   // west to east: the lower half
      {{40, 20}, {40, 20}, "####"},  // the same radial twice: the whole ellipse
  };
  for (const Case& k : cases) {
    RECT all = {0, 0, 40, 40};
    FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_TRUE(Pie(c.dc(), 0, 0, 40, 40, k.start.x, k.start.y, k.end.x, k.end.y));
    EXPECT_EQ(Quarters(c, kRed), k.quarters) << k.start.x << "," << k.start.y;
  }
}

TEST_F(CurvesTest, ChordCutsAtTheLineAndArcDrawsOnlyThePen) {
  ASSERT_TRUE(Chord(c.dc(), 0, 0, 40, 40, 40, 20, 0, 20));  // east to west: the upper half
  EXPECT_EQ(Quarters(c, kRed), "##..");
  EXPECT_EQ(c.At(20, 0), kBlack) << "the pen at the top of the ellipse";
  // The chord's line runs along the middle, one pixel thick.
  std::string line(38, '#');
  EXPECT_TRUE(c.Row(19, 1, 39, kBlack) == line || c.Row(20, 1, 39, kBlack) == line)
      << c.Row(19, 0, 40, kBlack) << "\n" << c.Row(20, 0, 40, kBlack);

  RECT all = {0, 0, 40, 40};
  FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ASSERT_TRUE(Arc(c.dc(), 0, 0, 40, 40, 40, 20, 0, 20));
  EXPECT_EQ(Quarters(c, kRed), "....") << "an arc fills nothing";
  EXPECT_EQ(c.At(20, 0), kBlack);
  EXPECT_NE(c.At(20, 39), kBlack) << "the lower half is not drawn";
}

TEST_F(CurvesTest, RoundRectRoundsItsCorners) {
  ASSERT_TRUE(RoundRect(c.dc(), 0, 0, 40, 40, 20, 20));
  EXPECT_NE(c.At(1, 1), kBlack);
  EXPECT_NE(c.At(1, 1), kRed) << "the corner lies outside";
  EXPECT_EQ(c.At(20, 0), kBlack);
  EXPECT_EQ(c.At(0, 20), kBlack);
  EXPECT_EQ(c.At(20, 20), kRed);
}

TEST(GdiReadBack, IndirectObjectsAlignmentPositionAndClipBox) {
  Canvas c(20, 10);
  LOGPEN lp = {PS_SOLID, {3, 0}, RGB(1, 2, 3)};
  HPEN pen = CreatePenIndirect(&lp);
  LOGPEN back{};
  ASSERT_EQ(GetObject(pen, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(back.lopnWidth.x, 3);
  EXPECT_EQ(back.lopnColor, RGB(1, 2, 3));
  LOGBRUSH lb = {BS_HOLLOW, 0, 0};
  HBRUSH hollow = CreateBrushIndirect(&lb);
  LOGBRUSH hatched = {BS_HATCHED, 0, 0};
  EXPECT_EQ(CreateBrushIndirect(&hatched), nullptr) << "no hatches: refused, not drawn solid";
  LOGBRUSH got{};
  GetObject(hollow, sizeof got, &got);
  EXPECT_EQ(got.lbStyle, static_cast<UINT>(BS_HOLLOW));
  DeleteObject(pen);
  DeleteObject(hollow);

  SetTextAlign(c.dc(), TA_CENTER | TA_BASELINE);
  EXPECT_EQ(GetTextAlign(c.dc()), static_cast<UINT>(TA_CENTER | TA_BASELINE));
  MoveTo(c.dc(), 7, 4);
  EXPECT_EQ(GetCurrentPosition(c.dc()), static_cast<DWORD>(MAKELONG(7, 4)));

  RECT box;
  EXPECT_EQ(GetClipBox(c.dc(), &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 20);
  SetViewportOrg(c.dc(), 5, 0);
  IntersectClipRect(c.dc(), 0, 0, 4, 4);
  GetClipBox(c.dc(), &box);
  EXPECT_EQ(box.left, 0) << "logical coordinates";
  EXPECT_EQ(box.right, 4);
  IntersectClipRect(c.dc(), 10, 10, 12, 12);
  EXPECT_EQ(GetClipBox(c.dc(), &box), NULLREGION);
}

}  // namespace

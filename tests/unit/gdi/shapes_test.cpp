// Pixel rules of Rectangle, FillRect, FrameRect and lines, read back from a surface.
#include <gtest/gtest.h>

#include "canvas.h"

TEST(GdiRectangle, OutlineInsideExclusiveEdgesAndBrushInside) {
  Canvas c(16, 16);
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(c.dc(), red);
  ASSERT_TRUE(Rectangle(c.dc(), 2, 3, 7, 8));
  // Columns 2..6 and rows 3..7: black border, red inside, nothing at x = 7 or y = 8.
  EXPECT_EQ(c.Row(3, 0, 9, kBlack), "..#####..");
  EXPECT_EQ(c.Row(7, 0, 9, kBlack), "..#####..");
  EXPECT_EQ(c.Row(5, 0, 9, kBlack), "..#...#..");
  EXPECT_EQ(c.Row(5, 0, 9, kRed), "...###...");
  EXPECT_EQ(c.Column(4, 0, 10, kBlack), "...#...#..");
  SelectObject(c.dc(), old);
  DeleteObject(red);
}

TEST(GdiRectangle, NullBrushLeavesInsideAndNullPenFillsOneLess) {
  Canvas c(16, 16);
  RECT all{0, 0, 16, 16};
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(c.dc(), &all, red);
  HGDIOBJ oldBrush = SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(c.dc(), 1, 1, 6, 6);
  EXPECT_EQ(c.Row(3, 0, 8, kRed), "#.###.##");
  EXPECT_EQ(c.Row(3, 0, 8, kBlack), ".#...#..");

  // A null pen: the brush fills [left, right - 1) x [top, bottom - 1).
  FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldPen = SelectObject(c.dc(), GetStockObject(NULL_PEN));
  Rectangle(c.dc(), 2, 2, 6, 6);
  EXPECT_EQ(c.Row(3, 0, 8, kBlack), "..###...");
  EXPECT_EQ(c.Column(3, 0, 8, kBlack), "..###...");
  SelectObject(c.dc(), oldPen);
  SelectObject(c.dc(), oldBrush);
  DeleteObject(red);
}

TEST(GdiRectangle, WidePenIsCentredOnTheEdge) {
  Canvas c(20, 20);
  HPEN pen = CreatePen(PS_SOLID, 3, kBlack);
  HGDIOBJ old = SelectObject(c.dc(), pen);
  SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(c.dc(), 5, 5, 15, 15);
  // Width 3 about the one-pixel outline at x = 5 and x = 14.
  EXPECT_EQ(c.Row(10, 0, 18, kBlack), "....###......###..");
  SelectObject(c.dc(), old);
  DeleteObject(pen);
}

TEST(GdiFillRect, FillsHalfOpenRectangleAndFrameRectOnePixel) {
  Canvas c(12, 12);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{2, 2, 6, 5};
  EXPECT_TRUE(FillRect(c.dc(), &r, red));
  EXPECT_EQ(c.Row(2, 0, 8, kRed), "..####..");
  EXPECT_EQ(c.Column(2, 0, 7, kRed), "..###..");
  RECT f{1, 6, 6, 10};
  EXPECT_TRUE(FrameRect(c.dc(), &f, red));
  EXPECT_EQ(c.Row(6, 0, 8, kRed), ".#####..");
  EXPECT_EQ(c.Row(8, 0, 8, kRed), ".#...#..");
  EXPECT_EQ(c.Row(9, 0, 8, kRed), ".#####..");
  EXPECT_EQ(c.Row(10, 0, 8, kRed), "........");
  DeleteObject(red);
}

TEST(GdiLineTo, DrawsUpToButNotIncludingTheEndPixel) {
  struct Case {
    int x0, y0, x1, y1;
    int row;  // the row to read from x 0..10
    const char* expect;
  } cases[] = {
      {2, 1, 7, 1, 1, "..#####..."},   // left to right
      {7, 2, 2, 2, 2, "...#####.."},   // right to left: 7 down to 3
      {1, 3, 1, 3, 3, ".........."},   // zero length draws nothing
  };
  for (const Case& k : cases) {
    Canvas c(10, 10);
    MoveTo(c.dc(), k.x0, k.y0);
    LineTo(c.dc(), k.x1, k.y1);
    EXPECT_EQ(c.Row(k.row, 0, 10, kBlack), k.expect) << k.x0 << "," << k.y0 << " to " << k.x1;
  }
  Canvas v(10, 10);
  MoveTo(v.dc(), 4, 1);
  LineTo(v.dc(), 4, 6);
  EXPECT_EQ(v.Column(4, 0, 8, kBlack), ".#####..");
  // A diagonal: one pixel per step, the end pixel left out.
  Canvas d(10, 10);
  MoveTo(d.dc(), 1, 1);
  LineTo(d.dc(), 5, 5);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(d.At(i, i), kBlack) << i;
  EXPECT_EQ(d.At(5, 5), kWhite);
  RECT ink = d.InkBox();
  EXPECT_EQ(ink.right, 5);
}

TEST(GdiLineTo, MoveToReturnsThePreviousPosition) {
  Canvas c(10, 10);
  MoveTo(c.dc(), 3, 4);
  DWORD previous = MoveTo(c.dc(), 7, 8);
  EXPECT_EQ(LOWORD(previous), 3);
  EXPECT_EQ(HIWORD(previous), 4);
  LineTo(c.dc(), 9, 8);
  EXPECT_EQ(HIWORD(MoveTo(c.dc(), 0, 0)), 8);  // LineTo moved the position to its end
}

TEST(GdiClip, DrawingStaysInsideTheDcClipAndOrigin) {
  w16::gdi::Surface* s = w16::gdi::CreateSurface(20, 20);
  // Device (0, 0) at surface (5, 5), clipped to the surface rectangle (5, 5)-(10, 10).
  HDC dc = w16::gdi::CreateSurfaceDC(s, POINT{5, 5}, RECT{5, 5, 10, 10}, nullptr);
  RECT r{-5, -5, 20, 20};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  int w, h, stride;
  const uint32_t* p = w16::gdi::SurfacePixels(s, &w, &h, &stride);
  auto black = [&](int x, int y) { return (p[y * stride / 4 + x] & 0xFFFFFF) == 0; };
  EXPECT_TRUE(black(5, 5));
  EXPECT_TRUE(black(9, 9));
  EXPECT_FALSE(black(4, 5));
  EXPECT_FALSE(black(10, 9));
  EXPECT_FALSE(black(9, 10));
  // IntersectClipRect narrows it further, in device coordinates.
  EXPECT_EQ(IntersectClipRect(dc, 10, 10, 20, 20), NULLREGION);
  w16::gdi::ReleaseSurfaceDC(dc);
  w16::gdi::DestroySurface(s);
}

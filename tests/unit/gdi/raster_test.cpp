// Raster operations, inverting, styled pens, resizing surfaces and PNG output.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>

#include "canvas.h"

// Each mode gets a fresh canvas, so no pixel or selected pen carries over. A brush lays down the
// screen colour, then a line runs along row 3 under the mode being tested. Pixel (2, 3) lies on
// the line and shows the mix, while (2, 4) just below must keep the screen colour.
TEST(GdiRaster, Rop2ModesCombinePenAndScreen) {
  struct Case {
    int rop;
    // The mix works bit by bit in each channel. For R2_XORPEN, F0 ^ FF = 0F, 0F ^ FF = F0 and FF ^
    // 0F = F0. R2_NOT ignores the pen: (0, 255, 10) becomes (255, 0, 245).
    COLORREF screen, pen, expect;
  } cases[] = {
      {R2_COPYPEN, RGB(10, 20, 30), RGB(200, 100, 50), RGB(200, 100, 50)},
      {R2_XORPEN, RGB(0xF0, 0x0F, 0xFF), RGB(0xFF, 0xFF, 0x0F), RGB(0x0F, 0xF0, 0xF0)},
      {R2_NOT, RGB(0, 255, 10), RGB(1, 2, 3), RGB(255, 0, 245)},
      {R2_NOP, RGB(9, 9, 9), RGB(1, 2, 3), RGB(9, 9, 9)},
      {R2_BLACK, RGB(9, 9, 9), RGB(1, 2, 3), RGB(0, 0, 0)},
      {R2_MERGEPEN, RGB(0x0F, 0, 0), RGB(0xF0, 0, 0), RGB(0xFF, 0, 0)},
  };
  for (const Case& k : cases) {
    Canvas c(8, 8);
    HBRUSH screen = CreateSolidBrush(k.screen);
    RECT all{0, 0, 8, 8};
    FillRect(c.dc(), &all, screen);
    HPEN pen = CreatePen(PS_SOLID, 1, k.pen);
    HGDIOBJ old = SelectObject(c.dc(), pen);
    // SetROP2 returns the mode it replaces, so this also checks that a new DC starts in
    // R2_COPYPEN.
    EXPECT_EQ(SetROP2(c.dc(), k.rop), R2_COPYPEN);
    MoveTo(c.dc(), 1, 3);
    LineTo(c.dc(), 6, 3);
    EXPECT_EQ(c.At(2, 3), k.expect) << "rop " << k.rop;
    EXPECT_EQ(c.At(2, 4), k.screen) << "rop " << k.rop;
    // Drawing the same XOR line twice gives the screen back.
    if (k.rop == R2_XORPEN) {
      // The first LineTo left the position at (6, 3). Without this move the second line would have
      // zero length and draw nothing.
      MoveTo(c.dc(), 1, 3);
      LineTo(c.dc(), 6, 3);
      EXPECT_EQ(c.At(2, 3), k.screen);
    }
    // The pen has to leave the DC before DeleteObject, because GDI objects must not be deleted
    // while selected.
    SelectObject(c.dc(), old);
    DeleteObject(pen);
    DeleteObject(screen);
  }
}

TEST(GdiRaster, InvertRectTwiceRestoresThePixels) {
  Canvas c(10, 10);
  // The right and bottom edges are exclusive: columns 2 to 4 and rows 2 to 3 are inverted.
  RECT r{2, 2, 5, 4};
  InvertRect(c.dc(), &r);
  EXPECT_EQ(c.Row(2, 0, 6, kBlack), "..###.");
  EXPECT_EQ(c.Column(2, 0, 5, kBlack), "..##.");
  InvertRect(c.dc(), &r);
  EXPECT_EQ(c.InkBox().right, 0);
}

TEST(GdiRaster, StyledPensLeaveGapsFilledOnlyInOpaqueMode) {
  Canvas c(40, 6);
  SetBkColor(c.dc(), kRed);
  HPEN dot = CreatePen(PS_DOT, 1, kBlack);
  HGDIOBJ old = SelectObject(c.dc(), dot);
  MoveTo(c.dc(), 0, 1);
  LineTo(c.dc(), 12, 1);
  EXPECT_EQ(c.Row(1, 0, 13, kBlack), "###...###...." );
  EXPECT_EQ(c.Row(1, 0, 13, kRed), "...###...###.");
  SetBkMode(c.dc(), TRANSPARENT);
  MoveTo(c.dc(), 0, 3);
  LineTo(c.dc(), 12, 3);
  // Looking for white turns the picture round: dashes read as dots, and the gaps as marks. The
  // last mark is x = 12, the end pixel that LineTo leaves out.
  EXPECT_EQ(c.Row(3, 0, 13, kWhite), "...###...####");
  SelectObject(c.dc(), old);
  DeleteObject(dot);
}

TEST(GdiSurface, ResizeKeepsWhatFitsAndPngRoundTrips) {
  Canvas c(10, 10);
  RECT r{0, 0, 4, 4};
  FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The width grows and the height shrinks in one call, so both keeping and clearing are
  // exercised. The 4 x 4 square fits the new size and must survive.
  w16::gdi::ResizeSurface(c.surface(), 30, 6);
  int w, h, stride;
  ASSERT_NE(w16::gdi::SurfacePixels(c.surface(), &w, &h, &stride), nullptr);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(c.At(3, 3), kBlack);
  EXPECT_EQ(c.At(4, 3), kWhite);
  EXPECT_EQ(c.At(29, 5), kWhite);  // the new part starts white
  // The DC made before the resize keeps its clip until told the new one, then draws there.
  RECT far{25, 0, 30, 2};
  FillRect(c.dc(), &far, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.At(26, 1), kWhite);
  w16::gdi::SetSurfaceDCClip(c.dc(), RECT{0, 0, 30, 6});
  FillRect(c.dc(), &far, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.At(26, 1), kBlack);

  std::string path = testing::TempDir() + "gdi_surface.png";
  ASSERT_TRUE(w16::gdi::WritePng(c.surface(), path.c_str()));
  // Cairo returns a surface object even when loading fails, so the status is what tells success.
  cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(back), 30);
  EXPECT_EQ(cairo_image_surface_get_height(back), 6);
  auto pixel = [&](int x, int y) {
    const unsigned char* d = cairo_image_surface_get_data(back);
    // Rows are found by cairo's stride in bytes, which may exceed width * 4. The mask drops the
    // top byte, which holds no colour.
    return reinterpret_cast<const uint32_t*>(d + y * cairo_image_surface_get_stride(back))[x] & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(3, 3), 0u);
  EXPECT_EQ(pixel(4, 3), 0xFFFFFFu);
  cairo_surface_destroy(back);
  std::remove(path.c_str());

  // Two pixels a row at 4 bytes each need a stride of 8. A stride of 4 would hold only one.
  uint32_t pixels[2 * 3] = {0xFF0000, 0x00FF00, 0x0000FF, 0, 0xFFFFFF, 0x123456};
  EXPECT_TRUE(w16::gdi::WritePngPixels(pixels, 2, 3, 8, path.c_str()));
  EXPECT_FALSE(w16::gdi::WritePngPixels(pixels, 2, 3, 4, path.c_str()));  // stride too small
  EXPECT_FALSE(w16::gdi::WritePng(c.surface(), "/nonexistent-folder/x.png"));
  std::remove(path.c_str());
}

TEST(GdiShapes, EllipseStaysInsideItsBoxAndImagesHonourTheirMask) {
  Canvas c(30, 30);
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(c.dc(), red);
  ASSERT_TRUE(Ellipse(c.dc(), 5, 6, 25, 20));
  RECT ink = c.InkBox();
  EXPECT_GE(ink.left, 5);
  EXPECT_GE(ink.top, 6);
  EXPECT_LE(ink.right, 25);
  EXPECT_LE(ink.bottom, 20);
  // The box is 20 wide, so 18 allows one column to be lost at each side.
  EXPECT_GE(ink.right - ink.left, 18);  // it reaches (nearly) every side
  EXPECT_EQ(c.At(15, 13), kRed);      // filled with the brush
  EXPECT_EQ(c.At(5, 6), kWhite);      // corners stay outside
  SelectObject(c.dc(), old);
  DeleteObject(red);

  Canvas d(10, 10);
  w16::gdi::StartDrawLog(nullptr);
  // Emptying the log first means the search below can only find the image drawn here.
  w16::gdi::ClearDrawLog();
  const uint32_t pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
  // One byte for each pixel, row by row: the 0 at index 1 is the right pixel of the top row, drawn
  // at (4, 4).
  const uint8_t mask[4] = {1, 0, 1, 1};
  ASSERT_TRUE(w16::gdi::DrawImage(d.dc(), 3, 4, 2, 2, pixels, mask));
  EXPECT_EQ(d.At(3, 4), kRed);
  EXPECT_EQ(d.At(4, 4), kWhite);  // masked out
  EXPECT_EQ(d.At(3, 5), RGB(0, 0, 255));
  EXPECT_EQ(d.At(4, 5), kBlack);
  // The logged corner is exclusive: 3 + 2 = 5 and 4 + 2 = 6.
  EXPECT_NE(w16::gdi::DrawLogText().find("\"op\":\"icon\",\"x\":3,\"y\":4,\"x2\":5,\"y2\":6"),
            std::string::npos)
      << w16::gdi::DrawLogText();
}

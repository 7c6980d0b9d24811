// Brushes on a two-colour screen: a colour that is neither black nor white is an 8 x 8 ordered
// dither with as many white pixels as its brightness asks; pens, text and text backgrounds keep
// their colour (the screen shows each pixel as the nearer of black and white).
#include <gtest/gtest.h>

#include "canvas.h"
#include "gdi/surface.h"

namespace {

class TwoColourScreen : public ::testing::Test {
 protected:
  void SetUp() override { w16::gdi::SetScreenCaps(640, 480, 96, true); }
  void TearDown() override { w16::gdi::SetScreenCaps(640, 480, 96, false); }
};

// White pixels in the 8 x 8 block at (x, y); -1 when a pixel is neither black nor white.
int WhiteIn(const Canvas& c, int x, int y) {
  int white = 0;
  for (int dy = 0; dy < 8; ++dy)
    for (int dx = 0; dx < 8; ++dx) {
      COLORREF p = c.At(x + dx, y + dy);
      if (p != kBlack && p != kWhite) return -1;
      white += p == kWhite;
    }
  return white;
}

void Fill(HDC dc, RECT r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace

TEST_F(TwoColourScreen, BrushesAreDitheredByBrightness) {
  struct Case {
    COLORREF colour;
    int white;  // of 64
  } cases[] = {
      {kBlack, 0},           {kWhite, 64},
      {RGB(0, 255, 255), 45},  // the calendar's empty cells
      {RGB(128, 128, 128), 32}, {RGB(192, 192, 192), 48},
      {kRed, 19},            {RGB(0, 0, 128), 4},
      {RGB(1, 1, 1), 0},     {RGB(254, 254, 254), 64},  // nearer than half a step: solid
  };
  for (const Case& k : cases) {
    Canvas c(40, 40);
    Fill(c.dc(), RECT{3, 5, 37, 35}, k.colour);
    // Any 8 x 8 block of the dither holds every entry of its matrix once.
    for (int y : {5, 9, 27})
      for (int x : {3, 6, 29}) EXPECT_EQ(WhiteIn(c, x, y), k.white) << std::hex << k.colour;
  }
}

TEST_F(TwoColourScreen, TheDitherIsAlignedToTheSurfaceAndLighterMeansMoreWhite) {
  Canvas c(64, 16);
  Fill(c.dc(), RECT{0, 0, 32, 16}, RGB(0, 255, 255));
  Fill(c.dc(), RECT{32, 0, 64, 16}, RGB(0, 255, 255));
  // Two fills side by side continue one pattern, period 8 in both directions.
  ASSERT_EQ(WhiteIn(c, 28, 4), 45);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 56; ++x) {
      EXPECT_EQ(c.At(x, y), c.At(x + 8, y)) << x << "," << y;
      EXPECT_EQ(c.At(x, y), c.At(x, y + 8)) << x << "," << y;
    }
  // Every pixel white at a darker grey is white at a lighter one (the levels nest).
  Canvas dark(8, 8), light(8, 8);
  Fill(dark.dc(), RECT{0, 0, 8, 8}, RGB(96, 96, 96));
  Fill(light.dc(), RECT{0, 0, 8, 8}, RGB(160, 160, 160));
  ASSERT_EQ(WhiteIn(dark, 0, 0), 24);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (dark.At(x, y) == kWhite) {
        EXPECT_EQ(light.At(x, y), kWhite) << x << "," << y;
      }
}

TEST_F(TwoColourScreen, ShapesAndPatBltUseTheDitherAndPensAndTextKeepTheirColour) {
  const COLORREF cyan = RGB(0, 255, 255);
  Canvas c(120, 60);
  HBRUSH brush = CreateSolidBrush(cyan);
  HPEN pen = CreatePen(PS_SOLID, 1, cyan);
  HGDIOBJ oldBrush = SelectObject(c.dc(), brush), oldPen = SelectObject(c.dc(), pen);
  Rectangle(c.dc(), 0, 0, 20, 20);
  EXPECT_EQ(c.Row(0, 0, 20, cyan), std::string(20, '#'));  // the outline is the pen's
  EXPECT_EQ(WhiteIn(c, 4, 4), 45);                           // the inside the brush's
  Ellipse(c.dc(), 30, 0, 60, 30);
  EXPECT_EQ(WhiteIn(c, 41, 11), 45);
  PatBlt(c.dc(), 70, 0, 16, 16, PATCOPY);
  EXPECT_EQ(WhiteIn(c, 74, 4), 45);
  // XOR with the dithered brush twice gives the ground back.
  SetROP2(c.dc(), R2_XORPEN);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  Rectangle(c.dc(), 90, 0, 110, 20);
  EXPECT_EQ(WhiteIn(c, 94, 4), 64 - 45);
  Rectangle(c.dc(), 90, 0, 110, 20);
  EXPECT_EQ(WhiteIn(c, 94, 4), 64);
  SetROP2(c.dc(), R2_COPYPEN);
  SetBkColor(c.dc(), cyan);
  TextOut(c.dc(), 10, 40, "1", 1);
  EXPECT_EQ(c.At(10, 40), cyan);  // a text background is a solid colour
  SelectObject(c.dc(), oldBrush);
  SelectObject(c.dc(), oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

TEST(GdiColourScreen, BrushesKeepTheirColour) {
  w16::gdi::SetScreenCaps(640, 480, 96, false);
  Canvas c(16, 16);
  Fill(c.dc(), RECT{0, 0, 16, 16}, RGB(0, 255, 255));
  EXPECT_EQ(c.Row(7, 0, 16, RGB(0, 255, 255)), std::string(16, '#'));
}

// The MM_TEXT mapping: viewport and window origins move what is drawn, the clip and the drawing
// log's device coordinates; SaveDC/RestoreDC keep them.
#include <gtest/gtest.h>

#include "canvas.h"
#include "gdi/surface.h"

namespace {

// Fills small black rectangles through a DC whose origins have been moved and reads the surface
// back to see where they landed. A logical x lands on device x - window origin + viewport origin,
// and y likewise. The setters return the previous origin packed in a DWORD, x in the low word, so
// a fresh DC answers 0.
const COLORREF kBlack = RGB(0, 0, 0);

TEST(GdiMapping, OriginsMoveDrawingAndTheLogAndAreSavedWithTheDc) {
  Canvas c(16, 16);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT unit = {0, 0, 2, 1};
  EXPECT_EQ(SetViewportOrg(c.dc(), 8, 4), 0u);
  FillRect(c.dc(), &unit, black);
  EXPECT_EQ(c.Row(4, 6, 12, kBlack), "..##..");

  EXPECT_EQ(SetWindowOrg(c.dc(), 2, 0), 0u);  // logical (2, 0) now lands on the viewport origin
  // x gives 2 - 2 + 8 = 8 and y gives 2 - 0 + 4 = 6, so pixels 8 and 9 of row 6 turn black.
  RECT shifted = {2, 2, 4, 3};
  FillRect(c.dc(), &shifted, black);
  EXPECT_EQ(c.Row(6, 6, 12, kBlack), "..##..");
  EXPECT_EQ(GetViewportOrg(c.dc()), static_cast<DWORD>(MAKELONG(8, 4)));

  int saved = SaveDC(c.dc());
  EXPECT_EQ(OffsetViewportOrg(c.dc(), -8, -4), static_cast<DWORD>(MAKELONG(8, 4)));
  ASSERT_TRUE(RestoreDC(c.dc(), saved));
  RECT again = {2, 4, 3, 5};
  FillRect(c.dc(), &again, black);
  EXPECT_EQ(c.Row(8, 6, 12, kBlack), "..#...") << "the restored origins";
  SetWindowOrg(c.dc(), 0, 0);
  SetViewportOrg(c.dc(), 0, 0);
}

TEST(GdiMapping, ClipRectanglesAndTheLogAreInDeviceCoordinates) {
  Canvas c(16, 16);
  w16::gdi::StartDrawLog(nullptr);
  w16::gdi::ClearDrawLog();
  SetViewportOrg(c.dc(), 4, 4);
  IntersectClipRect(c.dc(), 0, 0, 2, 2);  // logical: device (4, 4) to (6, 6)
  // With the origin at (4, 4) this is device (0, 0) to (16, 16), the whole canvas. The clip leaves
  // 2 x 2 pixels of it, while the log holds the rectangle as it was before clipping.
  RECT all = {-4, -4, 12, 12};
  FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Row(5, 2, 8, kBlack), "..##..");
  EXPECT_EQ(c.Column(5, 2, 8, kBlack), "..##..");
  EXPECT_NE(w16::gdi::DrawLogText().find("\"x\":0,\"y\":0,\"x2\":16,\"y2\":16"), std::string::npos)
      << w16::gdi::DrawLogText();
}

TEST(GdiMapping, BrushOriginIsKeptAndUnrealizeChecksTheHandle) {
  Canvas c(4, 4);
  EXPECT_EQ(SetBrushOrg(c.dc(), 3, 5), 0u);
  EXPECT_EQ(GetBrushOrg(c.dc()), static_cast<DWORD>(MAKELONG(3, 5)));
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_TRUE(UnrealizeObject(brush));
  DeleteObject(brush);
  EXPECT_FALSE(UnrealizeObject(brush));
}

}  // namespace

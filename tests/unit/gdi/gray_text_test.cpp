// Text and pen lines on a DC that USER's GrayString grays: only the pixels of a checkerboard
// aligned to the surface take the ink, no background is drawn, and the log says so.
#include <gtest/gtest.h>

#include <algorithm>

#include "canvas.h"
#include "gdi/surface.h"

namespace {

// Counts the pixels that are not white, and those of them off the checkerboard (x + y odd).
void CountRedInk(const Canvas& c, int width, int height, int* inked, int* off) {
  *inked = *off = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      COLORREF p = c.At(x, y);
      if (p == kWhite) continue;
      ++*inked;
      if ((x + y) & 1) ++*off;
      // Only blends of red over white: red stays full, green and blue go down together.
      EXPECT_EQ(GetRValue(p), 255) << x << "," << y;
      EXPECT_EQ(GetGValue(p), GetBValue(p)) << x << "," << y;
    }
}

}  // namespace

TEST(GdiGrayText, OnlyTheCheckerboardTakesTheInkAndNoBackgroundIsDrawn) {
  w16::gdi::StartDrawLog(nullptr);
  for (POINT origin : {POINT{0, 0}, POINT{3, 0}}) {  // the board keeps to the surface
    Canvas c(120, 40, origin);
    SetBkColor(c.dc(), RGB(0, 0, 255));  // OPAQUE with a blue background: none must show
    SetTextColor(c.dc(), RGB(0, 255, 0));  // the ink is GrayString's, not the text colour
    w16::gdi::SetTextGraying(c.dc(), true, kRed);
    w16::gdi::ClearDrawLog();
    RECT opaque{0, 0, 60, 20};
    ExtTextOut(c.dc(), 2, 2, ETO_OPAQUE, &opaque, "Mon Tue", 7, nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, kBlack);
    HGDIOBJ old = SelectObject(c.dc(), pen);
    MoveTo(c.dc(), 2, 30);
    LineTo(c.dc(), 50, 30);  // an access key's underline
    SelectObject(c.dc(), old);
    DeleteObject(pen);
    w16::gdi::SetTextGraying(c.dc(), false, 0);
    int inked = 0, off = 0;
    CountRedInk(c, 120, 40, &inked, &off);
    EXPECT_GT(inked, 40);
    EXPECT_EQ(off, 0);
    std::string line = c.Row(30 + origin.y, 2 + origin.x, 50 + origin.x, kRed);
    EXPECT_EQ(std::count(line.begin(), line.end(), '#'), 24) << line;
    const std::string& log = w16::gdi::DrawLogText();
    EXPECT_NE(log.find("\"gray\":true"), std::string::npos) << log;
    EXPECT_NE(log.find("\"fg\":\"#ff0000\""), std::string::npos) << log;
    // Off again: solid text with its background.
    TextOut(c.dc(), 70, 2, "W", 1);
    EXPECT_EQ(c.At(70 + origin.x, 2 + origin.y), RGB(0, 0, 255));
  }
}

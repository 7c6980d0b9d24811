// GDI objects and DCs: live counts, stock objects, SelectObject's previous object, the refused
// delete of a selected object, stale handles and SaveDC/RestoreDC.
#include <gtest/gtest.h>

#include "canvas.h"

// Checks who owns GDI objects and for how long: a DC holds what is selected into it, in its
// current state and in its saved ones, and DeleteObject refuses an object while some DC holds it.
// The tests therefore select something else or delete the DC first, and then use a successful
// DeleteObject as proof that no hold is left. Further tests cover handles that have died,
// attributes that must not leak into new DCs, and the capabilities display DCs report. Live counts
// are compared with a starting value, not with zero.
TEST(GdiObjects, CreatedObjectsAndDcsAreCountedUntilDeleted) {
  int before = w16test::LiveGdiObjects();
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HBRUSH brush = CreateSolidBrush(kRed);
  HFONT font = CreateFont(-8, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  ASSERT_TRUE(pen && brush && font);
  EXPECT_EQ(w16test::LiveGdiObjects(), before + 3);
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(ic, nullptr);
  EXPECT_EQ(w16test::LiveGdiObjects(), before + 4);
  EXPECT_TRUE(DeleteDC(ic));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(w16test::LiveGdiObjects(), before);
  // Deleted handles are dead: a second delete fails and their slots' new tenants are safe.
  EXPECT_FALSE(DeleteObject(pen));
  // This brush may take a slot just freed, so the old handles below must fail even where a live
  // object now sits in their place.
  HBRUSH reused = CreateSolidBrush(kBlack);
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_FALSE(DeleteDC(ic));
  EXPECT_TRUE(DeleteObject(reused));
}

TEST(GdiObjects, StockObjectsAreNeitherCountedNorDeleted) {
  int before = w16test::LiveGdiObjects();
  for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                    WHITE_PEN, BLACK_PEN, NULL_PEN, ANSI_VAR_FONT, ANSI_FIXED_FONT, SYSTEM_FONT}) {
    HGDIOBJ o = GetStockObject(index);
    ASSERT_NE(o, nullptr) << index;
    // Asking twice gives the same handle, which lets the other tests recognise a DC's default
    // objects by comparing handles.
    EXPECT_EQ(GetStockObject(index), o);
    EXPECT_FALSE(DeleteObject(o)) << index;
  }
  EXPECT_EQ(GetStockObject(9), nullptr);  // no stock object has that number
  EXPECT_EQ(w16test::LiveGdiObjects(), before);
}

TEST(GdiObjects, SelectReturnsThePreviousOfItsKindAndSelectedDeleteIsRefused) {
  Canvas c(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 2, kRed);
  HBRUSH brush = CreateSolidBrush(kRed);
  // A new DC starts with the black pen, white brush and system font, so the first selection of
  // each kind returns that default and leaves the other kinds alone.
  EXPECT_EQ(SelectObject(c.dc(), pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(c.dc(), brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(c.dc(), GetStockObject(ANSI_VAR_FONT)), GetStockObject(SYSTEM_FONT));
  EXPECT_FALSE(DeleteObject(pen));  // still selected
  EXPECT_FALSE(DeleteObject(brush));
  // Selecting the null pen hands back the red one and ends this DC's hold on it, so the delete
  // that was refused above now succeeds.
  EXPECT_EQ(SelectObject(c.dc(), GetStockObject(NULL_PEN)), pen);
  EXPECT_TRUE(DeleteObject(pen));
  // Selecting into a second DC and out of the first: still held by the second.
  Canvas d(4, 4);
  SelectObject(d.dc(), brush);
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(brush));
  SelectObject(d.dc(), GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));
  // Nothing to select: a dead handle or a bad DC.
  EXPECT_EQ(SelectObject(c.dc(), pen), nullptr);
  EXPECT_EQ(SelectObject(nullptr, GetStockObject(BLACK_PEN)), nullptr);
}

TEST(GdiObjects, DeletingTheDcReleasesItsSelections) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Times");
  SelectObject(dc, font);
  SaveDC(dc);  // a saved state holds the font too
  // The current state lets go of the font here, so only the saved state can be the reason why the
  // next delete is refused.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(font));
}

TEST(GdiObjects, AnObjectOrDcMadeWhereADeletedOneWasHasNothingOfIt) {
  // Height, weight, italic, underline and face all differ from the next font's, so a field left
  // over from this one would show in the checks below.
  HFONT old = CreateFont(30, 0, 0, 0, FW_BOLD, 1, 1, 0, 0, 0, 0, 0, 0, "Times New Roman");
  ASSERT_TRUE(DeleteObject(old));
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  LOGFONT lf{};
  ASSERT_EQ(GetObject(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_EQ(lf.lfItalic, 0);
  EXPECT_EQ(lf.lfUnderline, 0);
  EXPECT_STREQ(lf.lfFaceName, "Arial");

  HDC gone = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(gone, pen);
  SelectObject(gone, font);
  SetTextColor(gone, kRed);
  // The saved state must die with the DC as well: RestoreDC on the new DC would otherwise find
  // one, and the pen and font could not be deleted at the end.
  SaveDC(gone);
  ASSERT_TRUE(DeleteDC(gone));
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetTextColor(dc), kBlack);
  EXPECT_FALSE(RestoreDC(dc, -1)) << "no saved state";
  // The return value shows what the new DC held before: the stock black pen, not the red one
  // selected into the deleted DC.
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight, 16) << "the system font, not the deleted DC's";
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(font));
}

TEST(GdiObjects, GetObjectDescribesPenBrushAndFont) {
  HFONT font = CreateFont(-11, 0, 0, 0, FW_BOLD, 1, 0, 0, 0, 0, 0, 0, 0, "Helv");
  LOGFONT lf{};
  EXPECT_EQ(GetObject(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_STREQ(lf.lfFaceName, "Helv");
  // Without a buffer the call returns the size one would need, so a caller can ask before it
  // allocates.
  EXPECT_EQ(GetObject(font, 0, nullptr), static_cast<int>(sizeof lf));
  EXPECT_EQ(GetObject(nullptr, sizeof lf, &lf), 0);
  DeleteObject(font);
}

TEST(GdiDc, SaveAndRestoreBringBackObjectsAndAttributes) {
  Canvas c(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  // SaveDC returns the depth of the saved stack, counted from 1; level 1 here holds the defaults,
  // before the red pen and text colour.
  int level = SaveDC(c.dc());
  EXPECT_EQ(level, 1);
  SelectObject(c.dc(), pen);
  SetTextColor(c.dc(), kRed);
  SetBkMode(c.dc(), TRANSPARENT);
  EXPECT_EQ(SaveDC(c.dc()), 2);
  SetBkColor(c.dc(), kBlack);
  // A negative number counts back from the newest save, so -1 returns to level 2: the background
  // is white again, but the red text colour, set before that save, stays.
  EXPECT_TRUE(RestoreDC(c.dc(), -1));
  EXPECT_EQ(GetBkColor(c.dc()), kWhite);
  EXPECT_EQ(GetTextColor(c.dc()), kRed);
  // A positive number names a level. Going back to level 1 also uses it up, which is why the same
  // call fails below.
  EXPECT_TRUE(RestoreDC(c.dc(), level));
  EXPECT_EQ(GetTextColor(c.dc()), kBlack);
  EXPECT_EQ(GetBkMode(c.dc()), OPAQUE);
  EXPECT_FALSE(RestoreDC(c.dc(), 1));  // nothing left to restore
  EXPECT_TRUE(DeleteObject(pen));      // no longer selected anywhere
}

TEST(GdiDc, DrawingOnAGoneSurfaceFailsSafely) {
  w16::gdi::Surface* s = w16::gdi::CreateSurface(8, 8);
  HDC dc = w16::gdi::CreateSurfaceDC(s, POINT{0, 0}, RECT{0, 0, 8, 8}, nullptr);
  // The surface goes first on purpose: the DC outlives it, its drawing calls must return FALSE and
  // its capabilities read 0, yet the DC itself must still be deleted.
  w16::gdi::DestroySurface(s);
  EXPECT_FALSE(Rectangle(dc, 0, 0, 4, 4));
  EXPECT_FALSE(TextOut(dc, 0, 0, "x", 1));
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 0);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiDeviceCaps, DisplayDcsReportTheScreen) {
  struct Case {
    // The colour count follows from the bits per pixel on one plane: 4 bits give 16 colours, 1 bit
    // gives 2.
    bool mono;
    int colors, bits;
  } cases[] = {{false, 16, 4}, {true, 2, 1}};
  for (const Case& k : cases) {
    w16::gdi::SetScreenCaps(800, 600, 120, k.mono);
    Canvas c(4, 4);
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // The lower-case name must find the same device as "DISPLAY" does.
    HDC ic = CreateIC("display", nullptr, nullptr, nullptr);
    for (HDC dc : {c.dc(), display, ic}) {
      ASSERT_NE(dc, nullptr);
      EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
      EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 600);
      EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 120);
      EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 120);
      EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), k.colors);
      EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), k.bits);
      EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
      EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
      EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT);
    }
    // An information context measures but does not draw; the display DC draws.
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(ic, &tm));
    EXPECT_EQ(tm.tmDigitizedAspectY, 120);
    EXPECT_TRUE(Rectangle(display, 0, 0, 5, 5));
    // The corner pixel belongs to the rectangle's border, drawn with the default black pen; the
    // white brush fills only the inside.
    EXPECT_EQ(GetPixel(display, 0, 0), kBlack);
    EXPECT_EQ(GetPixel(ic, 0, 0), CLR_INVALID);
    EXPECT_EQ(Escape(display, QUERYESCSUPPORT, 0, nullptr, nullptr), 0);
    DeleteDC(display);
    DeleteDC(ic);
  }
  EXPECT_EQ(CreateDC("PDF", "Printer", "FILE:", nullptr), nullptr);  // printers come from drivers
}

// The item list printout: a small calendar of the month and a heading, then every item of the
// month day by day, one a line, over as many pages as it takes; each further page starts with
// the heading again.
#include "veltamo.h"

// The list's fonts live from the start of its page step to the job's clean-up.
static HFONT ListFont;
static HFONT HeadingFont;
// Kept so that ReleaseItemList can take the list font out of the printer context before deleting
// it.
static HFONT ListPreviousFont;

static SHORT LineHeight(HDC dc) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SHORT height = (SHORT)(tm.tmHeight + tm.tmExternalLeading);
  // DrawItemList divides the page height by this value, so it must not be 0.
  return height > 0 ? height : 1;
}

SHORT DrawSmallMonth(HDC printer) {
  SHORT cw = (SHORT)(GetDeviceCaps(printer, LOGPIXELSX) * 0.25);
  SHORT rh = (SHORT)(GetDeviceCaps(printer, LOGPIXELSY) * 0.25);
  SHORT left = (SHORT)((GetDeviceCaps(printer, HORZRES) - 8 * cw) / 2);
  SHORT y = 0;

  HFONT monthFont = CreateScaledFont(printer, fontFace, 12, 1);
  HFONT previous = (HFONT)SelectObject(printer, monthFont);
  LPCSTR month = MonthNames[shownMonth - 1];
  int length = lstrlen(month);
  SHORT e = (SHORT)LOWORD(GetTextExtent(printer, month, length));
  // Centres the name over the seven columns: with left 900, cw 75 and a name 200 wide, it starts
  // at 900 + 325 / 2 = 1062.
  TextOut(printer, (SHORT)(left + (7 * cw - e) / 2), 0, month, length);
  SHORT L12 = LineHeight(printer);
  y = L12;

  HFONT initialFont = CreateScaledFont(printer, fontFace, 8, 1);
  SelectObject(printer, initialFont);
  for (int c = 0; c < 7; c++) TextOut(printer, (SHORT)(left + c * cw), y, DayInitials[c], 1);
  y = (SHORT)(y + L12);

  HFONT numberFont = CreateScaledFont(printer, fontFace, 8, 0);
  SelectObject(printer, numberFont);
  for (int r = 0; r < 6; r++) {
    for (int c = 0; c < 7; c++) {
      SHORT d = MonthGrid[r][c];
      if (d <= 0) continue;
      char number[8];
      int n = wsprintf(number, "%d", (int)d);
      SHORT x = (SHORT)(left + c * cw);
      if (shownYear == todayYear && shownMonth == todayMonth && d == todayDay) {
        HFONT todayFont = CreateScaledFont(printer, fontFace, 8, 3);
        SelectObject(printer, todayFont);
        TextOut(printer, x, y, number, n);
        SelectObject(printer, numberFont);
        DeleteObject(todayFont);
      } else {
        TextOut(printer, x, y, number, n);
      }
    }
    // Rows without days advance as well, so the returned y is the same for each month on a given
    // printer: two title lines plus six rows, such as 2 * 56 + 6 * 75 = 562.
    y = (SHORT)(y + rh);
  }

  SelectObject(printer, previous);
  DeleteObject(monthFont);
  DeleteObject(initialFont);
  DeleteObject(numberFont);
  return y;
}

static void DrawHeading(HDC printer, SHORT y) {
  char heading[48];
  int n = wsprintf(heading, "Monthly Events for: %s %d", (LPCSTR)MonthNames[shownMonth - 1],
                   (int)shownYear);
  SelectObject(printer, HeadingFont);
  TextOut(printer, 0, y, heading, n);
  // Callers go on printing items straight after the heading, so the list font is put back here.
  SelectObject(printer, ListFont);
}

static BOOL DrawItemList(HDC printer) {
  ListFont = CreateScaledFont(printer, fontFace, 10, 0);
  HeadingFont = CreateScaledFont(printer, fontFace, 14, 1);
  ListPreviousFont = (HFONT)SelectObject(printer, ListFont);
  SHORT L = LineHeight(printer);
  SHORT indent = (SHORT)LOWORD(GetTextExtent(printer, "00/00/00: ", 10));
  SHORT lastLine = (SHORT)(GetDeviceCaps(printer, VERTRES) / L - 1);

  SHORT y0 = DrawSmallMonth(printer);
  SHORT line = (SHORT)(y0 / L + 1);
  DrawHeading(printer, (SHORT)(line * L));
  line = (SHORT)(line + 2);

  for (SHORT day = 1; day <= 31; day++) {
    SHORT count = DayItemTable.dayCounts[day - 1];
    for (SHORT k = 0; k < count; k++) {
      // The block is locked only while its item is read: a page break dispatches messages.
      DayItem* items = (DayItem*)GlobalLock(DayItemTable.dayLists[day - 1]);
      // A list that cannot be locked skips the rest of this day, and printing goes on with the
      // next.
      if (items == NULL) break;
      char text[ITEM_TEXT_SIZE];
      lstrcpyn(text, items[k].text, ITEM_TEXT_SIZE);
      GlobalUnlock(DayItemTable.dayLists[day - 1]);

      // Only a day's first item carries the date; the others, even those continued on a new page,
      // are just indented.
      if (k == 0) {
        char prefix[16];
        int n = wsprintf(prefix, "%d/%d: ", (int)shownMonth, (int)day);
        TextOut(printer, 0, (SHORT)(line * L), prefix, n);
      }
      TextOut(printer, indent, (SHORT)(line * L), text, lstrlen(text));
      line = (SHORT)(line + 1);
      if (line > lastLine) {
        line = 1;
        // FALSE tells RunPrintJob not to finish the document. The fonts can stay as they are,
        // since it calls ReleaseItemList after a failed or cancelled list too.
        if (Escape(printer, NEWFRAME, 0, NULL, NULL) < 0 || PrintCancelled) return FALSE;
        DrawHeading(printer, (SHORT)(1 * L));
        line = 3;
      }
    }
  }
  return TRUE;
}

static void ReleaseItemList(HDC printer) {
  // Runs while the printer context still exists: RunPrintJob calls the release step before
  // DeleteDC.
  SelectObject(printer, ListPreviousFont);
  DeleteObject(ListFont);
  DeleteObject(HeadingFont);
  ListFont = HeadingFont = ListPreviousFont = NULL;
}

BOOL PrintMonthlyItems(HWND window) {
  static const PRINTSTEP list = {DrawItemList, ReleaseItemList};
  return RunPrintJob(window, PRINT_EVENTS, "Print Monthly Items", &list);
}

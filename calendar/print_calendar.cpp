// The calendar page printout: the shown month on one page, with its title, the weekday names,
// the grid of six weeks and each day's number and items, in seven bands of the page's height.
#include "veltamo.h"

// Prints the month as a grid of seven columns and seven bands, the top band holding the title and
// weekday names. PrintCalendar hands DrawCalendarPage to RunPrintJob, which ejects the page after
// it returns. DrawCalendarPage must set the column width and row height first, since
// DrawCalendarDays and DrawCellItems place everything by them. It draws the filled grid rectangles
// before the numbers and items, which they would otherwise cover.
SHORT PageColumnWidth;
SHORT PageRowHeight;

static TEXTMETRIC Metrics(HDC dc) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  return tm;
}

static SHORT TextWidth(HDC dc, LPCSTR text, int count) {
  return (SHORT)LOWORD(GetTextExtent(dc, text, count));
}

BOOL DrawCellItems(HDC printer, SHORT x, SHORT y, SHORT day) {
  if (day < 1 || day > 31) return TRUE;
  SHORT count = DayItemTable.dayCounts[day - 1];
  if (count <= 0) return TRUE;
  DayItem* items = (DayItem*)GlobalLock(DayItemTable.dayLists[day - 1]);
  if (items == NULL) return TRUE;

  // Taken from the font selected on entry, before the 8-point item font replaces it, so the indent
  // follows the day number's font.
  SHORT a = (SHORT)Metrics(printer).tmAveCharWidth;
  SHORT tx = (SHORT)(x + 2 * a + 1);
  SHORT m = (SHORT)(PageColumnWidth - 2 * a - 4);

  HFONT itemFont = CreateScaledFont(printer, fontFace, 8, 0);
  HFONT previous = (HFONT)SelectObject(printer, itemFont);
  SHORT h = (SHORT)Metrics(printer).tmHeight;
  if (h < 1) h = 1;

  // With PageRowHeight 440 and h 37, eleven lines fit. Fourteen items then print eleven, from y +
  // 31 down to y + 438, and the "+" marks the remainder.
  SHORT fit = (SHORT)((PageRowHeight - 2) / h);
  SHORT shown = count <= fit ? count : fit;
  if (shown < 0) shown = 0;
  BOOL overflow = count > fit;

  SHORT ty = (SHORT)(y - 2 + PageRowHeight - shown * h);
  SHORT dots = TextWidth(printer, "...", 3);
  for (SHORT i = 0; i < shown; i++) {
    // The copy holds at most ITEM_TEXT_SIZE - 1 characters and shortening drops at least one, so
    // the dots and their zero still fit.
    char text[ITEM_TEXT_SIZE + 3];
    lstrcpyn(text, items[i].text, ITEM_TEXT_SIZE);
    int length = lstrlen(text);
    if (TextWidth(printer, text, length) > m) {
      // The shortening stops at no character kept: "..." alone then stands for the item.
      int kept = length - 1;
      while (kept > 0 && TextWidth(printer, text, kept) + dots > m) kept--;
      // Only an empty text arrives here with kept at -1, and only when the column is so narrow
      // that m is negative.
      if (kept < 0) kept = 0;
      lstrcpy(text + kept, "...");
      length = kept + 3;
    }
    TextOut(printer, tx, ty, text, length);
    ty = (SHORT)(ty + h);
  }
  if (overflow) TextOut(printer, x + 2, y - 2 + PageRowHeight - h, "+", 1);

  SelectObject(printer, previous);
  DeleteObject(itemFont);
  GlobalUnlock(DayItemTable.dayLists[day - 1]);
  return TRUE;
}

static BOOL IsTodayShown(SHORT day) {
  return shownYear == todayYear && shownMonth == todayMonth && day == todayDay;
}

BOOL DrawCalendarDays(HDC printer) {
  HFONT regular = CreateScaledFont(printer, fontFace, 12, 0);
  HFONT today = CreateScaledFont(printer, fontFace, 12, 3);
  HFONT previous = (HFONT)SelectObject(printer, regular);
  for (int r = 0; r < 6; r++) {
    for (int c = 0; c < 7; c++) {
      SHORT d = MonthGrid[r][c];
      if (d <= 0) continue;
      char number[8];
      int length = wsprintf(number, "%d", (int)d);
      SHORT x = (SHORT)(c * PageColumnWidth + 3);
      SHORT y = (SHORT)((r + 1) * PageRowHeight + 1);
      if (IsTodayShown(d)) {
        SelectObject(printer, today);
        TextOut(printer, x, y, number, length);
        // The regular font has to be back before DrawCellItems measures its indent, or today's
        // items would be set in differently from other days'.
        SelectObject(printer, regular);
      } else {
        TextOut(printer, x, y, number, length);
      }
      DrawCellItems(printer, (SHORT)(c * PageColumnWidth + 2), (SHORT)((r + 1) * PageRowHeight), d);
    }
  }
  SelectObject(printer, previous);
  DeleteObject(regular);
  DeleteObject(today);
  return TRUE;
}

BOOL DrawCalendarPage(HDC printer) {
  SHORT width = (SHORT)GetDeviceCaps(printer, HORZRES);
  // The division drops the remainder: a width of 2400 gives columns of 342 and leaves 6 units free
  // at the right.
  PageColumnWidth = (SHORT)(width / 7);
  PageRowHeight = (SHORT)(GetDeviceCaps(printer, VERTRES) / 7);
  SHORT W = PageColumnWidth, H = PageRowHeight;

  HFONT titleFont = CreateScaledFont(printer, fontFace, 16, 1);
  HFONT previousFont = (HFONT)SelectObject(printer, titleFont);
  char title[32];
  int n = wsprintf(title, "%s %d", (LPCSTR)MonthNames[shownMonth - 1], (int)shownYear);
  SHORT w = (SHORT)Metrics(printer).tmAveCharWidth;
  TextOut(printer, (SHORT)((width - n * w) / 2), 0, title, n);

  HFONT dayFont = CreateScaledFont(printer, fontFace, 10, 1);
  SelectObject(printer, dayFont);
  TEXTMETRIC tm = Metrics(printer);
  SHORT L = (SHORT)(tm.tmHeight + tm.tmExternalLeading);
  for (int c = 0; c < 7; c++) {
    int length = lstrlen(DayNames[c]);
    SHORT e = TextWidth(printer, DayNames[c], length);
    TextOut(printer, (SHORT)(c * W + (W - e) / 2), (SHORT)(H - L), DayNames[c], length);
  }

  HPEN gridPen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  HPEN previousPen = (HPEN)SelectObject(printer, gridPen);
  for (int r = 0; r < 6; r++) {
    for (int c = 0; c < 7; c++) {
      // Each rectangle runs two units past its neighbour's start, so their borders overlap: with W
      // = 342 the first ends at 344 and the second begins at 342. Cells without a day are drawn
      // too.
      Rectangle(printer, c * W, (r + 1) * H - 1, (c + 1) * W + 2, (r + 2) * H + 1);
    }
  }

  DrawCalendarDays(printer);

  SelectObject(printer, previousPen);
  SelectObject(printer, previousFont);
  DeleteObject(gridPen);
  DeleteObject(titleFont);
  DeleteObject(dayFont);
  return TRUE;
}

BOOL PrintCalendar(HWND window) {
  // There is no release step because the page function deletes its own fonts and pen before
  // returning.
  static const PRINTSTEP page = {DrawCalendarPage, NULL};
  return RunPrintJob(window, PRINT_CALENDAR, "Print Calendar", &page);
}

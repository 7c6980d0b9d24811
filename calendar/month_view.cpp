// The month view: the font maker shared by screen and printer, and the painting of the main
// window's client area (title, weekday names, the grid, day numbers and each day's items).
#include "veltamo.h"

#include <cstring>

// Paints the month from back to front, placing everything by cellWidth and cellHeight. A strip one
// cell high holds the title and the weekday names; below it lie six rows of seven cells, whose day
// numbers come from MonthGrid, with 0 or less for a cell outside the month. PaintMonthView fills
// the cells first, since filling covers what was there, then PaintDayNumbers writes the numbers
// and calls PaintDayItems for each day's entries. The functions share the device context's state:
// the font selected by one is measured by the next, and colors must be set back after use.
static const COLORREF kDarkGreen = RGB(0, 128, 0);
static const COLORREF kDarkBlue = RGB(0, 0, 128);
static const COLORREF kDarkRed = RGB(128, 0, 0);
static const COLORREF kWhite = RGB(255, 255, 255);
static const COLORREF kRed = RGB(255, 0, 0);
static const COLORREF kBlack = RGB(0, 0, 0);
static const COLORREF kCyan = RGB(0, 255, 255);

// Makes a font for the device's resolution; in style, bit 1 is bold and bit 2 italic. The caller
// owns the result and deletes it once it is no longer selected.
HFONT CreateScaledFont(HDC dc, LPCSTR face, int16_t pointSize, int16_t style) {
  int weight = (style & 1) ? FW_BOLD : FW_NORMAL;
  BYTE italic = (style & 2) ? 1 : 0;

  // The probe tells the pitch and family and the character set the device gives this face.
  HFONT probe = CreateFont(-pointSize, 0, 0, 0, weight, italic, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
  HFONT previous = (HFONT)SelectObject(dc, probe);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  BYTE pitchAndFamily = tm.tmPitchAndFamily;
  BYTE charSet = tm.tmCharSet;
  SelectObject(dc, previous);
  DeleteObject(probe);

  // The 0.5 is added to the factor and not to the result, so it grows with the point size: at 96
  // pixels per inch the factor is 1.83, and 10 points give a height of 18.
  float factor = (float)(GetDeviceCaps(dc, LOGPIXELSY) / 72.0 + 0.5);
  float scaled = (float)(pointSize * factor);
  int height = (int)scaled;
  // A positive height asks for the whole character cell, leading included, where the probe's
  // negative one asks for the characters alone.
  return CreateFont(height, 0, 0, 0, weight, italic, 0, 0, charSet, 0, 0, 0, pitchAndFamily, face);
}

// The rectangle of cell (row, column) in the geometry of the month view.
static RECT CellRect(int row, int column) {
  // With cells of 80 by 60, row 2 and column 3 give left 245, top 180, right 325 and bottom 240.
  // FocusRect in month_keys.cpp computes the same cell, 1 smaller on each side, so the two must
  // change together.
  RECT r;
  r.left = 5 + column * cellWidth;
  r.top = (row + 1) * cellHeight;
  r.right = r.left + cellWidth;
  r.bottom = r.top + cellHeight;
  return r;
}

static bool IsToday(int day) {
  return shownYear == todayYear && shownMonth == todayMonth && day == todayDay;
}

// The largest j from 1 to most whose first j characters are at most width wide, else 0: what
// taking one character at a time off the end finds, as the widths only grow with j, in a few
// measurements instead of one per character.
static int LongestFittingStart(HDC dc, LPCSTR text, int most, int width) {
  // The start of over characters is too wide or longer than most. With most 10 and six characters
  // fitting, j runs 5, 8, 6, 7 and the result is 6. A negative width fits nothing and gives 0.
  int fits = 0, over = most + 1;  // the first j characters fit for every j <= fits
  while (over - fits > 1) {
    int j = fits + (over - fits) / 2;
    if ((int)LOWORD(GetTextExtent(dc, text, j)) <= width) fits = j;
    else over = j;
  }
  return fits;
}

// Lists a day's items at the bottom of its cell, one per row. The day must be at least 1, as day -
// 1 indexes the table; PaintDayNumbers skips the other cells.
int PaintDayItems(HDC dc, HWND window, int x0, int y0, int16_t day) {
  int16_t count = DayItemTable.dayCounts[day - 1];
  if (count <= 0 || DayItemTable.dayLists[day - 1] == 0) return 1;
  const BYTE* entries = (const BYTE*)GlobalLock(DayItemTable.dayLists[day - 1]);
  if (!entries) return 1;

  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  // Measured before the item font is selected, so the indent follows the font of the day numbers
  // and leaves them room on the left. With m 7 and a cell 100 wide, text starts at x0 + 15 and has
  // 84, ending 1 short of the next cell.
  int m = tm.tmAveCharWidth;
  int textLeft = x0 + 2 * m + 1;
  int available = cellWidth - 2 * m - 2;

  HFONT itemFont = CreateScaledFont(dc, fontFace, itemPointSize, 0);
  HFONT previous = (HFONT)SelectObject(dc, itemFont);
  GetTextMetrics(dc, &tm);
  int h = tm.tmHeight > 0 ? tm.tmHeight : 1;

  // A cell 60 high with rows of 13 holds 59 / 13 = 4 items. A fifth one is not shown, and the "+"
  // tells of it.
  int fit = (cellHeight - 1) / h;
  if (fit < 0) fit = 0;
  bool cut = false;
  if (count <= fit) {
    fit = count;
  } else {
    cut = true;
  }

  SetTextColor(dc, kBlack);
  // Counts up from the bottom: four rows of 13 in a cell of 60 start at y0 + 7, two rows at y0 +
  // 33, and both end at y0 + 59.
  int y = y0 - 1 + cellHeight - fit * h;
  int dotsWidth = LOWORD(GetTextExtent(dc, "...", 3));
  for (int i = 0; i < fit; i++) {
    const DayItem* item = (const DayItem*)(entries + i * sizeof(DayItem));
    // Room for the worst cut: all but one character of the longest text, the three dots and the
    // closing zero.
    char line[sizeof(item->text) + 3];
    int length = (int)strnlen(item->text, sizeof(item->text) - 1);
    memcpy(line, item->text, length);
    line[length] = 0;
    if ((int)LOWORD(GetTextExtent(dc, line, length)) > available) {
      // Cut to the longest start that fits with "..."; never below zero characters.
      int j = LongestFittingStart(dc, line, length - 1, available - dotsWidth);
      memcpy(line + j, "...", 4);
      length = j + 3;
    }
    TextOut(dc, textLeft, y, line, length);
    y += h;
  }
  if (cut) TextOut(dc, x0 + 2, y0 - 1 + cellHeight - h, "+", 1);

  // The caller's font must be back before the next day, whose indent is measured with it, and
  // before itemFont is deleted.
  SelectObject(dc, previous);
  DeleteObject(itemFont);
  GlobalUnlock(DayItemTable.dayLists[day - 1]);
  return 1;
}

int PaintDayNumbers(HDC dc, HWND window, int x0, int y0) {
  SetTextColor(dc, kDarkBlue);
  for (int r = 0; r < 6; r++) {
    for (int c = 0; c < 7; c++) {
      int16_t day = MonthGrid[r][c];
      if (day <= 0) continue;
      RECT cell = CellRect(r, c);
      char text[8];
      int length = wsprintf(text, "%d", day);
      if (IsToday(day)) {
        SetTextColor(dc, kWhite);
        SetBkColor(dc, kRed);
      }
      TextOut(dc, cell.left + 1, cell.top, text, length);
      SetTextColor(dc, kDarkBlue);
      // The red must go before the items are painted: in opaque mode it would fill the background
      // of their text too.
      SetBkColor(dc, kWhite);
      PaintDayItems(dc, window, cell.left, cell.top, day);
      SetTextColor(dc, kDarkBlue);
    }
  }
  SetTextColor(dc, kBlack);
  return 1;
}

int PaintMonthView(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  int clientW = client.right - client.left;

  HFONT fallbackFont = CreateScaledFont(dc, fontFace, 10, 1);
  HFONT titleFont = CreateScaledFont(dc, fontFace, titlePointSize, 1);
  HFONT previousFont = (HFONT)SelectObject(dc, titleFont);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  // The title may take up to 70 percent of the strip, so that the weekday names fit below: 28 of a
  // cell height of 40. The metrics are read again after the change because the centering below
  // uses them.
  if (tm.tmHeight + tm.tmExternalLeading + 2 > (int)(cellHeight * 0.7)) {
    SelectObject(dc, fallbackFont);
    GetTextMetrics(dc, &tm);
  }

  char title[32];
  int titleLength =
      wsprintf(title, "%s %d", MonthNames[shownMonth - 1], (int)shownYear);
  SetTextColor(dc, kDarkGreen);
  // Centered by the average character width, an estimate: 10 characters of 9 in a window 600 wide
  // start at 255.
  TextOut(dc, (clientW - titleLength * tm.tmAveCharWidth) / 2, 2, title, titleLength);

  SetBkMode(dc, OPAQUE);
  HFONT headerFont = CreateScaledFont(dc, fontFace, headerPointSize, 1);
  // Stays selected until the end: the day numbers are drawn in it, and PaintDayItems takes its
  // indent from it.
  SelectObject(dc, headerFont);
  GetTextMetrics(dc, &tm);
  int headerLine = tm.tmHeight + tm.tmExternalLeading;

  // The name tables have rows of a fixed size, so a start and a row size are enough to reach name
  // c. If "Wednesday" is 70 wide and "Wed" 28, columns of 60 get the short names.
  const char* names = DayInitials[0];
  int slot = sizeof(DayInitials[0]);
  if ((int)LOWORD(GetTextExtent(dc, "Wednesday", 9)) <= cellWidth) {
    names = DayNames[0];
    slot = sizeof(DayNames[0]);
  } else if ((int)LOWORD(GetTextExtent(dc, "Wed", 3)) <= cellWidth) {
    names = ShortDayNames[0];
    slot = sizeof(ShortDayNames[0]);
  }
  for (int c = 0; c < 7; c++) {
    LPCSTR name = names + c * slot;
    int length = lstrlen(name);
    int extent = LOWORD(GetTextExtent(dc, name, length));
    SetTextColor(dc, (c == 0 || c == 6) ? kDarkRed : kDarkBlue);
    TextOut(dc, 2 + c * cellWidth + (cellWidth - extent) / 2, cellHeight - headerLine, name, length);
  }

  SetTextColor(dc, kBlack);
  HPEN pen = CreatePen(PS_SOLID, 1, kBlack);
  HBRUSH cyan = CreateSolidBrush(kCyan);
  HPEN previousPen = (HPEN)SelectObject(dc, pen);
  for (int r = 0; r < 6; r++) {
    for (int c = 0; c < 7; c++) {
      RECT cell = CellRect(r, c);
      if (MonthGrid[r][c] > 0) {
        // Reaches 1 beyond the cell so that neighbors share a border. Rectangle leaves out its
        // right and bottom edges: with cells 80 wide the first one's right line falls on 85, the
        // second one's fill covers it, and a single line stays at 84.
        Rectangle(dc, cell.left - 1, cell.top - 1, cell.right + 1, cell.bottom + 1);
      } else {
        HBRUSH previousBrush = (HBRUSH)SelectObject(dc, cyan);
        Rectangle(dc, cell.left - 1, cell.top - 1, cell.right + 1, cell.bottom + 1);
        SelectObject(dc, previousBrush);
      }
    }
  }

  PaintDayNumbers(dc, window, 5, cellHeight);
  // Comes last because DrawFocusRect inverts what is already there; a fill after it would wipe it
  // out, and a second call would remove it.
  PaintDayFocus(window, dc);

  // The first pen and font go back in before the deletions, as a GDI object must not be deleted
  // while it is selected.
  SelectObject(dc, previousPen);
  SelectObject(dc, previousFont);
  DeleteObject(pen);
  DeleteObject(titleFont);
  DeleteObject(fallbackFont);
  DeleteObject(headerFont);
  DeleteObject(cyan);
  return 0;
}

// The day under the mouse, the zoom window that shows all of a day's items while the right
// button is held, and the double-click that opens the Items dialog.
#include "veltamo.h"

#include <cstring>

// Finds the day cell under a point of the main window's client area and makes its day the
// selected one. False outside the grid (the selection stays) or on a cell without a day.
static bool HitTestDay(LPARAM position) {
  // The SHORT casts keep the sign: a point just left of the client area arrives as -1, not 65535,
  // and so fails the margin test below.
  int x = (SHORT)LOWORD(position);
  int y = (SHORT)HIWORD(position);
  if (cellWidth <= 0 || cellHeight <= 0) return false;
  // Five pixels at the left and one cell height at the top lie outside the grid. Without the x
  // test, x = 3 would give (3 - 5) / cellWidth, which truncates to 0 and passes for the first
  // column.
  if (x < 5 || y < cellHeight) return false;
  // With cells 100 wide and 80 high, the point (210, 250) gives column 205 / 100 = 2 and row 250 /
  // 80 - 1 = 2.
  int c = (x - 5) / cellWidth;
  int r = y / cellHeight - 1;
  if (c < 0 || c > 6 || r < 0 || r > 5) return false;
  // An empty cell stores 0 here, so code that indexes with selectedDay - 1 must check the range
  // first.
  selectedDay = MonthGrid[r][c];
  return selectedDay != 0;
}

// Leaves the font selected in dc; the caller must select another before deleting it.
static void MeasureFont(HDC dc, HFONT font, int* average, int* line) {
  SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  *average = tm.tmAveCharWidth;
  *line = tm.tmHeight + tm.tmExternalLeading;
}

int OpenDayZoom(HWND window, LPARAM position) {
  if (!HitTestDay(position)) return 0;
  return OpenZoomOfSelectedDay(window);
}

// Returns 1 only when the window was created. The day isn't handed over: PaintZoom reads
// selectedDay and DayItemTable again at each paint.
int OpenZoomOfSelectedDay(HWND window) {
  if (selectedDay < 1 || selectedDay > 31 || DayItemTable.dayCounts[selectedDay - 1] == 0) return 0;

  HDC dc = GetDC(window);
  HFONT large = CreateScaledFont(dc, fontFace, 14, 1);
  HFONT small = CreateScaledFont(dc, fontFace, 8, 0);
  HFONT previous = (HFONT)SelectObject(dc, large);
  int a14, l14, a8, l8;
  MeasureFont(dc, large, &a14, &l14);
  MeasureFont(dc, small, &a8, &l8);
  SelectObject(dc, previous);
  DeleteObject(large);
  DeleteObject(small);
  ReleaseDC(window, dc);

  // A popup is placed in screen coordinates, which GetWindowRect supplies.
  RECT outer;
  GetWindowRect(window, &outer);
  // Room for 20 lines of 80 average characters in the small font, plus margins from the large one:
  // a14 = 10 and a8 = 6 give a width of 40 + 480 = 520.
  zoomWindow = CreateWindow("BBoxWClass", NULL, WS_POPUP | WS_VISIBLE | WS_BORDER, outer.left,
                            outer.top, 4 * a14 + 80 * a8, 2 * l14 + 20 * l8, window, NULL,
                            instance, NULL);
  return zoomWindow != NULL ? 1 : 0;
}

static void PaintZoom(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  int clientW = client.right - client.left;
  int clientH = client.bottom - client.top;

  HFONT large = CreateScaledFont(dc, fontFace, 14, 1);
  HFONT previousFont = (HFONT)SelectObject(dc, large);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  int a14 = tm.tmAveCharWidth;
  int l14 = tm.tmHeight + tm.tmExternalLeading;

  char text[16];
  int length = wsprintf(text, "%d", (int)selectedDay);
  if (shownYear == todayYear && shownMonth == todayMonth && selectedDay == todayDay) {
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(255, 0, 0));
  } else {
    SetTextColor(dc, RGB(0, 0, 128));
    SetBkColor(dc, RGB(255, 255, 255));
  }
  TextOut(dc, 2 * a14, l14, text, length);
  // Back to the normal colours, or today's red background would carry over to the texts that
  // follow.
  SetTextColor(dc, RGB(0, 0, 128));
  SetBkColor(dc, RGB(255, 255, 255));

  HFONT medium = CreateScaledFont(dc, fontFace, 12, 1);
  SelectObject(dc, medium);
  GetTextMetrics(dc, &tm);
  int l12 = tm.tmHeight + tm.tmExternalLeading;
  int weekday = DayOfWeek(shownMonth, selectedDay, shownYear);
  length = wsprintf(text, "%s", DayNames[weekday]);
  SetTextColor(dc, (weekday == 0 || weekday == 6) ? RGB(128, 0, 0) : RGB(0, 0, 128));
  int extent = LOWORD(GetTextExtent(dc, text, length));
  TextOut(dc, (clientW - extent) / 2, 0, text, length);

  SetTextColor(dc, RGB(0, 0, 0));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HPEN previousPen = (HPEN)SelectObject(dc, pen);
  MoveTo(dc, 0, l12);
  LineTo(dc, client.right, l12);

  HFONT small = CreateScaledFont(dc, fontFace, 8, 0);
  SelectObject(dc, small);
  GetTextMetrics(dc, &tm);
  int l8 = tm.tmHeight + tm.tmExternalLeading;
  int a8 = tm.tmAveCharWidth;
  // Centres the same 80-character column the window was sized for, leaving about two large
  // characters on either side.
  int x = (clientW - 80 * a8) / 2;
  int16_t count = selectedDay >= 1 && selectedDay <= 31 ? DayItemTable.dayCounts[selectedDay - 1] : 0;
  HGLOBAL list = count > 0 ? DayItemTable.dayLists[selectedDay - 1] : 0;
  const BYTE* entries = list ? (const BYTE*)GlobalLock(list) : nullptr;
  if (entries) {
    // Centres the lines as a block: 4 items of height 13 in a client height of 300 start at (300 -
    // 52) / 2 = 124.
    int y = (clientH - count * l8) / 2;
    for (int i = 0; i < count; i++) {
      const DayItem* item = (const DayItem*)(entries + i * sizeof(DayItem));
      TextOut(dc, x, y, item->text, (int)strnlen(item->text, sizeof(item->text) - 1));
      y += l8;
    }
    GlobalUnlock(list);
  }

  // GDI objects must not be deleted while selected, so the DC gets its own font and pen back
  // first.
  SelectObject(dc, previousFont);
  SelectObject(dc, previousPen);
  DeleteObject(pen);
  DeleteObject(large);
  DeleteObject(medium);
  DeleteObject(small);
}

LRESULT CALLBACK BLOWUPBOXPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    PaintZoom(window, ps.hdc);
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// The hit test comes first because it sets selectedDay, the day the dialog is opened for.
int OpenItemsAtPoint(HWND window, LPARAM position) {
  if (!HitTestDay(position)) return 0;
  return OpenItemsOfSelectedDay(window);
}

// DialogBox returns only once the dialog has closed, so the instance thunk must live until then.
// Any result but 1, including the -1 of a failed creation, becomes 0.
int OpenItemsOfSelectedDay(HWND window) {
  FARPROC proc = MakeProcInstance((FARPROC)EVENTDLG, instance);
  int result = DialogBox(instance, "Items", window, (DLGPROC)proc);
  FreeProcInstance(proc);
  return result == 1 ? 1 : 0;
}

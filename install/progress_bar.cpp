// The progress bar "PRO": a frame, a part filled in colour A up to the position, and the
// percentage centred over both parts, each part of it in the colours inverse to its background.
#include <cstdio>

#include "install.h"

// Each bar keeps its range and position in its own window words, so several bars would not disturb
// each other. Messages to the window procedure change these words and repaint at once; painting
// reads them back and lets ComputeProBar turn them into a split column and a text. The two colours
// are shared and set on registration, which must therefore come before the first paint.
static const char kBarClass[] = "PRO";
COLORREF ProColourA, ProColourB;

#define BAR_RANGE 0     // window words: the range and the position
#define BAR_POSITION 2

BOOL RegisterProgressBarClass() {
  WNDCLASS wc = {};
  wc.style = CS_VREDRAW | CS_HREDRAW;
  wc.lpfnWndProc = PROBARPROC;
  wc.cbWndExtra = 4;
  wc.hInstance = InstallInstance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = HandleFromValue<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kBarClass;
  if (!RegisterInstallClass(&wc)) return FALSE;
  ProColourA = MonochromeScreen ? RGB(0, 0, 0) : RGB(0, 0, 255);
  ProColourB = RGB(255, 255, 255);
  return TRUE;
}

// A range of 0 counts as 1, which avoids dividing by zero, and a position beyond the range counts
// as full. Range 200, position 50 and width 101 give split 50 * 100 / 200 + 1 = 26 and the text "
// 25%".
ProBarLayout ComputeProBar(WORD range, WORD position, int width) {
  DWORD r = range ? range : 1;
  DWORD p = position > r ? r : position;
  ProBarLayout layout;
  layout.split = int(p * DWORD(width - 1) / r + 1);
  DWORD percent = p * 100 / r;  // p <= r: at most 100, which the text has room for
  layout.percent = int(percent);
  snprintf(layout.text, sizeof layout.text, "%3u%%", unsigned(percent > 100 ? 100 : percent));
  return layout;
}

static void PaintBar(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT filled = {1, 1, client.right - 1, client.bottom - 1}, empty = filled;
  ProBarLayout layout = ComputeProBar(GetWindowWord(hwnd, BAR_RANGE),
                                      GetWindowWord(hwnd, BAR_POSITION), client.right);
  DWORD extent = GetTextExtent(dc, layout.text, 4);
  filled.right = layout.split;
  empty.left = layout.split;
  int x = WORD(client.right - 1 - LOWORD(extent)) / 2;
  int y = WORD(client.bottom - 1 - HIWORD(extent)) / 2;
  SetBkColor(dc, ProColourA);
  SetTextColor(dc, ProColourB);
  // Both calls draw the same text at the same place, each clipped to its own part, so a digit
  // lying across the split changes colour within its shape.
  ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &filled, layout.text, 4, nullptr);
  SetBkColor(dc, ProColourB);
  SetTextColor(dc, ProColourA);
  ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &empty, layout.text, 4, nullptr);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK PROBARPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      SetWindowWord(hwnd, BAR_RANGE, 100);
      SetWindowWord(hwnd, BAR_POSITION, 0);
      return 0;
    case PRO_SETRANGE:
    case PRO_SETPOS:
    case PRO_ADVANCE:
      if (msg == PRO_SETRANGE) SetWindowWord(hwnd, BAR_RANGE, WORD(wParam));
      if (msg == PRO_SETPOS) SetWindowWord(hwnd, BAR_POSITION, WORD(wParam));
      // The sum is stored without regard to the range; only ComputeProBar limits it, for drawing.
      if (msg == PRO_ADVANCE)
        SetWindowWord(hwnd, BAR_POSITION, WORD(GetWindowWord(hwnd, BAR_POSITION) + wParam));
      InvalidateRect(hwnd, nullptr, FALSE);
      UpdateWindow(hwnd);
      return 0;
    case WM_PAINT:
      PaintBar(hwnd);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

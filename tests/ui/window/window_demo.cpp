// The window demonstration program: registers two classes (the main one with CS_DBLCLKS, the
// child's without), creates the windows, paints a title, a grid of numbers in a second font and
// the child's text, keeps a minimum size, captures the mouse on a press in the child, and ends
// with the quit code when its main window is destroyed.
#include "window_demo.h"

#include <w16/resources.h>

namespace demo {

// The window procedures and WinMain write these globals and the tests read them. The program only
// ever appends to seen, so a test clears it just before the action whose messages it wants to
// count.
std::vector<Seen> seen;
// Set when CreateWindow returns. Messages sent during creation arrive earlier, which is why each
// record carries its own window handle.
HWND mainWindow = nullptr, childWindow = nullptr;
int paintCount = 0;
int sendDepth = 0, deepestSend = 0;
const char kTitleText[] = "March 1993";

namespace {

// WinMain loads the icon by this name, so the two strings must agree. The picture is 32 rows of 32
// characters.
const W16IconTemplate kIcon = {"DemoIcon",
                               {{16,
                                 {"................................", "................................",
                                  "..000000000000000000000000000...", "..0FFFFFFFFFFFFFFFFFFFFFFFFF0...",
                                  "..0F99999999999999999999999F0...", "..0F99999999999999999999999F0...",
                                  "..0F99999999999999999999999F0...", "..0FFFFFFFFFFFFFFFFFFFFFFFFF0...",
                                  "..0F000F000F000F000F000F000F0...", "..0F0F0F0F0F0F0F0F0F0F0F0F0F0...",
                                  "..0F000F000F000F000F000F000F0...", "..0FFFFFFFFFFFFFFFFFFFFFFFFF0...",
                                  "..0F000F000F000F000F000F000F0...", "..0F0F0F0F0F0F0F0F0F0F0F0F0F0...",
                                  "..0F000F000F000F000F000F000F0...", "..0FFFFFFFFFFFFFFFFFFFFFFFFF0...",
                                  "..0F000F000F000F000F000F000F0...", "..0F0F0F0F0F0F0F0F0F0F0F0F0F0...",
                                  "..0F000F000F000F000F000F000F0...", "..0FFFFFFFFFFFFFFFFFFFFFFFFF0...",
                                  "..0F000F000F000F000F000F000F0...", "..0F0F0F0F0F0F0F0F0F0F0F0F0F0...",
                                  "..0F000F000F000F000F000F000F0...", "..0FFFFFFFFFFFFFFFFFFFFFFFFF0...",
                                  "..000000000000000000000000000...", "................................",
                                  "................................", "................................",
                                  "................................", "................................",
                                  "................................", "................................"}}}};
const W16ResourceTable kResources = {{}, {}, {&kIcon}};

// Both procedures call this before they handle anything, so a message sent from inside a handler
// stands after the one that caused it.
void Record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  seen.push_back(Seen{hwnd, msg, wParam, lParam});
}

void PaintMain(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  ++paintCount;
  // A positive height asks for the whole character cell, here 18 pixels; the screenshot test looks
  // for the title's ink in just that band.
  HFONT title = CreateFont(18, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                           VARIABLE_PITCH | FF_SWISS, "Arial");
  // A negative height asks for the characters' own height, without the internal leading.
  HFONT numbers = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                             VARIABLE_PITCH | FF_ROMAN, "Times New Roman");
  HPEN grid = CreatePen(PS_SOLID, 1, RGB(0, 0, 128));
  HGDIOBJ oldFont = SelectObject(dc, title);
  HGDIOBJ oldPen = SelectObject(dc, grid);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(128, 0, 0));
  TextOut(dc, kTitleX, kTitleY, kTitleText, lstrlen(kTitleText));
  RECT client;
  GetClientRect(hwnd, &client);
  int top = 64, cols = 7, rows = 5;
  // The grid fills the client area below the title. A client area of 490 by 374 gives cells of
  // (490 - 20) / 7 = 67 by (374 - 64 - 10) / 5 = 60; what the division leaves over stays empty at
  // the right and bottom.
  int cellW = (client.right - 20) / cols, cellH = (client.bottom - top - 10) / rows;
  SelectObject(dc, numbers);
  SetTextColor(dc, RGB(0, 0, 0));
  for (int r = 0; r <= rows; ++r) {
    MoveTo(dc, 10, top + r * cellH);
    // LineTo leaves out its end point, so the extra pixel is needed to close the grid's corner.
    LineTo(dc, 10 + cols * cellW + 1, top + r * cellH);
  }
  for (int c = 0; c <= cols; ++c) {
    MoveTo(dc, 10 + c * cellW, top);
    LineTo(dc, 10 + c * cellW, top + rows * cellH + 1);
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      char text[4];
      // The numbers run from 1 to 4 * 7 + 6 + 1 = 35, so two digits and the terminator fit the
      // four characters.
      int n = wsprintf(text, "%d", r * cols + c + 1);
      TextOut(dc, 10 + c * cellW + 3, top + r * cellH + 2, text, n);
    }
  // The old font and pen go back first, because a GDI object must not be deleted while it is
  // selected into a DC.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  DeleteObject(title);
  DeleteObject(numbers);
  DeleteObject(grid);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Record(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      // This message comes before WM_NCCREATE, when mainWindow is not yet set, so the handler
      // relies on lParam alone.
      info->ptMinTrackSize = {kMinWidth, kMinHeight};
      return 0;
    }
    case WM_PAINT: PaintMain(hwnd); return 0;
    case kRecurse: {
      // Each level counts itself in before sending and out afterwards. A wParam of 5 goes five
      // levels deep, answers 5 + 4 + 3 + 2 + 1 = 15 and leaves sendDepth at 0; a wParam of 1 or 0
      // sends nothing further.
      ++sendDepth;
      if (sendDepth > deepestSend) deepestSend = sendDepth;
      LRESULT below = wParam > 1 ? SendMessage(hwnd, kRecurse, wParam - 1, 0) : 0;
      --sendDepth;
      return static_cast<LRESULT>(wParam) + below;
    }
    // Ends the message loop in WinMain, which returns this code.
    case WM_DESTROY: PostQuitMessage(kQuitCode); return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Record(hwnd, msg, wParam, lParam);
  switch (msg) {
    // From here until the release, mouse messages come to the child even when the pointer is
    // outside it.
    case WM_LBUTTONDOWN: SetCapture(hwnd); return 0;
    case WM_LBUTTONUP: ReleaseCapture(); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      TextOut(dc, 4, 4, "Child", 5);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

const W16Program kProgram = {"WINDEMO", nullptr, 0, &kResources};

}  // namespace demo

using namespace demo;

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
  if (previous) return 0;
  WNDCLASS wc{};
  // The grid's cells depend on the client size, so a change of width or height must repaint the
  // whole area, not just the part uncovered.
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, "DemoIcon");
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // Windows takes a system colour number plus one as a brush; without the one, colour 0 would read
  // as no brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "DemoMainClass";
  if (!RegisterClass(&wc)) return 1;
  // The same structure serves the second class: instance and cursor carry over, everything that
  // differs is replaced.
  wc.style = 0;
  wc.lpfnWndProc = ChildProc;
  wc.hIcon = nullptr;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = "DemoChildClass";
  if (!RegisterClass(&wc)) return 1;
  // Created without WS_VISIBLE, so the child already exists when ShowWindow first shows the main
  // window.
  mainWindow = CreateWindow("DemoMainClass", "Window Demo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                            CW_USEDEFAULT, 504, 403, nullptr, nullptr, instance, nullptr);
  if (!mainWindow) return 1;
  childWindow = CreateWindow("DemoChildClass", "", WS_CHILD | WS_VISIBLE | WS_BORDER,
                             kChildRect.left, kChildRect.top, kChildRect.right - kChildRect.left,
                             kChildRect.bottom - kChildRect.top, mainWindow,
                             reinterpret_cast<HMENU>(100), instance, nullptr);
  if (!childWindow) return 1;
  ShowWindow(mainWindow, show);
  // Paints at once instead of waiting for the loop to find the queue empty.
  UpdateWindow(mainWindow);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    // Makes WM_CHAR out of key presses; without it the windows would see only the keys.
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

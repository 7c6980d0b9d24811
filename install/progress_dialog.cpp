// The modeless progress dialog that the copy and the Program Manager phase fill, and its text
// lines, a static text that repaints at once without flicker. Every operation does nothing when
// the dialog is not open, so the copy can go on after the user has closed it.
#include <cstdarg>

#include "install.h"

static const char kTextLineClass[] = "stext";

static struct {
  HWND window;
  int openCount;
  FARPROC procInstance;
} ProgressDialog;

BOOL RegisterTextLineClass() {
  WNDCLASS wc = {};
  wc.style = CS_VREDRAW | CS_HREDRAW;
  wc.lpfnWndProc = STEXTPROC;
  wc.hInstance = InstallInstance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = HandleFromValue<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kTextLineClass;
  return RegisterInstallClass(&wc);
}

HWND ProOpen(HWND owner, int templateNumber) {
  ++ProgressDialog.openCount;
  if (!ProgressDialog.window) {
    ProgressDialog.procInstance = MakeProcInstance(reinterpret_cast<FARPROC>(PRODLGPROC),
                                                   InstallInstance);
    ProgressDialog.window =
        CreateDialog(InstallInstance, MAKEINTRESOURCE(templateNumber ? templateNumber : DLG_PROGRESS),
                     owner, reinterpret_cast<DLGPROC>(ProgressDialog.procInstance));
    if (ProgressDialog.window) {
      ShowWindow(ProgressDialog.window, SW_SHOWNORMAL);
      UpdateWindow(ProgressDialog.window);
    } else {
      FreeProcInstance(ProgressDialog.procInstance);
      ProgressDialog.procInstance = nullptr;
    }
  }
  ProSetRange(100);
  ProSetPos(0);
  return ProgressDialog.window;
}

void ProClose() {
  if (ProgressDialog.openCount > 0) --ProgressDialog.openCount;
  if (ProgressDialog.window && ProgressDialog.openCount == 0)
    DestroyWindow(ProgressDialog.window);  // WM_DESTROY forgets it
}

BOOL ProSetText(int id, LPCSTR format, ...) {
  if (!ProgressDialog.window) return FALSE;
  // Formatted where the platform's limit fits, then cut to what a line keeps.
  char formatted[1024];
  va_list args;
  va_start(args, format);
  wvsprintf(formatted, format, args);
  va_end(args);
  formatted[PRO_TEXT_SIZE - 1] = 0;
  SetDlgItemText(ProgressDialog.window, id, formatted);
  return TRUE;
}

static BOOL SendToBar(UINT msg, WORD value) {
  if (!ProgressDialog.window) return FALSE;
  SendDlgItemMessage(ProgressDialog.window, IDC_PROBAR, msg, value, 0);
  return TRUE;
}

BOOL ProSetRange(WORD range) { return SendToBar(PRO_SETRANGE, range); }
BOOL ProSetPos(WORD position) { return SendToBar(PRO_SETPOS, position); }
BOOL ProAdvance(WORD by) { return SendToBar(PRO_ADVANCE, by); }

BOOL CALLBACK PRODLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      for (int id = IDC_PROLINE1; id <= IDC_PROLINE4; ++id) SetDlgItemText(dialog, id, "");
      CenterDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL && MainWindow)
        PostMessage(MainWindow, WM_COMMAND, IDM_EXITREQUEST, 0);
      return FALSE;
    case WM_DESTROY:
      // Also when its owner, MainWindow, takes it along: the operations then find it closed.
      if (dialog == ProgressDialog.window) {
        FreeProcInstance(ProgressDialog.procInstance);
        ProgressDialog = {};
      }
      return FALSE;
  }
  return FALSE;
}

LRESULT CALLBACK STEXTPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETTEXT:
      DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      UpdateWindow(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      char text[TEXT_SIZE];
      int length = GetWindowText(hwnd, text, sizeof text);
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      ExtTextOut(dc, 0, 0, ETO_OPAQUE, &r, text, UINT(length), nullptr);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

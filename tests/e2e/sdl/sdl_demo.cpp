// A small program of the layer for the end-to-end tests on a real X server: a window with an edit
// field and solid colour patches, a pop-up shown while the right button is held (as the
// calendar's zoom window), a beep on a click in the blue patch, and a smallest size to be dragged
// to. It writes what reaches it,
// one line each, to the file named by DEMO_RECORD, so that the test can compare.
#include <w16/w16.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Given to CreateWindow in the menu argument, which for a child window holds its identifier;
// GetDlgItem and WM_COMMAND find the edit field by it.
constexpr int kEditId = 100;
// Client coordinates. The right and bottom edges lie outside a RECT, so each patch is 80 by 50
// pixels and x = 330 is no longer in it.
constexpr RECT kRedPatch{250, 40, 330, 90};
constexpr RECT kBluePatch{250, 120, 330, 170};
// The whole window's size, frame included, not the client area's.
constexpr POINT kMinTrackSize{300, 200};

// Stays null when DEMO_RECORD is unset or its file cannot be opened; the program then runs without
// recording.
FILE* record = nullptr;
HINSTANCE app = nullptr;
// Set from the right button's press until its release, null otherwise.
HWND popup = nullptr;

void Record(const std::string& line) {
  if (record == nullptr) return;
  std::fputs((line + "\n").c_str(), record);
  // Flushed line by line, because the test reads the file while the program is still running.
  std::fflush(record);
}

std::string RectText(const char* what, const RECT& r) {
  return std::string(what) + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
         std::to_string(r.right) + " " + std::to_string(r.bottom);
}

// Also serves WM_SIZE, whose lParam packs width and height as mouse messages pack x and y.
std::string PointText(const char* what, LPARAM lParam) {
  POINT p = MAKEPOINT(lParam);
  return std::string(what) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
}

void FillPatch(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillPatch(dc, r, RGB(0, 255, 0));
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void OpenPopup(HWND owner, LPARAM lParam) {
  POINT p = MAKEPOINT(lParam);
  // A pop-up is placed in screen coordinates, while the mouse message gives client ones: a press
  // at client 100,150 puts the corner at the client origin plus 110,160.
  ClientToScreen(owner, &p);
  popup = CreateWindow("E2EPopup", "", WS_POPUP | WS_VISIBLE | WS_BORDER, p.x + 10, p.y + 10, 120, 60,
                       owner, nullptr, app, nullptr);
  RECT r;
  GetWindowRect(popup, &r);
  Record(RectText("popup", r));
}

LRESULT CALLBACK DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 24, hwnd,
                   reinterpret_cast<HMENU>(static_cast<intptr_t>(kEditId)), app, nullptr);
      return 0;
    case WM_GETMINMAXINFO:
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = kMinTrackSize;
      return 0;
    case WM_SIZE:
      Record(PointText("size", lParam));
      return 0;
    case WM_SETFOCUS:
      SetFocus(GetDlgItem(hwnd, kEditId));
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kEditId && HIWORD(lParam) == EN_CHANGE) {
        // Room for 127 characters and the closing null; longer text is recorded cut off.
        char text[128] = {};
        GetWindowText(GetDlgItem(hwnd, kEditId), text, sizeof text);
        Record(std::string("edit ") + text);
      }
      return 0;
    case WM_LBUTTONDOWN: {
      Record(PointText("lbuttondown", lParam));
      POINT p = MAKEPOINT(lParam);
      if (PtInRect(&kBluePatch, p)) MessageBeep(0);
      return 0;
    }
    case WM_RBUTTONDOWN:
      Record(PointText("rbuttondown", lParam));
      OpenPopup(hwnd, lParam);
      // With the capture, the release reaches this window even when the pointer has left it;
      // without it the pop-up would stay open.
      SetCapture(hwnd);
      return 0;
    case WM_RBUTTONUP:
      Record(PointText("rbuttonup", lParam));
      ReleaseCapture();
      // A release may come without a press before it, so there may be nothing to destroy.
      if (popup != nullptr) DestroyWindow(popup);
      popup = nullptr;
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      FillPatch(dc, kRedPatch, RGB(255, 0, 0));
      FillPatch(dc, kBluePatch, RGB(0, 0, 255));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // The distance is signed: a notch down arrives as 65416 in the high word and reads as -120
      // only through SHORT.
      Record("wheel " + std::to_string(static_cast<SHORT>(HIWORD(wParam))));
      break;
    case WM_SYSCOMMAND:
      // The low four bits of wParam are the system's own and must be masked off before comparing.
      if ((wParam & 0xFFF0) == SC_CLOSE) Record("syscommand close");
      // DefWindowProc must still see the command: it answers SC_CLOSE with WM_CLOSE, and that by
      // destroying the window, so "syscommand close" is recorded before "close".
      break;
    case WM_CLOSE:
      Record("close");
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool Register(const char* name, WNDPROC proc) {
  WNDCLASS wc = {};
  wc.lpfnWndProc = proc;
  wc.hInstance = app;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  // Set first, since Register and the window procedures use it.
  app = instance;
  if (const char* path = std::getenv("DEMO_RECORD")) record = std::fopen(path, "w");
  if (!Register("E2EDemo", DemoProc) || !Register("E2EPopup", PopupProc)) return 1;
  HWND hwnd = CreateWindow("E2EDemo", "SDL Demo", WS_OVERLAPPEDWINDOW, 120, 80, 400, 300, nullptr, nullptr,
                           instance, nullptr);
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);
  RECT r;
  GetWindowRect(hwnd, &r);
  POINT client{0, 0};
  ClientToScreen(hwnd, &client);
  HWND edit = GetDlgItem(hwnd, kEditId);
  RECT er;
  GetWindowRect(edit, &er);
  Record(RectText("window", r));
  RECT cr;
  GetClientRect(hwnd, &cr);
  Record("client " + std::to_string(client.x) + " " + std::to_string(client.y) + " " + std::to_string(cr.right) + " " +
         std::to_string(cr.bottom));
  HDC dc = GetDC(hwnd);
  Record("screen " + std::to_string(GetDeviceCaps(dc, HORZRES)) + " " + std::to_string(GetDeviceCaps(dc, VERTRES)) +
         " " + std::to_string(GetDeviceCaps(dc, LOGPIXELSY)));
  ReleaseDC(hwnd, dc);
  // Recorded after the other start-up lines: the test waits for a line beginning "edit " before it
  // reads the window and client ones.
  Record(RectText("edit", er));
  MSG msg;
  // Ends on the WM_QUIT that WM_DESTROY posts; its wParam is the exit code, 0.
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (record != nullptr) std::fclose(record);
  return static_cast<int>(msg.wParam);
}

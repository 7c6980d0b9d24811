// A small program for the script tests, run as a child process: it writes what reaches it into
// its window ("click 30,40", "wheel -120 50,60", "typed: Hello"), so that the drawing log and
// the snapshots show it.
// F5 makes it compute forever, to show that a script does not hang on such a program.
#include <w16/w16.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> lines;
std::string typed;

void Note(HWND hwnd, const char* what, LPARAM lParam) {
  POINT p = MAKEPOINT(lParam);
  lines.push_back(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT CALLBACK DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN: Note(hwnd, "click", lParam); return 0;
    case WM_LBUTTONDBLCLK: Note(hwnd, "dblclick", lParam); return 0;
    case WM_RBUTTONDOWN: SetCapture(hwnd); return 0;  // the release may come from outside
    case WM_RBUTTONUP:
      ReleaseCapture();
      Note(hwnd, "rup", lParam);
      return 0;
    case WM_MOUSEWHEEL: {
      POINT p = MAKEPOINT(lParam);  // on the screen
      ScreenToClient(hwnd, &p);
      lines.push_back("wheel " + std::to_string(static_cast<SHORT>(HIWORD(wParam))) + " " + std::to_string(p.x) +
                      "," + std::to_string(p.y));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_CHAR:
      typed += static_cast<char>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_F5) {
        for (volatile bool busy = true; busy;) {
        }
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      std::string first = "typed: " + typed;
      TextOut(dc, 10, 10, first.c_str(), static_cast<int>(first.size()));
      int y = 30;
      for (const std::string& line : lines) {
        TextOut(dc, 10, y, line.c_str(), static_cast<int>(line.size()));
        y += 18;
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASS wc = {};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DemoProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "ScriptDemo";
  if (!RegisterClass(&wc)) return 1;
  HWND hwnd = CreateWindow("ScriptDemo", "Script Demo", WS_OVERLAPPEDWINDOW, 40, 30, 320, 220,
                           nullptr, nullptr, instance, nullptr);
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

// A small program of the layer for the session tests: one top-level window of class
// "PeerClass" titled by its command line, with a list box inside, answering test messages and a
// DDE conversation (application "PEER", topic "TOPIC") whose executes become its title.
#include <cstring>
#include <string>

#include <w16/w16.h>

namespace {

constexpr UINT kAdd = WM_USER + 1;  // returns wParam + lParam
constexpr UINT kAskBack = WM_USER + 2;  // sends kAnswer to wParam, returns its result + 1
constexpr UINT kAnswer = WM_USER + 3;
constexpr UINT kPostBack = WM_USER + 4;  // posts kPosted to wParam with lParam * 2
constexpr UINT kPosted = WM_USER + 5;
constexpr UINT kListBox = WM_USER + 6;  // returns the list box
constexpr UINT kOrigin = WM_USER + 7;  // returns MAKELONG(left, top) of its window
constexpr UINT kSize = WM_USER + 8;  // returns MAKELONG(width, height) of its window

HWND listBox = nullptr;

bool Names(ATOM atom, const char* name) {
  char text[256];
  return atom != 0 && GlobalGetAtomName(atom, text, sizeof text) > 0 && lstrcmpi(text, name) == 0;
}

LRESULT CALLBACK PeerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND other = reinterpret_cast<HWND>(wParam);
  switch (msg) {
    case kAdd: return static_cast<LRESULT>(wParam) + lParam;
    case kAskBack: return SendMessage(other, kAnswer, 0, 0) + 1;
    case kPostBack: PostMessage(other, kPosted, reinterpret_cast<WPARAM>(hwnd), lParam * 2); return 0;
    case kListBox: return reinterpret_cast<LRESULT>(listBox);
    case kOrigin:
    case kSize: {
      RECT r;
      GetWindowRect(hwnd, &r);
      return msg == kOrigin ? MAKELONG(r.left, r.top) : MAKELONG(r.right - r.left, r.bottom - r.top);
    }
    case WM_DDE_INITIATE:
      if (Names(LOWORD(lParam), "PEER") && Names(HIWORD(lParam), "TOPIC"))
        SendMessage(other, WM_DDE_ACK, reinterpret_cast<WPARAM>(hwnd),
                    MAKELONG(GlobalAddAtom("PEER"), GlobalAddAtom("TOPIC")));
      return 0;
    case WM_DDE_EXECUTE: {
      HGLOBAL block = HIWORD(lParam);
      const char* text = static_cast<const char*>(GlobalLock(block));
      bool ok = text != nullptr && (GlobalFlags(block) & GMEM_DDESHARE);
      if (text) {
        SetWindowText(hwnd, std::string(text, strnlen(text, GlobalSize(block))).c_str());
        GlobalUnlock(block);
      }
      PostMessage(other, WM_DDE_ACK, reinterpret_cast<WPARAM>(hwnd), MAKELONG(ok ? DDE_FACK : 0, block));
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PeerProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "PeerClass";
  if (!RegisterClass(&wc)) return 1;
  HWND hwnd = CreateWindow("PeerClass", commandLine, WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr,
                           instance, nullptr);
  if (!hwnd) return 1;
  listBox = CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, hwnd, nullptr, instance, nullptr);
  ShowWindow(hwnd, show);
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
  return static_cast<int>(m.wParam);
}

// Sent messages: a direct, re-entrant call of the window procedure, as within one Windows task.
#include "user_internal.h"

using namespace w16::user;

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (w == nullptr || w->proc == nullptr) return 0;
  return w->proc(hwnd, msg, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

// Messages sent by another program arrive through the session; within one program a sent
// message is a plain call.
BOOL InSendMessage() { return FALSE; }

// Sent messages: a direct, re-entrant call of the window procedure, as within one Windows task;
// a window of another program and a broadcast go through the session.
#include "user/program_procs.h"
#include "user/session_link.h"
#include "user/user_internal.h"

using namespace w16::user;

W16_CALLS_PROGRAM_PROCS LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops = TopLevels();  // a window may come or go meanwhile
    for (HWND h : tops) SendMessage(h, msg, wParam, lParam);
    foreign::BroadcastToForeign(msg, wParam, lParam, false);
    return 0;
  }
  Window* w = Find(hwnd);
  if (w == nullptr) {
    LRESULT result = 0;
    foreign::SendToForeign(hwnd, msg, wParam, lParam, &result);
    return result;
  }
  if (w->proc == nullptr) return 0;
  return w->proc(hwnd, msg, wParam, lParam);
}

W16_CALLS_PROGRAM_PROCS LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

// Messages sent by another program arrive through the session; within one program a sent
// message is a plain call.
BOOL InSendMessage() { return foreign::InForeignSend(); }

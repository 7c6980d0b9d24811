// The session while it holds this program alone: no other instance runs, no other program's
// windows can be found.
#include "session.h"

namespace w16::session {

HINSTANCE PreviousInstance(const char*) { return nullptr; }

HWND FindForeignWindow(LPCSTR, LPCSTR) { return nullptr; }

bool SendToForeign(HWND, UINT, WPARAM, LPARAM, LRESULT*) { return false; }

bool PostToForeign(HWND, UINT, WPARAM, LPARAM) { return false; }

void BroadcastToForeign(UINT, WPARAM, LPARAM, bool) {}

}  // namespace w16::session

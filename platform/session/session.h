// The per-user session as USER and the program entry see it: other running programs, their
// windows, and whether an instance of this program runs already. For now the session holds this
// program alone; the interface stays when other processes join it.
#pragma once
#include <w16/user.h>

namespace w16::session {

// The instance of another running copy of the program with this module name, or 0.
HINSTANCE PreviousInstance(const char* moduleName);

// A top-level window of another program of the session with this class and title (either may
// be null: any), or 0.
HWND FindForeignWindow(LPCSTR className, LPCSTR title);

// Messages to windows that are not this program's: false when no program of the session has
// the window. Sent messages wait for the answer (result).
bool SendToForeign(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
bool PostToForeign(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A broadcast reaches the top-level windows of the other programs too.
void BroadcastToForeign(UINT msg, WPARAM wParam, LPARAM lParam, bool post);

}  // namespace w16::session

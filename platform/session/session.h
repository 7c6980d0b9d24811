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

}  // namespace w16::session

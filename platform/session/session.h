// The per-user session as USER (through its session link) and the program entry see it: other
// running programs, their top-level windows, messages to them, and whether an instance of this
// program runs already.
// A program joins the session lazily, the first time any of these is used; when the session
// folder cannot be used the program runs alone and these answer as for an empty session.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include <w16/user.h>

#include "user/session_link.h"

namespace w16::session {

// The instance of another running copy of the program with this module name, or 0.
HINSTANCE PreviousInstance(const char* moduleName);

// The window handles this program may hand out (first, last; both even): a range of its own,
// so that handles are unique across the session.
void HandleRange(uintptr_t* first, uintptr_t* last);

// Called whenever the program looks at its queue: serves what other programs sent meanwhile
// (sent messages are answered, posted ones join the queue) and keeps this program's record of
// its windows up to date.
void ServeIncoming();
// True while a window procedure runs for a message sent by another program.
bool InForeignSend();

using user::ForeignWindow;  // what the session knows of another program's top-level window

// False when no other program of the session has this window (info may be null).
bool LookUpForeign(HWND hwnd, ForeignWindow* info);
// The other programs' top-level windows, frontmost program first, each in its own z-order.
std::vector<HWND> ForeignTopLevels();

// A top-level window of another program of the session with this class and title (either may
// be null: any), or 0.
HWND FindForeignWindow(LPCSTR className, LPCSTR title);

// Messages to windows that are not this program's: false when no program of the session has
// the window. Sent messages wait for the answer (result), serving meanwhile what is sent to us.
bool SendToForeign(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
bool PostToForeign(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A broadcast reaches the top-level windows of the other programs too.
void BroadcastToForeign(UINT msg, WPARAM wParam, LPARAM lParam, bool post);

// Window operations carried out by the program that owns the window; false when no program of
// the session has it, else result holds what the function returned there.
using user::WindowOp;
bool CallForeign(HWND hwnd, WindowOp op, int argument, BOOL* result);

// The process of the program that has this window: this one for a window of its own, another
// program's for one of the session; 0 for a window that no program has.
pid_t ProcessOfWindow(HWND hwnd);

// The link through which USER reaches these functions.
const user::SessionLink& Link();

}  // namespace w16::session

// What the dialog manager and the rest of USER share with the window classes' kit
// (w16/control_kit.h): per-window state, notifications to the parent, the control's font.
#pragma once
#include <w16/control_kit.h>

namespace w16::user {

template <class T> using WindowData = W16WindowData<T>;  // w16/control_kit.h

// WM_COMMAND to the parent: wParam the id, lParam the control (low word) and the code.
void NotifyParent(HWND control, int code);
// The font set by WM_SETFONT, or the system font.
HFONT ControlFont(HFONT set);
// A brush of one colour for one fill.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
// A child of a dialog gets the focus: the default push button follows it (SetFocus calls it).
void TrackDefaultButton(HWND focused);
LRESULT CALLBACK DialogClassProc(HWND, UINT, WPARAM, LPARAM);
extern const char kDialogClass[];

}  // namespace w16::user

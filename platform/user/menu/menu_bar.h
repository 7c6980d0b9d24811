// What the window manager (frame painting, non-client input) needs of the menu code: the menu bar
// in a window's frame and the system menu. Implemented with the menus; called by the frame.
#pragma once
#include <w16/user.h>

namespace w16::user {

// Height in pixels of the menu bar of hwnd's menu laid out in a frame of the given outer width
// (wrapping to more rows when needed); 0 when the window has no menu.
int MenuBarHeight(HWND hwnd, int windowWidth);
// Paints the menu bar into a DC of the whole window (GetWindowDC), in the rectangle bar.
void PaintMenuBar(HWND hwnd, HDC windowDC, const RECT& bar);
// A left press on the menu bar at a screen point: runs the menu's modal loop (pop-ups, nested
// pop-ups) and posts WM_COMMAND with the chosen item's id, as Windows does.
void TrackMenuBar(HWND hwnd, POINT screenPoint);
// Alt or F10 alone (key 0), or Alt with a letter (key = the character): opens the menu bar by
// keyboard and runs the modal loop. Returns false when the window has no menu to open.
bool TrackMenuBarKey(HWND hwnd, int key);
// The system menu box was pressed (or Alt+Space): runs the system menu and sends WM_SYSCOMMAND
// with SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE or SC_TASKLIST.
void TrackSystemMenu(HWND hwnd);

}  // namespace w16::user

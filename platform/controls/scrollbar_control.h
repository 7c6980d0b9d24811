// The "ScrollBar" control as the list box and dialogs use it: range, position, the arrow
// buttons, the page areas and the thumb, reporting WM_VSCROLL/WM_HSCROLL to its parent.
#pragma once
#include <w16/user.h>

namespace w16::controls {

void ScrollBarSetRange(HWND bar, int min, int max, bool redraw);
void ScrollBarGetRange(HWND bar, int* min, int* max);
int ScrollBarSetPos(HWND bar, int pos, bool redraw);  // the previous position
int ScrollBarGetPos(HWND bar);

}  // namespace w16::controls

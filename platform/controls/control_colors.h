// The colours a control paints with, asked of its parent with WM_CTLCOLOR before it paints.
#pragma once
#include <w16/user.h>

namespace w16::controls {

// Sends WM_CTLCOLOR (wParam the DC, lParam the control and type) to the parent, which sets the
// DC's text and background colours and answers the background brush; without a parent, or with
// no brush in the answer, the defaults of DefWindowProc. The DC keeps the colours set.
HBRUSH ControlColors(HWND control, HDC dc, int type);

}  // namespace w16::controls

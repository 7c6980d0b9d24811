// The 3-D faces of Windows 3.1: push buttons (black rounded outline, white and grey bevel, the
// thick frame of the default button), the arrow buttons and thumb of scroll bars, and lines.
#pragma once
#include <w16/user.h>

namespace w16::user {

void DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour);  // x2, y2 excluded
// The outline and bevel of a push button filling rect; returns the face inside the bevel.
RECT DrawPushButtonFrame(HDC dc, const RECT& rect, bool pressed, bool isDefault);
// A raised square face with a bevel and a black frame (scroll bar arrows and thumbs).
RECT DrawRaisedBox(HDC dc, const RECT& rect, bool pressed);
// A solid triangle pointing in a direction: 0 up, 1 down, 2 left, 3 right.
void DrawArrowGlyph(HDC dc, const RECT& box, int direction, COLORREF colour);

}  // namespace w16::user

// WM_CTLCOLOR as the standard controls send it before painting: the parent (a dialog, or a
// program's window) chooses the text and background colours and the background brush.
#include "controls/control_colors.h"

namespace w16::controls {

HBRUSH ControlColors(HWND control, HDC dc, int type) {
  WPARAM wParam = static_cast<WPARAM>(HandleValue(dc));
  LPARAM lParam = MAKELPARAM(static_cast<WORD>(HandleValue(control)), type);
  HWND parent = GetParent(control);
  if (parent) {
    if (LRESULT brush = SendMessage(parent, WM_CTLCOLOR, wParam, lParam))
      return HandleFromValue<HBRUSH>(static_cast<uintptr_t>(brush));
  }
  return HandleFromValue<HBRUSH>(static_cast<uintptr_t>(DefWindowProc(control, WM_CTLCOLOR, wParam, lParam)));
}

}  // namespace w16::controls

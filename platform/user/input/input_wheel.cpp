// The mouse wheel, which Windows 3.1 did not know: as later Windows did, a notch goes as
// WM_MOUSEWHEEL to the window under the pointer (or the capture); DefWindowProc turns it into
// WM_VSCROLL line steps for a window with a scroll bar and hands it to the parent otherwise, so
// programs of the period scroll without knowing of the wheel.
#include "host/host.h"
#include "user/user_internal.h"

namespace w16::user {

void DeliverWheel(const host::HostEvent& e) {
  int delta = e.w;
  if (delta == 0) return;
  POINT pt = {e.x, e.y};
  HWND target = GetCapture();
  if (target == nullptr) target = WindowFromPoint(pt);
  Window* w = Find(target);
  Window* top = TopLevelOf(w);
  // A window behind a modal one, or a disabled control, is not scrolled.
  if (w == nullptr || top == nullptr || (top->style & WS_DISABLED) || (w->style & WS_DISABLED)) return;
  WPARAM keys = 0;
  if (e.shift) keys |= MK_SHIFT;
  if (e.control) keys |= MK_CONTROL;
  uint32_t time = e.timeMs ? e.timeMs : host::Backend().now();
  WPARAM wParam = static_cast<DWORD>(MAKELONG(keys, static_cast<WORD>(static_cast<SHORT>(delta))));
  PostInput(MSG{target, WM_MOUSEWHEEL, wParam, MAKELPARAM(pt.x, pt.y), time, pt});
}

LRESULT DefaultWheel(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  if (!(w->style & WS_VSCROLL)) {
    if (w->parent && !IsTopLevel(w)) return SendMessage(w->parent, WM_MOUSEWHEEL, wParam, lParam);
    return 0;
  }
  int lines = W16WheelLines(wParam);
  WPARAM code = lines > 0 ? SB_LINEUP : SB_LINEDOWN;
  for (int i = lines < 0 ? -lines : lines; i > 0 && IsWindow(hwnd); --i) SendMessage(hwnd, WM_VSCROLL, code, 0);
  if (lines != 0 && IsWindow(hwnd)) SendMessage(hwnd, WM_VSCROLL, SB_ENDSCROLL, 0);
  return 0;
}

}  // namespace w16::user

int W16WheelLines(WPARAM wParam) { return static_cast<SHORT>(HIWORD(wParam)) * 3 / 120; }

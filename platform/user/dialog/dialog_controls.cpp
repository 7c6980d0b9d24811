// Helpers shared by the standard controls, and the registration of their classes.
#include "user/dialog/dialog_controls.h"

#include <w16/gdi.h>

#include "gdi/surface.h"
#include "user/menu/menu_track.h"

namespace w16::user {

void NotifyParent(HWND control, int code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
              MAKELPARAM(static_cast<WORD>(HandleValue(control)), code));
}

HFONT ControlFont(HFONT set) { return set ? set : w16::gdi::SystemFont(); }

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void RegisterStandardControls() {
  static bool done = false;
  if (done) return;
  done = true;
  struct Entry {
    const char* name;
    WNDPROC proc;
    UINT style;
    LPCSTR cursor;
  };
  const Entry entries[] = {
      {"Button", ButtonProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
      {"Static", StaticProc, CS_PARENTDC, IDC_ARROW},
      {"Edit", EditProc, CS_DBLCLKS, IDC_IBEAM},
      {"ListBox", ListBoxProc, CS_DBLCLKS, IDC_ARROW},
      {"ScrollBar", ScrollBarProc, CS_DBLCLKS, IDC_ARROW},
      {kDialogClass, DialogClassProc, CS_SAVEBITS, IDC_ARROW},
      {kMenuPopupClass, MenuPopupProc, CS_SAVEBITS, IDC_ARROW},
  };
  for (const Entry& e : entries) {
    WNDCLASS wc{};
    wc.style = e.style | CS_GLOBALCLASS;
    wc.lpfnWndProc = e.proc;
    wc.hCursor = LoadCursor(nullptr, e.cursor);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = e.name;
    RegisterClass(&wc);
  }
}

}  // namespace w16::user

// Helpers shared by the standard controls, and the registration of the system classes.
#include "user/dialog/dialog_controls.h"

#include <w16/gdi.h>

#include "gdi/surface.h"
#include "user/menu/menu_track.h"
#include "user/room_hooks.h"

namespace w16::user {

// Gives controls their common services, and registers the dialog and menu popup classes once per
// process. RegisterSystemClasses also calls the registrar stored by SetControlClassRegistrar,
// which must therefore be set before the first registration. A control without a parent notifies
// nobody.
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

namespace {
void (*controlRegistrar)() = nullptr;
}  // namespace

void SetControlClassRegistrar(void (*registrar)()) { controlRegistrar = registrar; }

void RegisterSystemClasses() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a nested call from the registrar returns at once.
  done = true;
  struct Entry {
    const char* name;
    WNDPROC proc;
    UINT style;
  };
  const Entry entries[] = {
      {kDialogClass, DialogClassProc, CS_SAVEBITS},
      {kMenuPopupClass, MenuPopupProc, CS_SAVEBITS},
  };
  for (const Entry& e : entries) {
    WNDCLASS wc{};
    wc.style = e.style | CS_GLOBALCLASS;
    wc.lpfnWndProc = e.proc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A class background may be a system colour index plus one, which keeps index 0 distinct from
    // a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = e.name;
    RegisterClass(&wc);
  }
  if (controlRegistrar) controlRegistrar();
}

}  // namespace w16::user

// Building a dialog from its template: the font and dialog base units, the window sized so its
// client area matches the template, the controls, WM_INITDIALOG and the focus rule.
#include <algorithm>
#include <vector>

#include "user/dialog/dialog_controls.h"
#include "user/room_hooks.h"
#include "user/dialog/dialog_state.h"
#include "user/resource_lookup.h"
#include "user/user_internal.h"

namespace w16::user {
namespace {

int Round(int value, int numerator, int denominator) {
  long long v = static_cast<long long>(value) * numerator;
  return static_cast<int>(v >= 0 ? (v + denominator / 2) / denominator
                                 : (v - denominator / 2) / denominator);
}

// The template's font, as Windows 3.1 made it: bold, at the point size for the screen.
HFONT CreateDialogFont(const W16DialogTemplate* t) {
  if (!t->fontName || !*t->fontName) return nullptr;
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return CreateFont(-Round(t->pointSize, dpi, 72), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    VARIABLE_PITCH | FF_SWISS, t->fontName);
}

void MeasureBaseUnits(DialogState& d) {
  if (!d.font) {
    LONG units = GetDialogBaseUnits();
    d.baseX = LOWORD(units);
    d.baseY = HIWORD(units);
    return;
  }
  // The width unit is the mean width of the 52 letters, as Windows measures a dialog font: the
  // outline faces that stand in for the screen fonts have wide narrow letters, and their mean
  // character width would cut the texts that the templates sized for the screen fonts.
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, d.font);
  TEXTMETRIC tm{};
  GetTextMetrics(screen, &tm);
  int letters = LOWORD(GetTextExtent(screen, kLetters, 52));
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  d.baseX = letters > 0 ? (letters + 26) / 52 : 8;
  d.baseY = tm.tmHeight > 0 ? tm.tmHeight : 16;
}

WindowData<DialogState>& Dialogs() {
  static WindowData<DialogState> dialogs;
  return dialogs;
}

// A dialog that its template would put partly off the screen is moved onto it, as Windows does,
// so that its buttons stay within reach; and off the desktop's panels, which would cover them.
void KeepOnScreen(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  RECT area = WorkArea();
  int x = std::max<int>(area.left, std::min<int>(r.left, area.right - (r.right - r.left)));
  int y = std::max<int>(area.top, std::min<int>(r.top, area.bottom - (r.bottom - r.top)));
  if (x != r.left || y != r.top)
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

const char kDialogClass[] = "#32770";

DialogState* FindDialog(HWND dialog) { return dialog ? Dialogs().Find(dialog) : nullptr; }

void ForgetDialog(HWND dialog) {
  DialogState* d = FindDialog(dialog);
  if (!d) return;
  if (d->font) DeleteObject(d->font);
  Dialogs().Detach(dialog);
}

int DialogUnitsX(const DialogState& d, int x) { return Round(x, d.baseX, 4); }
int DialogUnitsY(const DialogState& d, int y) { return Round(y, d.baseY, 8); }

POINT SizeToClient(HWND dialog, int width, int height) {
  // Measured on a size large enough that no part of the frame is cut away.
  SetWindowPos(dialog, nullptr, 0, 0, width + 100, height + 100,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT windowRect, client;
  GetWindowRect(dialog, &windowRect);
  GetClientRect(dialog, &client);
  POINT outer{width + (windowRect.right - windowRect.left) - client.right,
              height + (windowRect.bottom - windowRect.top) - client.bottom};
  SetWindowPos(dialog, nullptr, 0, 0, outer.x, outer.y, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return outer;
}

HWND FirstTabStop(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

HWND CreateDialogFromTemplate(HINSTANCE instance, const W16DialogTemplate* t, HWND owner,
                              DLGPROC proc, LPARAM param, ModalRun* modal) {
  if (!t) return nullptr;
  RegisterSystemClasses();
  DialogState probe;
  probe.font = CreateDialogFont(t);
  MeasureBaseUnits(probe);
  int width = DialogUnitsX(probe, t->cx), height = DialogUnitsY(probe, t->cy);
  POINT origin{DialogUnitsX(probe, t->x), DialogUnitsY(probe, t->y)};
  // An x of 0x8000, CW_USEDEFAULT in a template's 16 bits, is the default place of a window.
  bool defaultPlace = t->x == 0x8000 || t->x == -0x8000;
  if (defaultPlace)
    origin = NextDefaultPosition();
  else if (owner && !(t->style & DS_ABSALIGN))  // relative to the owner's client area, or the screen
    ClientToScreen(owner, &origin);
  DWORD style = (t->style & ~(WS_VISIBLE | 0xFFFFL)) | WS_CLIPSIBLINGS;
  if (!(style & WS_CHILD)) style |= WS_POPUP;
  DWORD exStyle = (t->style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  if (t->style & DS_SYSMODAL) exStyle |= WS_EX_TOPMOST;
  HMENU menu = t->menu ? LoadMenu(instance, t->menu) : nullptr;
  HWND dialog = CreateWindowEx(exStyle, t->className ? t->className : kDialogClass,
                               t->caption ? t->caption : "", style, origin.x, origin.y, width,
                               height, owner, menu, instance, nullptr);
  if (!dialog) {
    if (probe.font) DeleteObject(probe.font);
    return nullptr;
  }
  DialogState& d = Dialogs().Attach(dialog);
  d = probe;
  d.proc = proc;
  d.param = param;
  d.modal = modal;
  SizeToClient(dialog, width, height);  // the template gives the client area
  if (!(style & WS_CHILD)) KeepOnScreen(dialog);
  for (const W16DialogControl& c : t->controls) {
    HWND control = CreateWindowEx(0, c.className, c.text ? c.text : "",
                                  (c.style | WS_CHILD) & ~WS_POPUP, DialogUnitsX(d, c.x),
                                  DialogUnitsY(d, c.y), DialogUnitsX(d, c.cx),
                                  DialogUnitsY(d, c.cy), dialog,
                                  reinterpret_cast<HMENU>(static_cast<intptr_t>(static_cast<WORD>(c.id))),
                                  instance, nullptr);
    if (!control) {
      DestroyWindow(dialog);
      return nullptr;
    }
    if (d.font) SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(d.font), FALSE);
    if (!d.defId && (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
      d.defId = c.id;
  }
  if (modal && owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    modal->ownerDisabled = true;
  }
  HWND first = FirstTabStop(dialog);
  if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param)) {
    // A true answer: the first tab stop gets the focus (an edit field all selected).
    if (first) {
      SetFocus(first);
      if (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(first, EM_SETSEL, 0, MAKELPARAM(0, -1));
    }
  }
  if (DialogState* still = FindDialog(dialog)) {
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus)) still->lastFocus = focus;
  }
  return IsWindow(dialog) ? dialog : nullptr;
}

}  // namespace w16::user

// The dialog window's own behaviour: DefDlgProc (the dialog procedure first, then the default
// handling of close, focus, activation, DM_GETDEFID), EndDialog and the default push button
// that follows the focus among push buttons.
#include "user/dialog/dialog_controls.h"
#include "user/dialog/dialog_state.h"
#include "user/program_procs.h"

namespace w16::user {
namespace {

bool IsPushButton(HWND control) {
  return SendMessage(control, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

// Gives the thick frame to one push button and takes it from every other.
void ShowAsDefault(HWND dialog, HWND chosen) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    LRESULT code = SendMessage(c, WM_GETDLGCODE, 0, 0);
    if (c == chosen && (code & DLGC_UNDEFPUSHBUTTON))
      SendMessage(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    else if (c != chosen && (code & DLGC_DEFPUSHBUTTON))
      SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
}

void RestoreFocus(HWND dialog, DialogState& d) {
  HWND target = d.lastFocus && IsWindow(d.lastFocus) && IsChild(dialog, d.lastFocus)
                    ? d.lastFocus
                    : FirstTabStop(dialog);
  if (target) SetFocus(target);
}

}  // namespace

void TrackDefaultButton(HWND focused) {
  HWND dialog = GetParent(focused);
  DialogState* d = FindDialog(dialog);
  if (!d) return;
  d->lastFocus = focused;
  if (IsPushButton(focused))
    ShowAsDefault(dialog, focused);
  else
    ShowAsDefault(dialog, d->defId ? GetDlgItem(dialog, d->defId) : nullptr);
}

LRESULT CALLBACK DialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefDlgProc(hwnd, msg, wParam, lParam);
}

}  // namespace w16::user

using namespace w16::user;

void EndDialog(HWND dialog, int result) {
  DialogState* d = FindDialog(dialog);
  if (!d) return;
  if (ModalRun* run = d->modal) {
    run->ended = true;
    run->result = result;
    // The owner comes back before the dialog goes, so that it is activated next.
    if (run->ownerDisabled && run->owner) EnableWindow(run->owner, TRUE);
    run->ownerDisabled = false;
  }
  ShowWindow(dialog, SW_HIDE);
}

W16_CALLS_PROGRAM_PROCS LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogState* d = FindDialog(dialog);
  if (!d) return DefWindowProc(dialog, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    if (d->proc) d->proc(dialog, msg, wParam, lParam);
    ForgetDialog(dialog);
    return DefWindowProc(dialog, msg, wParam, lParam);
  }
  if (d->proc) {
    BOOL handled = d->proc(dialog, msg, wParam, lParam);
    d = FindDialog(dialog);  // the procedure may have destroyed the dialog
    if (!d) return handled;
    // WM_INITDIALOG's answer is the focus rule; handled messages stop here.
    if (msg == WM_INITDIALOG || handled) return handled;
  }
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(dialog, &client);
      FillSolid(reinterpret_cast<HDC>(wParam), client, GetSysColor(COLOR_WINDOW));
      return 1;
    }
    case WM_CLOSE: {
      // Close is Cancel, unless a Cancel button is there and disabled.
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) return 0;
      PostMessage(dialog, WM_COMMAND, IDCANCEL,
                  MAKELPARAM(static_cast<WORD>(HandleValue(cancel)), BN_CLICKED));
      return 0;
    }
    case WM_SETFOCUS:
      RestoreFocus(dialog, *d);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        RestoreFocus(dialog, *d);
      } else {
        HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus)) d->lastFocus = focus;
      }
      return 0;
    case WM_SHOWWINDOW:
      if (!wParam) {
        HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus)) d->lastFocus = focus;
      }
      return DefWindowProc(dialog, msg, wParam, lParam);
    case DM_GETDEFID:
      return d->defId ? MAKELONG(d->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      d->defId = static_cast<int>(wParam);
      if (!IsPushButton(GetFocus())) ShowAsDefault(dialog, GetDlgItem(dialog, d->defId));
      return TRUE;
    case WM_NEXTDLGCTL: {
      HWND target = lParam ? reinterpret_cast<HWND>(wParam)
                           : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (target) {
        SetFocus(target);
        if (SendMessage(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
          SendMessage(target, EM_SETSEL, 0, MAKELPARAM(0, -1));
      }
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
    case WM_COMMAND:
      return 0;  // an unhandled command goes nowhere, as in Windows
  }
  return DefWindowProc(dialog, msg, wParam, lParam);
}

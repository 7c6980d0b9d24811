// The dialog keyboard: IsDialogMessage with Tab and Shift+Tab over the tab stops, arrows within
// a group, Enter for the default push button (else IDOK), Esc for IDCANCEL and access keys;
// and the tab and group orders themselves.
#include <cctype>

#include "user/dialog/dialog_controls.h"
#include "user/dialog/dialog_state.h"
#include "user/dialog/static_text.h"

namespace w16::user {
namespace {

LONG Style(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE); }
// A control's own WS_VISIBLE and WS_DISABLED decide, as in Windows: the tab order is the same
// in WM_INITDIALOG, before the dialog is shown, as after.
bool Usable(HWND c) { return (Style(c) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }
LRESULT Code(HWND c, MSG* msg = nullptr) {
  return SendMessage(c, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

HWND Next(HWND dialog, HWND c) {
  HWND n = GetWindow(c, GW_HWNDNEXT);
  return n ? n : GetWindow(dialog, GW_CHILD);
}
HWND Prev(HWND dialog, HWND c) {
  HWND p = GetWindow(c, GW_HWNDPREV);
  return p ? p : GetWindow(GetWindow(dialog, GW_CHILD), GW_HWNDLAST);
}

// The dialog's child that holds hwnd (a control may have children of its own).
HWND ControlOf(HWND dialog, HWND hwnd) {
  while (hwnd && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
  return hwnd;
}

void Focus(HWND control) {
  SetFocus(control);
  if (Code(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

void Command(HWND dialog, int id, HWND control) {
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id),
              MAKELPARAM(static_cast<WORD>(HandleValue(control)), BN_CLICKED));
}

// Enter: the focused push button, else the default button, else IDOK.
void PressDefault(HWND dialog, HWND focus) {
  if (focus && (Code(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    if (IsWindowEnabled(focus)) SendMessage(focus, BM_CLICK, 0, 0);
    return;
  }
  LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  int id = HIWORD(def) == DC_HASDEFID ? static_cast<SHORT>(LOWORD(def)) : IDOK;
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) return;
  Command(dialog, id, button);
}

// An access key: a button is pressed (a check box toggled), a static passes the focus to the
// next control that takes it.
bool AccessKeyPressed(HWND dialog, HWND focus, char key) {
  key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  HWND first = GetWindow(dialog, GW_CHILD);
  if (!first) return false;
  HWND start = focus ? ControlOf(dialog, focus) : Prev(dialog, first);
  for (HWND c = Next(dialog, start);; c = Next(dialog, c)) {
    char text[256];
    GetWindowText(c, text, sizeof text);
    LRESULT code = Code(c);
    bool prefixed = !((code & DLGC_STATIC) && (Style(c) & SS_NOPREFIX));
    if (prefixed && Usable(c) && AccessKey(text) == key) {
      if (code & DLGC_STATIC) {
        HWND target = Next(dialog, c);
        while (target != c && (!Usable(target) || (Code(target) & DLGC_STATIC)))
          target = Next(dialog, target);
        if (target != c) Focus(target);
      } else if (code & DLGC_BUTTON) {
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) SetFocus(c);
        SendMessage(c, BM_CLICK, 0, 0);
      } else {
        Focus(c);
      }
      return true;
    }
    if (c == start) return false;
  }
}

void MoveInGroup(HWND dialog, HWND control, bool previous) {
  HWND target = GetNextDlgGroupItem(dialog, control, previous);
  if (!target || target == control) return;
  SetFocus(target);
  if (Code(target) & DLGC_RADIOBUTTON) {
    if ((Style(target) & 0x0F) == BS_AUTORADIOBUTTON) SendMessage(target, BM_CLICK, 0, 0);
  }
}

}  // namespace
}  // namespace w16::user

using namespace w16::user;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  HWND first = GetWindow(dialog, GW_CHILD);
  if (!first) return nullptr;
  HWND start = control ? ControlOf(dialog, control) : (previous ? first : Prev(dialog, first));
  if (!start) start = first;
  HWND c = start;
  do {
    c = previous ? Prev(dialog, c) : Next(dialog, c);
    if ((Style(c) & WS_TABSTOP) && Usable(c)) return c;
  } while (c != start);
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  HWND first = GetWindow(dialog, GW_CHILD);
  if (!first) return nullptr;
  if (!control) control = first;
  control = ControlOf(dialog, control);
  // The group runs from a WS_GROUP control up to the next one.
  HWND c = control;
  for (;;) {
    if (previous) {
      if (Style(c) & WS_GROUP) {
        // Back to the group's last control: walk forward to before the next group start.
        HWND last = c;
        for (HWND n = Next(dialog, last); n != c && !(Style(n) & WS_GROUP) && n != first;
             n = Next(dialog, n))
          last = n;
        c = last;
      } else {
        c = Prev(dialog, c);
      }
    } else {
      HWND n = Next(dialog, c);
      if ((Style(n) & WS_GROUP) || n == first) {
        // Wrap to the group's start.
        while (!(Style(c) & WS_GROUP) && c != first) c = Prev(dialog, c);
      } else {
        c = n;
      }
    }
    if (c == control) return control;
    if (Usable(c)) return c;
  }
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!dialog || !msg || !msg->hwnd) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  HWND focus = GetFocus();
  if (focus && focus != dialog && !IsChild(dialog, focus)) focus = nullptr;
  HWND control = focus && focus != dialog ? ControlOf(dialog, focus) : nullptr;
  LRESULT code = focus ? Code(focus, msg) : 0;
  switch (msg->message) {
    case WM_KEYDOWN:
      if (code & DLGC_WANTALLKEYS) break;
      switch (msg->wParam) {
        case VK_TAB: {
          if (code & DLGC_WANTTAB) break;
          HWND next = GetNextDlgTabItem(dialog, control, GetKeyState(VK_SHIFT) < 0);
          if (next) Focus(next);
          return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          if (code & DLGC_WANTARROWS) break;
          if (control) MoveInGroup(dialog, control, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
          return TRUE;
        case VK_RETURN:
          PressDefault(dialog, focus);
          return TRUE;
        case VK_ESCAPE: {
          HWND cancel = GetDlgItem(dialog, IDCANCEL);
          if (!cancel || IsWindowEnabled(cancel)) Command(dialog, IDCANCEL, cancel);
          return TRUE;
        }
      }
      break;
    case WM_CHAR: {
      char ch = static_cast<char>(msg->wParam);
      // The keys handled at WM_KEYDOWN leave characters that no control should see.
      if ((ch == '\t' && !(code & DLGC_WANTTAB)) || ch == '\r' || ch == 27) return TRUE;
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
      if (static_cast<unsigned char>(ch) > ' ' && AccessKeyPressed(dialog, focus, ch)) return TRUE;
      break;
    }
    case WM_SYSCHAR:
      if (AccessKeyPressed(dialog, focus, static_cast<char>(msg->wParam))) return TRUE;
      break;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

// Reaching a dialog's controls by id: text, numbers, check marks, messages; dialog units.
#include <cstdio>
#include <cstdlib>

#include "user/dialog/dialog_state.h"
#include "gdi/surface.h"

using namespace w16::user;

// Finds a dialog's child by id and acts on it through messages or its window text. Lookups by id
// walk the direct children in sibling order and stop at the first match, so a later control with
// the same id is never reached. A missing control is not an error: setters do nothing, getters
// give 0 or an empty string. The last two functions look up no control and deal in dialog units.
HWND GetDlgItem(HWND dialog, int id) {
  if (!dialog) return nullptr;
  // Ids are 16-bit: -1 and 0xFFFF name the same control, as in Windows.
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetWindowWord(c, GWW_ID) == static_cast<WORD>(id)) return c;
  return nullptr;
}

// The cast sign-extends the stored word, so an id of 0xFFFF comes back as -1.
int GetDlgCtrlID(HWND control) {
  return control ? static_cast<SHORT>(GetWindowWord(control, GWW_ID)) : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  if (HWND c = GetDlgItem(dialog, id)) SetWindowText(c, text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) {
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return GetWindowText(c, buffer, size);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  // Only the low 16 bits count: 40000 is written as -25536 when signed, and 65537 as 1 when
  // unsigned.
  if (isSigned)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<SHORT>(value)));
  else
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(static_cast<WORD>(value)));
  SetDlgItemText(dialog, id, text);
}

// Digits with an optional sign and spaces around; 16-bit, as in Windows 3.1.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Set first, so that each early return reports failure; the returned 0 alone could also be a
  // valid number.
  if (translated) *translated = FALSE;
  char text[64];
  if (!GetDlgItem(dialog, id)) return 0;
  GetDlgItemText(dialog, id, text, sizeof text);
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (isSigned && *p == '-') negative = true, ++p;
  if (*p < '0' || *p > '9') return 0;
  long value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p++ - '0');
    // Checked after each digit, so value never passes 655359 and a long run of digits cannot
    // overflow it.
    if (value > 65535) return 0;
  }
  while (*p == ' ') ++p;
  if (*p) return 0;
  if (negative) value = -value;
  // The sign is applied by now: -32768 passes, 32768 fails if signed.
  if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
  if (translated) *translated = TRUE;
  return isSigned ? static_cast<UINT>(static_cast<int>(value)) : static_cast<UINT>(value);
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
  SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends are included; a check outside the range clears the whole group.
void CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (int id = first; id <= last; ++id)
    SendDlgItemMessage(dialog, id, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

void MapDialogRect(HWND dialog, RECT* rect) {
  DialogState* d = FindDialog(dialog);
  if (!d || !rect) return;
  rect->left = DialogUnitsX(*d, rect->left);
  rect->right = DialogUnitsX(*d, rect->right);
  rect->top = DialogUnitsY(*d, rect->top);
  rect->bottom = DialogUnitsY(*d, rect->bottom);
}

// The system font's average width and height, the units of dialogs without a font.
LONG GetDialogBaseUnits() {
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, w16::gdi::SystemFont());
  TEXTMETRIC tm{};
  GetTextMetrics(screen, &tm);
  // The DC gets its old font back before it is released.
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return MAKELONG(tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8, tm.tmHeight > 0 ? tm.tmHeight : 16);
}

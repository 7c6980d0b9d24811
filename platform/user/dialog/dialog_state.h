// The dialog manager's record of each dialog window: its procedure, font and dialog base units,
// the default push button, the control that last had the focus and how a modal run ends.
#pragma once
#include <w16/resources.h>
#include <w16/user.h>

namespace w16::user {

// Shared by DialogBox's loop and EndDialog; outlives the window when someone destroys it.
struct ModalRun {
  bool ended = false;
  int result = 0;
  HWND owner = nullptr;
  bool ownerDisabled = false;  // we disabled the owner and must enable it again
};

struct DialogState {
  DLGPROC proc = nullptr;
  LPARAM param = 0;
  HFONT font = nullptr;  // created from the template, deleted with the dialog; 0 = system font
  int baseX = 8, baseY = 16;  // dialog base units: average width and height of the font
  int defId = 0;  // DM_GETDEFID
  HWND lastFocus = nullptr;
  ModalRun* modal = nullptr;
};

DialogState* FindDialog(HWND dialog);
void ForgetDialog(HWND dialog);  // at WM_NCDESTROY: the font goes with it
// Creates the dialog and its controls, sends WM_INITDIALOG and applies the focus rule. A
// modal run's owner is disabled before WM_INITDIALOG. The dialog is not shown yet; returns 0
// when the template is missing or a control cannot be made.
HWND CreateDialogFromTemplate(HINSTANCE instance, const W16DialogTemplate* tmpl, HWND owner,
                              DLGPROC proc, LPARAM param, ModalRun* modal);
// Runs the modal loop of a created dialog until EndDialog; destroys it and returns the result.
int RunModalDialog(HWND dialog, ModalRun& run);
// Sizes the window so that its client area has this size; returns the outer size.
POINT SizeToClient(HWND dialog, int width, int height);
// The first control with WS_TABSTOP that is visible and enabled, or 0.
HWND FirstTabStop(HWND dialog);
// Dialog units to pixels with the dialog's base units (rounded like MulDiv).
int DialogUnitsX(const DialogState& d, int x);
int DialogUnitsY(const DialogState& d, int y);

}  // namespace w16::user

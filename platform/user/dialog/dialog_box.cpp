// Modal and modeless dialogs from templates: DialogBox runs its own loop through the layer's
// one wait (GetMessage's queue, WaitMessage) until EndDialog; CreateDialog returns at once.
#include "user/dialog/dialog_state.h"
#include "user/resource_lookup.h"

namespace w16::user {

int RunModalDialog(HWND dialog, ModalRun& run) {
  ShowWindow(dialog, SW_SHOWNORMAL);
  // The owner hears WM_ENTERIDLE when the queue is empty, as in Windows.
  while (!run.ended && IsWindow(dialog)) {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (run.owner) SendMessage(run.owner, WM_ENTERIDLE, MSGF_DIALOGBOX,
                                 static_cast<LPARAM>(HandleValue(dialog)));
      if (run.ended || !IsWindow(dialog)) break;
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      // The quit belongs to the program's own loop: leave it in the queue for it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  if (run.ownerDisabled && run.owner) EnableWindow(run.owner, TRUE);
  run.ownerDisabled = false;
  if (IsWindow(dialog)) {
    if (DialogState* d = FindDialog(dialog)) d->modal = nullptr;
    DestroyWindow(dialog);
  }
  if (run.owner && IsWindow(run.owner)) SetActiveWindow(run.owner);
  return run.ended ? run.result : 0;
}

}  // namespace w16::user

using namespace w16::user;

int DialogBoxIndirectParam(HINSTANCE instance, const W16DialogTemplate* tmpl, HWND owner,
                           DLGPROC proc, LPARAM param) {
  ModalRun run;
  run.owner = owner;
  HWND dialog = CreateDialogFromTemplate(instance, tmpl, owner, proc, param, &run);
  if (!dialog) {
    if (run.ownerDisabled && owner) EnableWindow(owner, TRUE);
    return -1;
  }
  return RunModalDialog(dialog, run);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return DialogBoxIndirectParam(instance, FindDialogTemplate(instance, name), owner, proc, param);
}

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, name, owner, proc, 0);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const W16DialogTemplate* tmpl, HWND owner,
                               DLGPROC proc, LPARAM param) {
  HWND dialog = CreateDialogFromTemplate(instance, tmpl, owner, proc, param, nullptr);
  if (dialog && (tmpl->style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return CreateDialogIndirectParam(instance, FindDialogTemplate(instance, name), owner, proc,
                                   param);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, name, owner, proc, 0);
}

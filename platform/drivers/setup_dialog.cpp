// The drivers' setup dialogs: the caption, the paper buttons and the run of the dialog.
#include "setup_dialog.h"

namespace w16::drivers {

std::string SetupCaption(LPCSTR device, LPCSTR port) {
  return std::string(device ? device : "") + " on " + (port ? port : "");
}

void SetupDialog::Run(HWND parent, HINSTANCE module, const W16DialogTemplate& dialogTemplate) {
  DialogBoxIndirectParam(module, &dialogTemplate, parent, Proc, reinterpret_cast<LPARAM>(this));
}

BOOL CALLBACK SetupDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Setup dialogs are modal and one at a time, so the running one is the one that began last.
  static SetupDialog* running = nullptr;
  switch (message) {
    case WM_INITDIALOG:
      running = reinterpret_cast<SetupDialog*>(lParam);
      SetWindowText(dialog, running->caption_.c_str());
      running->Fill(dialog);
      CheckRadioButton(dialog, IDC_PAPER_LETTER, IDC_PAPER_A4,
                       PaperOf(running->settings_, running->defaultPaper_) == Paper::A4
                           ? IDC_PAPER_A4
                           : IDC_PAPER_LETTER);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        if (!running->Take(dialog)) return TRUE;
        SetPaper(running->settings_, IsDlgButtonChecked(dialog, IDC_PAPER_A4) ? Paper::A4 : Paper::Letter,
                 running->defaultPaper_);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace w16::drivers

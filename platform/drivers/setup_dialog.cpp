// Helpers of the drivers' setup dialogs: the caption and the paper buttons.
#include "setup_dialog.h"

namespace w16::drivers {

std::string SetupCaption(LPCSTR device, LPCSTR port) {
  return std::string(device ? device : "") + " on " + (port ? port : "");
}

void ShowPaper(HWND dialog, Paper paper) {
  CheckRadioButton(dialog, IDC_PAPER_LETTER, IDC_PAPER_A4,
                   paper == Paper::A4 ? IDC_PAPER_A4 : IDC_PAPER_LETTER);
}

Paper ChosenPaper(HWND dialog) {
  return IsDlgButtonChecked(dialog, IDC_PAPER_A4) ? Paper::A4 : Paper::Letter;
}

}  // namespace w16::drivers

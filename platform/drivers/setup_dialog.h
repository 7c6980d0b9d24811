// The parts the drivers' setup dialogs share: the caption "device on port", the paper choice
// and the buttons, in dialog units of the dialog's "Helv" 8 font.
#pragma once
#include <string>

#include <w16/resources.h>

#include "printer_settings.h"

namespace w16::drivers {

#define IDC_PAPER_LETTER 110
#define IDC_PAPER_A4 111

inline constexpr W16DialogControl PaperGroup(int x, int y) {
  return w16rc::GroupBox("Paper", -1, x, y, 80, 38);
}
inline constexpr W16DialogControl LetterButton(int x, int y) {
  return w16rc::Control("&Letter", IDC_PAPER_LETTER, "Button",
                        w16rc::kVisibleChild | w16rc::kTabStop | w16rc::kGroup | BS_AUTORADIOBUTTON,
                        x + 6, y + 12, 60, 10);
}
inline constexpr W16DialogControl A4Button(int x, int y) {
  return w16rc::Control("A&4", IDC_PAPER_A4, "Button",
                        w16rc::kVisibleChild | w16rc::kTabStop | BS_AUTORADIOBUTTON, x + 6, y + 24,
                        60, 10);
}

std::string SetupCaption(LPCSTR device, LPCSTR port);  // "PDF Printer on FILE:"
void ShowPaper(HWND dialog, Paper paper);
Paper ChosenPaper(HWND dialog);

}  // namespace w16::drivers

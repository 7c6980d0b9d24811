// The parts the drivers' setup dialogs share: the caption "device on port", the paper choice,
// the buttons in dialog units of the dialog's "Helv" 8 font, and the dialog's run from WM_INITDIALOG
// to OK or Cancel.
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

// A driver's setup dialog. The shared run shows the caption and the paper (the driver's
// default one unless another was chosen); OK stores the paper once the driver has taken its own
// controls, Cancel stores nothing.
class SetupDialog {
 public:
  SetupDialog(LPCSTR device, LPCSTR port, Paper defaultPaper)
      : settings_(device, port), caption_(SetupCaption(device, port)), defaultPaper_(defaultPaper) {}
  virtual ~SetupDialog() = default;
  void Run(HWND parent, HINSTANCE module, const W16DialogTemplate& dialogTemplate);

 protected:
  virtual void Fill(HWND dialog) = 0;  // the driver's controls, from the settings
  // Stores the driver's controls in the settings; false refuses them and keeps the dialog open.
  virtual bool Take(HWND dialog) = 0;

  PrinterSettings settings_;
  std::string caption_;

 private:
  Paper defaultPaper_;
  static BOOL CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace w16::drivers

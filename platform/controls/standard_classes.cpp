// Registration of the standard control classes with the styles and cursors Windows gave them.
#include <w16/control_kit.h>

#include "controls/standard_classes.h"

namespace w16::controls {

// Registers each row of a fixed table as a window class, so a further control needs just a row
// with its name, procedure, style and cursor.
void RegisterStandardClasses() {
  struct Entry {
    const char* name;
    WNDPROC proc;
    UINT style;
    LPCSTR cursor;
  };
  const Entry entries[] = {
      {"Button", ButtonProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
      {"Static", StaticProc, CS_PARENTDC, IDC_ARROW},
      {"Edit", EditProc, CS_DBLCLKS, IDC_IBEAM},
      {"ListBox", ListBoxProc, CS_DBLCLKS, IDC_ARROW},
      {"ScrollBar", ScrollBarProc, CS_DBLCLKS, IDC_ARROW},
      {"ComboBox", ComboBoxProc, CS_DBLCLKS, IDC_ARROW},
  };
  for (const Entry& e : entries) {
    WNDCLASS wc{};
    // CS_GLOBALCLASS lets modules other than the registering one create these controls.
    wc.style = e.style | CS_GLOBALCLASS;
    wc.lpfnWndProc = e.proc;
    wc.hCursor = LoadCursor(nullptr, e.cursor);
    // A system colour is given as its index plus one, which keeps index 0 distinct from a null
    // brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = e.name;
    RegisterClass(&wc);
  }
}

}  // namespace w16::controls

// The "ComboBox" control's state, shared by its messages and its painting: its kind, its two
// children (a standard edit field, none for CBS_DROPDOWNLIST, and a standard list box, a pop-up
// under the field for the drop-down kinds) and the field's height.
#pragma once
#include <w16/user.h>

namespace w16::controls {

struct ComboState {
  LONG kind = CBS_SIMPLE;  // CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST
  HWND edit = nullptr, list = nullptr;
  int fieldHeight = 0;  // the edit field (or the selection's box) with the arrow button
  int dropHeight = 0;  // the dropped list's height, what the combo was created with below the field
  bool dropped = false;
  bool focus = false;  // CBS_DROPDOWNLIST: the combo itself has the focus
  bool tracking = false;  // the left button went down in the list and is still down
  bool quiet = false;  // the edit's text is set from the list: no CBN_EDITCHANGE
  HFONT font = nullptr;
};

// The arrow button's place in the combo's client area (empty for CBS_SIMPLE).
RECT ComboButtonRect(HWND hwnd, const ComboState& s);
// The field height for the font, and the children placed in the client area.
int ComboFieldHeight(HWND hwnd, const ComboState& s);
void ComboLayout(HWND hwnd, ComboState& s);
void ComboPaint(HWND hwnd, ComboState& s);

}  // namespace w16::controls

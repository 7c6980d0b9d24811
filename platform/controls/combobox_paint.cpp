// Layout and painting of the combo box as Windows 3.1 drew it: the arrow button (a raised box
// with a down arrow over a bar) right of the field; for CBS_DROPDOWNLIST the selection in a black
// frame, in the highlight colours while the combo has the focus.
#include <algorithm>
#include <string>

#include <w16/control_kit.h>

#include "controls/combobox_state.h"

namespace w16::controls {

int ComboFieldHeight(HWND hwnd, const ComboState& s) {
  return W16ControlFontHeight(hwnd, s.font) + 6;  // a border and two pixels of margin above and below
}

RECT ComboButtonRect(HWND hwnd, const ComboState& s) {
  if (s.kind == CBS_SIMPLE) return RECT{0, 0, 0, 0};
  RECT client;
  GetClientRect(hwnd, &client);
  int width = GetSystemMetrics(SM_CXVSCROLL);
  return RECT{client.right - width, 0, client.right, s.fieldHeight};
}

void ComboLayout(HWND hwnd, ComboState& s) {
  RECT client;
  GetClientRect(hwnd, &client);
  if (s.kind == CBS_SIMPLE) {
    MoveWindow(s.edit, 0, 0, client.right, s.fieldHeight, TRUE);
    MoveWindow(s.list, 0, s.fieldHeight - 1, client.right, std::max(0, static_cast<int>(client.bottom) - s.fieldHeight + 1), TRUE);
    return;
  }
  // The edit field leaves the button a gap of two pixels, as 3.1 drew it.
  RECT button = ComboButtonRect(hwnd, s);
  if (s.edit) MoveWindow(s.edit, 0, 0, std::max(0, static_cast<int>(button.left) - 2), s.fieldHeight, TRUE);
}

namespace {

void DrawButton(HDC dc, const RECT& r, bool pressed) {
  RECT face = W16DrawRaisedBox(dc, r, pressed);
  int w = face.right - face.left, h = face.bottom - face.top;
  // The arrow sits above a short bar, both centred.
  RECT arrow{face.left, face.top, face.right, face.bottom - h / 4};
  if (pressed) OffsetRect(&arrow, 1, 1);
  W16DrawArrowGlyph(dc, arrow, 1, GetSysColor(COLOR_BTNTEXT));
  int barY = arrow.bottom - 1;
  int half = std::max(2, w / 4);
  int cx = (arrow.left + arrow.right) / 2;
  RECT bar{cx - half, barY, cx + half + 1, barY + 2};
  W16FillSolid(dc, bar, GetSysColor(COLOR_BTNTEXT));
}

void DrawSelectionBox(HWND hwnd, HDC dc, const ComboState& s, const RECT& box) {
  W16FillSolid(dc, box, RGB(0, 0, 0));
  RECT inside = box;
  InflateRect(&inside, -1, -1);
  W16FillSolid(dc, inside, GetSysColor(COLOR_WINDOW));
  int cur = static_cast<int>(SendMessage(s.list, LB_GETCURSEL, 0, 0));
  std::string text;
  if (cur >= 0) {
    text.resize(static_cast<size_t>(std::max<LRESULT>(0, SendMessage(s.list, LB_GETTEXTLEN, cur, 0))) + 1);
    text.resize(static_cast<size_t>(std::max<LRESULT>(0, SendMessage(s.list, LB_GETTEXT, cur, reinterpret_cast<LPARAM>(text.data())))));
  }
  RECT mark{inside.left + 1, inside.top + 1, inside.right - 1, inside.bottom - 1};
  if (s.focus && !s.dropped) W16FillSolid(dc, mark, GetSysColor(COLOR_HIGHLIGHT));
  HGDIOBJ old = SelectObject(dc, W16ControlFont(s.font));
  SetBkMode(dc, TRANSPARENT);
  bool hilite = s.focus && !s.dropped;
  W16DrawEnabledOrGray(dc, IsWindowEnabled(hwnd), GetSysColor(hilite ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT),
                       [&](COLORREF c) {
                         SetTextColor(dc, c);
                         TextOut(dc, inside.left + 2, inside.top + 2, text.data(), static_cast<int>(text.size()));
                       });
  SelectObject(dc, old);
  if (s.focus) DrawFocusRect(dc, &mark);
}

}  // namespace

void ComboPaint(HWND hwnd, ComboState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (s.kind != CBS_SIMPLE) {
    RECT button = ComboButtonRect(hwnd, s);
    if (s.kind == CBS_DROPDOWNLIST) {
      RECT box{0, 0, button.left + 1, s.fieldHeight};
      DrawSelectionBox(hwnd, dc, s, box);
    } else {
      RECT gap{button.left - 2, 0, button.left, s.fieldHeight};
      FillRect(dc, &gap, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)));
    }
    DrawButton(dc, button, s.dropped);
  }
  EndPaint(hwnd, &ps);
}

}  // namespace w16::controls

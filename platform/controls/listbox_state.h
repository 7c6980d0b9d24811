// The "ListBox" control's state, shared by its messages and its painting: the lines, the current
// selection, the first line shown, the horizontal extent and offset, and its two scroll bars
// (child "ScrollBar" controls along the right and bottom edges, shown only when needed).
#pragma once
#include <string>
#include <vector>

#include <w16/user.h>

namespace w16::controls {

struct ListBoxItem {
  std::string text;
  LPARAM data = 0;
};

struct ListBoxState {
  std::vector<ListBoxItem> items;
  int cur = -1;  // the selected line, -1 none
  int top = 0;  // the first line shown
  int extent = 0;  // LB_SETHORIZONTALEXTENT, pixels
  int offset = 0;  // pixels scrolled to the left
  bool focus = false;
  bool tracking = false;  // the mouse button is down in it
  bool redraw = true;
  DWORD bars = 0;  // WS_VSCROLL | WS_HSCROLL as created
  HWND vbar = nullptr, hbar = nullptr;
  HFONT font = nullptr;
};

int ListBoxItemHeight(HWND hwnd, const ListBoxState& s);
// The area where lines are drawn: the client less the scroll bars that show.
RECT ListBoxItemArea(HWND hwnd, const ListBoxState& s);
int ListBoxVisibleLines(HWND hwnd, const ListBoxState& s);
// Shows, hides and sets the scroll bars from the contents.
void ListBoxLayout(HWND hwnd, ListBoxState& s);
void ListBoxPaint(HWND hwnd, ListBoxState& s);

}  // namespace w16::controls

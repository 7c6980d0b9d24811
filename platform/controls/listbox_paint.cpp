// Painting and layout of the list box: white lines, the selected one in the highlight colours
// (dark blue), the dotted focus rectangle, and the scroll bars shown only when lines overflow.
#include <algorithm>

#include <w16/control_kit.h>

#include "controls/control_colors.h"
#include "controls/listbox_state.h"
#include "controls/scrollbar_control.h"

namespace w16::controls {


// Works out the list box's geometry and paints its visible lines. ListBoxLayout decides which bars
// show, clamps the scroll position and updates the bar windows; ListBoxItemArea then reads the
// bars' visibility to find the space left for lines. Painting and hit testing both build on that
// area, so the layout has to run after a change of size, font, items or extent and before either
// of them.
int ListBoxItemHeight(HWND hwnd, const ListBoxState& s) {
  return std::max(1, W16ControlFontHeight(hwnd, s.font));
}

RECT ListBoxItemArea(HWND hwnd, const ListBoxState& s) {
  RECT r;
  GetClientRect(hwnd, &r);
  // The bar overlaps the area by one pixel: with a client 200 wide and a bar of 17, the bar starts
  // at 183 and the area ends at 184.
  if (s.vbar && IsWindowVisible(s.vbar)) r.right -= GetSystemMetrics(SM_CXVSCROLL) - 1;
  if (s.hbar && IsWindowVisible(s.hbar)) r.bottom -= GetSystemMetrics(SM_CYHSCROLL) - 1;
  return r;
}

int ListBoxVisibleLines(HWND hwnd, const ListBoxState& s) {
  RECT area = ListBoxItemArea(hwnd, s);
  // A partly visible last line does not count, and the minimum of 1 keeps scrolling workable in a
  // very low list.
  return std::max(1, (area.bottom - area.top) / ListBoxItemHeight(hwnd, s));
}

void ListBoxLayout(HWND hwnd, ListBoxState& s) {
  RECT client;
  GetClientRect(hwnd, &client);
  int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  int lineHeight = ListBoxItemHeight(hwnd, s);
  int count = static_cast<int>(s.items.size());
  // Decide both bars together: one bar showing can make the other necessary.
  bool showV = false, showH = false;
  // Suppose 6 lines of 16 in a height of 100, an extent of 250 in a width of 200, and bars of 17.
  // The first pass shows only the horizontal bar; the second has 84 pixels left for 96 and adds
  // the vertical one.
  for (int pass = 0; pass < 2; ++pass) {
    int width = client.right - (showV ? cx - 1 : 0);
    int height = client.bottom - (showH ? cy - 1 : 0);
    showV = s.vbar && count * lineHeight > height;
    showH = s.hbar && s.extent > width;
  }
  // Computed from the new decisions, because ListBoxVisibleLines would still see the bars as they
  // were before this layout.
  int visible = std::max(1, (client.bottom - (showH ? cy - 1 : 0)) / lineHeight);
  // The last full page: 10 lines with 4 visible allow a top of 6 at most, and a list that fits
  // allows only 0.
  int maxTop = std::max(0, count - visible);
  s.top = std::clamp(s.top, 0, maxTop);
  int width = client.right - (showV ? cx - 1 : 0);
  int maxOffset = std::max(0, s.extent - width);
  s.offset = std::clamp(s.offset, 0, maxOffset);
  if (s.vbar) {
    MoveWindow(s.vbar, client.right - cx, 0, cx, client.bottom - (showH ? cy - 1 : 0), FALSE);
    ScrollBarSetRange(s.vbar, 0, maxTop, false);
    ScrollBarSetPos(s.vbar, s.top, false);
    ShowWindow(s.vbar, showV ? SW_SHOWNA : SW_HIDE);
    // The bar was moved and set without repainting, so it is marked for painting here.
    if (showV) InvalidateRect(s.vbar, nullptr, FALSE);
  }
  if (s.hbar) {
    MoveWindow(s.hbar, 0, client.bottom - cy, client.right - (showV ? cx - 1 : 0), cy, FALSE);
    ScrollBarSetRange(s.hbar, 0, maxOffset, false);
    ScrollBarSetPos(s.hbar, s.offset, false);
    ShowWindow(s.hbar, showH ? SW_SHOWNA : SW_HIDE);
    if (showH) InvalidateRect(s.hbar, nullptr, FALSE);
  }
}

void ListBoxPaint(HWND hwnd, ListBoxState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT area = ListBoxItemArea(hwnd, s);
  FillRect(dc, &area, ControlColors(hwnd, dc, CTLCOLOR_LISTBOX));  // and the lines' text colour
  // Read only after ControlColors, which lets the parent set the text colour on this DC.
  COLORREF textColour = GetTextColor(dc);
  HGDIOBJ oldFont = SelectObject(dc, W16ControlFont(s.font));
  // Keeps a partial last line and horizontally shifted text off the scroll bars.
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  int lineHeight = ListBoxItemHeight(hwnd, s);
  bool enabled = IsWindowEnabled(hwnd);
  SetBkMode(dc, TRANSPARENT);
  int count = static_cast<int>(s.items.size());
  for (int i = s.top; i < count; ++i) {
    int y = area.top + (i - s.top) * lineHeight;
    if (y >= area.bottom) break;
    RECT line{area.left, y, area.right, y + lineHeight};
    bool selected = i == s.cur;
    if (selected) W16FillSolid(dc, line, GetSysColor(COLOR_HIGHLIGHT));
    const std::string& text = s.items[i].text;
    // Skipped only after the highlight is filled, so a selected empty line still shows.
    if (text.empty()) continue;
    COLORREF colour = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour;
    W16DrawEnabledOrGray(dc, enabled, colour, [&](COLORREF c) {
      SetTextColor(dc, c);
      TextOut(dc, area.left + 2 - s.offset, y, text.data(), static_cast<int>(text.size()));
    });
  }
  // The focus rectangle marks the current line, or the first line when none is selected.
  if (s.focus) {
    int focusLine = s.cur >= 0 ? s.cur : 0;
    int y = area.top + (focusLine - s.top) * lineHeight;
    // A current line scrolled out above or below gets no rectangle.
    if (focusLine >= s.top && y < area.bottom) {
      RECT r{area.left, y, area.right, y + lineHeight};
      DrawFocusRect(dc, &r);
    }
  }
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

}  // namespace w16::controls

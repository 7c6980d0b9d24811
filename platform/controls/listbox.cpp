// The "ListBox" class, single selection: LB_ messages, selection by mouse and arrow keys,
// LBN_SELCHANGE and LBN_DBLCLK with LBS_NOTIFY, vertical and horizontal scrolling.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include <w16/control_kit.h>

#include "controls/standard_classes.h"
#include "controls/listbox_state.h"
#include "controls/scrollbar_control.h"

namespace w16::controls {

namespace {

// Runs a single-selection list box as one window procedure over a per-window ListBoxState,
// attached at WM_NCCREATE and detached at WM_NCDESTROY. Clicks, drags and typed characters go
// through SelectByUser, which scrolls, draws and then tells the parent, while LB_SETCURSEL changes
// the selection without a notification. Code that moves s.top or s.offset may overshoot, because
// Redraw first calls ListBoxLayout, which clamps both and settles the scroll bars. The scroll bars
// are child windows whose WM_VSCROLL and WM_HSCROLL messages come back to Scroll.
W16WindowData<ListBoxState> lists;

LONG Style(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE); }

// The layout runs even while drawing is off, so s.top, s.offset and the bars stay valid for
// whoever reads them next. UpdateWindow paints before returning, so a notification sent afterwards
// finds the new state already on the screen.
void Redraw(HWND hwnd, ListBoxState& s) {
  ListBoxLayout(hwnd, s);
  if (!s.redraw) return;
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

void Notify(HWND hwnd, int code) {
  if (Style(hwnd) & LBS_NOTIFY) W16NotifyParent(hwnd, code);
}

void EnsureVisible(HWND hwnd, ListBoxState& s, int index) {
  if (index < 0) return;
  int visible = ListBoxVisibleLines(hwnd, s);
  if (index < s.top) s.top = index;
  if (index >= s.top + visible) s.top = index - visible + 1;
}

// A selection made by the user: scrolled into view, drawn, and told to the parent.
void SelectByUser(HWND hwnd, ListBoxState& s, int index) {
  int count = static_cast<int>(s.items.size());
  if (count == 0) return;
  index = std::clamp(index, 0, count - 1);
  // Compared before s.cur is overwritten. Choosing the current line again, as a drag within one
  // line does, redraws but sends no LBN_SELCHANGE.
  bool changed = index != s.cur;
  s.cur = index;
  EnsureVisible(hwnd, s, index);
  Redraw(hwnd, s);
  if (changed) Notify(hwnd, LBN_SELCHANGE);
}

// Clamping y means a captured drag above the list yields the top line and one below it the lowest
// line. With top 3 and lines of 16 pixels, y 40 gives 3 + 2 = 5. The result can be past the last
// item when the list is not full, so callers must clamp or check it.
int IndexAt(HWND hwnd, ListBoxState& s, POINT p) {
  RECT area = ListBoxItemArea(hwnd, s);
  int lineHeight = ListBoxItemHeight(hwnd, s);
  int y = std::clamp(static_cast<int>(p.y), static_cast<int>(area.top),
                     static_cast<int>(area.bottom) - 1);
  return s.top + (y - area.top) / lineHeight;
}

int Insert(HWND hwnd, ListBoxState& s, int index, const char* text) {
  ListBoxItem item{text ? text : "", 0};
  int count = static_cast<int>(s.items.size());
  // Any index outside 0 to count appends; LB_ADDSTRING relies on this by passing -1.
  if (index < 0 || index > count) index = count;
  if (Style(hwnd) & LBS_SORT) {
    // The requested index is dropped for a sorted list. The scan ignores case and passes equal
    // texts, so a duplicate goes after those already there.
    index = 0;
    while (index < count && strcasecmp(s.items[index].text.c_str(), item.text.c_str()) <= 0) ++index;
  }
  s.items.insert(s.items.begin() + index, std::move(item));
  if (s.cur >= index) ++s.cur;
  Redraw(hwnd, s);
  return index;
}

int Find(const ListBoxState& s, int after, const char* prefix, bool exact) {
  int count = static_cast<int>(s.items.size());
  size_t n = std::strlen(prefix ? prefix : "");
  for (int k = 1; k <= count; ++k) {
    int i = (after + k) % count;
    // The remainder of a negative number is negative in C++, so a start below -1 has to be brought
    // back into range.
    if (i < 0) i += count;
    const std::string& t = s.items[i].text;
    bool hit = exact ? strcasecmp(t.c_str(), prefix) == 0 : strncasecmp(t.c_str(), prefix, n) == 0;
    if (hit) return i;
  }
  return LB_ERR;
}

// Vertical positions count lines, horizontal ones pixels. Neither is limited here: SB_BOTTOM sets
// top to the item count, and the layout in Redraw brings it back to the last full page. Codes not
// listed return without a redraw.
void Scroll(HWND hwnd, ListBoxState& s, bool vertical, int code, int pos) {
  int lineHeight = ListBoxItemHeight(hwnd, s);
  RECT area = ListBoxItemArea(hwnd, s);
  if (vertical) {
    // One line less than fits, so a line of the old page stays in view.
    int page = std::max(1, ListBoxVisibleLines(hwnd, s) - 1);
    switch (code) {
      case SB_LINEUP: --s.top; break;
      case SB_LINEDOWN: ++s.top; break;
      case SB_PAGEUP: s.top -= page; break;
      case SB_PAGEDOWN: s.top += page; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: s.top = pos; break;
      case SB_TOP: s.top = 0; break;
      case SB_BOTTOM: s.top = static_cast<int>(s.items.size()); break;
      default: return;
    }
  } else {
    int step = std::max(1, lineHeight / 2);
    int page = std::max(1, area.right - area.left);
    switch (code) {
      case SB_LINELEFT: s.offset -= step; break;
      case SB_LINERIGHT: s.offset += step; break;
      case SB_PAGELEFT: s.offset -= page; break;
      case SB_PAGERIGHT: s.offset += page; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: s.offset = pos; break;
      case SB_LEFT: s.offset = 0; break;
      case SB_RIGHT: s.offset = s.extent; break;
      default: return;
    }
  }
  Redraw(hwnd, s);
}

bool KeyDown(HWND hwnd, ListBoxState& s, WPARAM vk) {
  int count = static_cast<int>(s.items.size());
  int page = std::max(1, ListBoxVisibleLines(hwnd, s) - 1);
  int from = s.cur < 0 ? -1 : s.cur;
  switch (vk) {
    case VK_UP: SelectByUser(hwnd, s, from < 0 ? 0 : from - 1); return true;
    case VK_DOWN: SelectByUser(hwnd, s, from + 1); return true;
    case VK_PRIOR: SelectByUser(hwnd, s, from - page); return true;
    case VK_NEXT: SelectByUser(hwnd, s, from + page); return true;
    case VK_HOME: SelectByUser(hwnd, s, 0); return true;
    case VK_END: SelectByUser(hwnd, s, count - 1); return true;
    case VK_LEFT: Scroll(hwnd, s, false, SB_LINELEFT, 0); return true;
    case VK_RIGHT: Scroll(hwnd, s, false, SB_LINERIGHT, 0); return true;
  }
  return false;
}

// Unless LBS_NOINTEGRALHEIGHT, the list is cut to whole lines: the window loses the part of a
// line at its bottom, as Windows 3.1 sized list boxes (the next WM_SIZE finds it whole).
void FitWholeLines(HWND hwnd, ListBoxState& s) {
  if (Style(hwnd) & LBS_NOINTEGRALHEIGHT) return;
  RECT area = ListBoxItemArea(hwnd, s);
  int line = ListBoxItemHeight(hwnd, s);
  int height = area.bottom - area.top;
  // A list no taller than one line is left alone, since the remainder of a shorter one would be
  // its whole height. At 100 pixels with lines of 16, 4 are cut.
  int cut = height > line ? height % line : 0;
  if (cut == 0) return;
  RECT r;
  GetWindowRect(hwnd, &r);
  SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top - cut,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The scroll bars are child controls of ours; the style bits go before the frame is computed,
// so it reserves nothing for them.
void TakeBarStyles(HWND hwnd, ListBoxState& s) {
  // The bits must be saved before they are cleared, because Create later decides from s.bars which
  // bars to make.
  s.bars = Style(hwnd) & (WS_VSCROLL | WS_HSCROLL);
  SetWindowLong(hwnd, GWL_STYLE, Style(hwnd) & ~(WS_VSCROLL | WS_HSCROLL));
}

void Create(HWND hwnd, ListBoxState& s, const CREATESTRUCT* cs) {
  if (Style(hwnd) & LBS_NOREDRAW) s.redraw = false;
  // Created hidden and without size; ListBoxLayout places and shows the bar when it is needed. A
  // null handle means the list has no such bar.
  if (s.bars & WS_VSCROLL)
    s.vbar = CreateWindow("ScrollBar", "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, hwnd, nullptr,
                          cs->hInstance, nullptr);
  if (s.bars & WS_HSCROLL)
    s.hbar = CreateWindow("ScrollBar", "", WS_CHILD | SBS_HORZ, 0, 0, 0, 0, hwnd, nullptr,
                          cs->hInstance, nullptr);
  ListBoxLayout(hwnd, s);
  FitWholeLines(hwnd, s);
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ListBoxState* s = lists.Find(hwnd);
  if (!s) {
    // Messages that arrive before WM_NCCREATE find no state and get the default handling.
    // WM_NCCREATE itself attaches the state and then falls through the switch to DefWindowProc.
    if (msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
    s = &lists.Attach(hwnd);
    TakeBarStyles(hwnd, *s);
  }
  int count = static_cast<int>(s->items.size());
  // Read as a signed 16-bit value, so 0xFFFF becomes -1, which several LB_ messages take as "none"
  // or "from the start".
  int index = static_cast<int>(static_cast<SHORT>(LOWORD(wParam)));
  switch (msg) {
    case WM_NCDESTROY:
      lists.Detach(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE:
      Create(hwnd, *s, reinterpret_cast<CREATESTRUCT*>(lParam));
      return 0;
    case WM_SIZE:
      ListBoxLayout(hwnd, *s);
      FitWholeLines(hwnd, *s);
      return 0;
    case WM_PAINT:
      ListBoxPaint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased, since ListBoxPaint fills the item area itself and erasing
      // first would only flicker.
      return 1;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      s->focus = true;
      Redraw(hwnd, *s);
      Notify(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focus = false;
      // Losing the focus in mid-drag ends the drag, so later mouse moves no longer select.
      if (s->tracking) ReleaseCapture();
      s->tracking = false;
      Redraw(hwnd, *s);
      Notify(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      EnableWindow(s->vbar, wParam != 0);
      EnableWindow(s->hbar, wParam != 0);
      Redraw(hwnd, *s);
      return 0;
    case WM_SETREDRAW:
      s->redraw = wParam != 0;
      if (s->redraw) Redraw(hwnd, *s);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      // Even without a redraw the new line height changes which lines fit, so the layout must be
      // redone.
      if (lParam) Redraw(hwnd, *s);
      else ListBoxLayout(hwnd, *s);
      FitWholeLines(hwnd, *s);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_LBUTTONDOWN:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      s->tracking = true;
      SetCapture(hwnd);
      SelectByUser(hwnd, *s, IndexAt(hwnd, *s, MAKEPOINT(lParam)));
      return 0;
    case WM_MOUSEMOVE:
      if (s->tracking) SelectByUser(hwnd, *s, IndexAt(hwnd, *s, MAKEPOINT(lParam)));
      return 0;
    case WM_LBUTTONUP:
      if (s->tracking) {
        s->tracking = false;
        ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      int hit = IndexAt(hwnd, *s, MAKEPOINT(lParam));
      // A double click below the last line does nothing, whereas a single click there selects the
      // last line.
      if (hit < count) {
        SelectByUser(hwnd, *s, hit);
        Notify(hwnd, LBN_DBLCLK);
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (KeyDown(hwnd, *s, wParam)) return 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CHAR: {
      char prefix[2] = {static_cast<char>(wParam), 0};
      // The unsigned cast keeps characters above 127 from counting as negative and being dropped
      // with the control characters.
      if (static_cast<unsigned char>(prefix[0]) <= ' ' || count == 0) return 0;
      // Starting after the current line lets repeated typing of a letter step through the lines
      // that begin with it.
      int hit = Find(*s, s->cur, prefix, false);
      if (hit != LB_ERR) SelectByUser(hwnd, *s, hit);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // With or without a scroll bar.
      int lines = W16WheelLines(wParam);
      for (int i = lines < 0 ? -lines : lines; i > 0; --i) Scroll(hwnd, *s, true, lines > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      Scroll(hwnd, *s, msg == WM_VSCROLL, static_cast<int>(wParam), static_cast<SHORT>(LOWORD(lParam)));
      return 0;
    case LB_ADDSTRING:
      return Insert(hwnd, *s, -1, reinterpret_cast<const char*>(lParam));
    case LB_INSERTSTRING:
      if (index > count) return LB_ERR;
      return Insert(hwnd, *s, index < 0 ? count : index, reinterpret_cast<const char*>(lParam));
    case LB_DELETESTRING:
      if (index < 0 || index >= count) return LB_ERR;
      s->items.erase(s->items.begin() + index);
      if (s->cur == index) s->cur = -1;
      else if (s->cur > index) --s->cur;
      Redraw(hwnd, *s);
      // count was taken before the erase, so this is the number of lines left.
      return count - 1;
    case LB_RESETCONTENT:
      s->items.clear();
      s->cur = -1;
      s->top = 0;
      Redraw(hwnd, *s);
      return 0;
    case LB_GETCOUNT:
      return count;
    case LB_GETCURSEL:
      return s->cur;
    case LB_SETCURSEL:
      // An index of -1 is how a program clears the selection, and it too answers LB_ERR.
      if (index < 0 || index >= count) {
        s->cur = -1;
        Redraw(hwnd, *s);
        return LB_ERR;
      }
      s->cur = index;
      EnsureVisible(hwnd, *s, index);
      Redraw(hwnd, *s);
      return index;
    case LB_GETSEL:
      return index >= 0 && index < count ? index == s->cur : LB_ERR;
    case LB_SETSEL:  // for multiple-selection list boxes only, as in Windows
      return LB_ERR;
    case LB_GETTEXT: {
      if (index < 0 || index >= count || !lParam) return LB_ERR;
      const std::string& t = s->items[index].text;
      // Copies the terminating zero as well, so the caller's buffer needs LB_GETTEXTLEN plus one
      // bytes.
      std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN:
      if (index < 0 || index >= count) return LB_ERR;
      return static_cast<LRESULT>(s->items[index].text.size());
    case LB_GETITEMDATA:
      if (index < 0 || index >= count) return LB_ERR;
      return s->items[index].data;
    case LB_SETITEMDATA:
      if (index < 0 || index >= count) return LB_ERR;
      s->items[index].data = lParam;
      return 0;
    case LB_FINDSTRING:
      if (count == 0) return LB_ERR;
      return Find(*s, index, reinterpret_cast<const char*>(lParam), false);
    case LB_SELECTSTRING: {
      if (count == 0) return LB_ERR;
      int hit = Find(*s, index, reinterpret_cast<const char*>(lParam), false);
      if (hit != LB_ERR) SendMessage(hwnd, LB_SETCURSEL, hit, 0);
      return hit;
    }
    case LB_GETTOPINDEX:
      return s->top;
    case LB_SETTOPINDEX:
      // The lower bound of 1 lets index 0 succeed on an empty list.
      if (index < 0 || index >= std::max(1, count)) return LB_ERR;
      s->top = index;
      Redraw(hwnd, *s);
      return 0;
    case LB_GETITEMRECT: {
      if (index < 0 || index >= count || !lParam) return LB_ERR;
      RECT area = ListBoxItemArea(hwnd, *s);
      int h = ListBoxItemHeight(hwnd, *s);
      // Lines scrolled out above get a negative y: index 1 with top 3 and height 16 gives -32.
      int y = area.top + (index - s->top) * h;
      *reinterpret_cast<RECT*>(lParam) = RECT{area.left, y, area.right, y + h};
      return 0;
    }
    case LB_SETHORIZONTALEXTENT:
      s->extent = static_cast<int>(wParam);
      Redraw(hwnd, *s);
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return s->extent;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace w16::controls

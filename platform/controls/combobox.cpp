// The "ComboBox" class of the three kinds: CBS_SIMPLE (an edit field over a list always shown),
// CBS_DROPDOWN (the list drops under the field) and CBS_DROPDOWNLIST (no field: the selection is
// drawn in place). Its children are the standard edit and list box, subclassed so that their keys
// and the dropped list's clicks come to the combo, which keeps the focus while the list is down.
#include <algorithm>
#include <string>
#include <unordered_map>

#include <w16/control_kit.h>

#include "controls/combobox_state.h"
#include "controls/dir_list.h"
#include "controls/standard_classes.h"

namespace w16::controls {

namespace {

// Only kEditId is tested in WM_COMMAND. The pop-up list is created without an id, and what a list
// sends its parent is not passed on as the combo's.
constexpr int kListId = 1000, kEditId = 1001;  // the children's ids, as Windows gave them

W16WindowData<ComboState> combos;
// Filled in Create and erased at the list's WM_NCDESTROY; ComboListProc needs the entry to find
// the combo's state.
std::unordered_map<HWND, HWND> comboOfList;  // a pop-up list's parent is the dialog, not the combo

void Redraw(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

int Count(const ComboState& s) { return static_cast<int>(SendMessage(s.list, LB_GETCOUNT, 0, 0)); }
int Current(const ComboState& s) { return static_cast<int>(SendMessage(s.list, LB_GETCURSEL, 0, 0)); }

// An index the list refuses, such as -1 for no selection, gives an empty string. The buffer has
// one byte more than the text for LB_GETTEXT's closing zero, which the last resize cuts off again.
std::string ItemText(const ComboState& s, int index) {
  LRESULT n = SendMessage(s.list, LB_GETTEXTLEN, index, 0);
  if (n < 0) return {};
  std::string text(static_cast<size_t>(n) + 1, '\0');
  SendMessage(s.list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(n));
  return text;
}

// The field shows the list's selection: the edit gets its text, selected whole.
void ShowSelection(HWND hwnd, ComboState& s) {
  if (!s.edit) {
    Redraw(hwnd);
    return;
  }
  int cur = Current(s);
  // With nothing selected, whatever was typed in the field stays.
  if (cur < 0) return;
  // SetWindowText makes the edit send EN_UPDATE and EN_CHANGE before it returns. While quiet is
  // set ChildCommand drops them, so the parent does not take the combo's own change for typing.
  s.quiet = true;
  SetWindowText(s.edit, ItemText(s, cur).c_str());
  SendMessage(s.edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
  s.quiet = false;
}

// For choices made by key or mouse. The field is brought up to date first, so a parent that reads
// the text on CBN_SELCHANGE finds the new one. CB_SETCURSEL and CB_SELECTSTRING call ShowSelection
// alone and send no CBN_SELCHANGE.
void SelectionChanged(HWND hwnd, ComboState& s) {
  ShowSelection(hwnd, s);
  W16NotifyParent(hwnd, CBN_SELCHANGE);
}

// Opens or closes the list; asking for the state it already has does nothing, so callers need not
// check first and CBN_DROPDOWN and CBN_CLOSEUP are not repeated.
void Drop(HWND hwnd, ComboState& s, bool down) {
  if (s.kind == CBS_SIMPLE || s.dropped == down) return;
  if (down) {
    // Sent before the list is placed and shown, so a parent may fill it now and the lines are
    // there when it appears.
    W16NotifyParent(hwnd, CBN_DROPDOWN);
    RECT r;
    GetWindowRect(hwnd, &r);
    s.dropped = true;
    // The list is a pop-up, so it is placed in screen coordinates, as wide as the combo and
    // directly under it.
    SetWindowPos(s.list, HWND_TOP, r.left, r.bottom, r.right - r.left, s.dropHeight,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Raised again once shown: a hidden window keeps its place on the screen.
    SetWindowPos(s.list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(s.list, LB_SETTOPINDEX, std::max(0, Current(s)), 0);
    SetCapture(s.list);  // a click anywhere else closes it
  } else {
    // Cleared before the capture and the parent are dealt with, so a second request to close that
    // arrives meanwhile returns at the top.
    s.dropped = false;
    s.tracking = false;
    // The capture may have passed to another window, such as the list's scroll bar, and is then
    // not ours to release.
    if (GetCapture() == s.list) ReleaseCapture();
    ShowWindow(s.list, SW_HIDE);
    W16NotifyParent(hwnd, CBN_CLOSEUP);
  }
  Redraw(hwnd);
}

// The list's movement keys, sent on to it; a change of its selection is the combo's.
void MoveInList(HWND hwnd, ComboState& s, WPARAM vk) {
  // The selection is compared before and after, so a key that cannot move it, such as Down on the
  // last line, tells the parent nothing. This works with the list closed too.
  int before = Current(s);
  SendMessage(s.list, WM_KEYDOWN, vk, 0);
  if (Current(s) != before) SelectionChanged(hwnd, s);
}

// The keys of the combo, from itself (CBS_DROPDOWNLIST) or its edit field.
bool ComboKey(HWND hwnd, ComboState& s, WPARAM vk, bool alt) {
  // F4 alone, or Alt with Up or Down, opens and closes the list. Alt+F4 is left alone, as it
  // closes the window.
  if ((vk == VK_F4 && !alt) || (alt && (vk == VK_DOWN || vk == VK_UP))) {
    if (s.kind == CBS_SIMPLE) return false;
    Drop(hwnd, s, !s.dropped);
    return true;
  }
  if (alt) return false;
  switch (vk) {
    case VK_RETURN:
    case VK_ESCAPE:
      // With the list closed, Enter and Escape are not taken. With it open they only close it, and
      // the selection stays where it is.
      if (!s.dropped) return false;
      Drop(hwnd, s, false);
      return true;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      MoveInList(hwnd, s, vk);
      return true;
    case VK_HOME:
    case VK_END:
      if (s.edit) return false;  // the field's own
      MoveInList(hwnd, s, vk);
      return true;
  }
  return false;
}

// Keys go to ComboKey first; what it does not take reaches the standard edit procedure.
LRESULT CALLBACK ComboEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetParent(edit);
  if (ComboState* s = combos.Find(hwnd)) {
    switch (msg) {
      case WM_GETDLGCODE:
        // While the list is down the dialog must not use Enter and Escape for its own buttons, so
        // every key is asked for.
        return EditProc(edit, msg, wParam, lParam) | (s->dropped ? DLGC_WANTALLKEYS : 0);
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (ComboKey(hwnd, *s, wParam, msg == WM_SYSKEYDOWN)) return 0;
        break;
      case WM_CHAR:
        // The characters of Enter and Escape (27) still follow their key messages, and are
        // swallowed here so that the edit does not act on them.
        if (wParam == '\r' || wParam == 27) return 0;
        break;
    }
  }
  return EditProc(edit, msg, wParam, lParam);
}

// The line under a point of the list, made the selection.
void SelectAt(HWND hwnd, ComboState& s, POINT p) {
  RECT first;
  int top = static_cast<int>(SendMessage(s.list, LB_GETTOPINDEX, 0, 0));
  // The height is measured on the top line and used for all the lines. An empty list has no such
  // line, and there is nothing to select.
  if (SendMessage(s.list, LB_GETITEMRECT, top, reinterpret_cast<LPARAM>(&first)) == LB_ERR) return;
  int height = std::max(1, static_cast<int>(first.bottom - first.top));
  RECT client;
  GetClientRect(s.list, &client);
  int y = std::clamp(static_cast<int>(p.y), 0, static_cast<int>(client.bottom) - 1);
  int index = std::min(top + y / height, Count(s) - 1);
  // Dragging within one line must not send CBN_SELCHANGE again and again.
  if (index < 0 || index == Current(s)) return;
  SendMessage(s.list, LB_SETCURSEL, index, 0);
  SelectionChanged(hwnd, s);
}

// The list's mouse, handled here so that the focus stays with the combo.
LRESULT CALLBACK ComboListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto owner = comboOfList.find(list);
  HWND hwnd = owner == comboOfList.end() ? nullptr : owner->second;
  ComboState* s = hwnd ? combos.Find(hwnd) : nullptr;
  if (!s) return ListBoxProc(list, msg, wParam, lParam);
  // The point and inside are worked out for every message but mean something only for the mouse
  // ones.
  POINT p = MAKEPOINT(lParam);
  RECT client;
  GetClientRect(list, &client);
  bool inside = PtInRect(&client, p) != 0;
  switch (msg) {
    case WM_MOUSEACTIVATE:
      // A click on the pop-up must not make it the active window, which would take the focus from
      // the combo and so close the list.
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The capture brings clicks from anywhere on the screen here. One outside closes the list
      // and goes no further.
      if (s->dropped && !inside) {
        Drop(hwnd, *s, false);
        return 0;
      }
      // ChildWindowFromPoint answers the list itself where no child lies, so any other window is
      // its scroll bar.
      HWND bar = ChildWindowFromPoint(list, p);
      if (bar && bar != list) {
        // The scroll bar takes the click and the capture; SB_ENDSCROLL gives it back.
        if (s->dropped) ReleaseCapture();
        POINT at = p;
        ClientToScreen(list, &at);
        ScreenToClient(bar, &at);
        return SendMessage(bar, msg, wParam, MAKELPARAM(at.x, at.y));
      }
      HWND focus = s->edit ? s->edit : hwnd;
      if (GetFocus() != focus) SetFocus(focus);
      s->tracking = true;
      // A dropped list has held the capture since Drop; a list always shown takes it just for this
      // drag.
      if (!s->dropped) SetCapture(list);
      SelectAt(hwnd, *s, p);
      if (msg == WM_LBUTTONDBLCLK && s->kind == CBS_SIMPLE) W16NotifyParent(hwnd, CBN_DBLCLK);
      return 0;
    }
    case WM_MOUSEMOVE:
      // A dropped list follows the button only over its lines.
      if (s->tracking && (inside || !s->dropped)) SelectAt(hwnd, *s, p);
      return 0;
    case WM_LBUTTONUP:
      // Tracking may also have been started by the combo's own button, so a press there can end on
      // a line here.
      if (!s->tracking) return 0;
      s->tracking = false;
      // A list always shown gives back the capture of its drag. A dropped one closes if the button
      // is let go inside; outside, it stays open and keeps the capture.
      if (!s->dropped) ReleaseCapture();
      else if (inside) Drop(hwnd, *s, false);
      return 0;
    case WM_VSCROLL: {
      LRESULT r = ListBoxProc(list, msg, wParam, lParam);
      if (LOWORD(wParam) == SB_ENDSCROLL && s->dropped) SetCapture(list);
      return r;
    }
    case WM_NCDESTROY:
      comboOfList.erase(list);
      break;
  }
  return ListBoxProc(list, msg, wParam, lParam);
}

void Create(HWND hwnd, ComboState& s, const CREATESTRUCT* cs) {
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  // The low two bits hold the kind, 1 to 3; a style with neither bit set is treated as CBS_SIMPLE.
  s.kind = style & 3;
  if (s.kind == 0) s.kind = CBS_SIMPLE;
  s.fieldHeight = ComboFieldHeight(hwnd, s);
  DWORD listStyle = WS_VSCROLL | WS_BORDER | (style & CBS_SORT ? LBS_SORT : 0) |
                    (style & CBS_NOINTEGRALHEIGHT ? LBS_NOINTEGRALHEIGHT : 0);
  if (s.kind == CBS_SIMPLE) {
    s.list = CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | listStyle, 0, 0, 0, 0, hwnd,
                          reinterpret_cast<HMENU>(static_cast<uintptr_t>(kListId)), cs->hInstance, nullptr);
  } else {
    // The height asked for covers field and list together: 100 with a field of 24 leaves 76 for
    // the list. It is at least one field high, so 30 gives 24, not 6.
    s.dropHeight = std::max(static_cast<int>(cs->cy) - s.fieldHeight, s.fieldHeight);
    // A pop-up is not clipped to the combo or the dialog. It has no WS_VISIBLE, and Drop gives it
    // its place and size.
    s.list = CreateWindow("ListBox", "", WS_POPUP | listStyle, 0, 0, 0, 0, hwnd, nullptr, cs->hInstance, nullptr);
  }
  if (s.list) {
    // Entered before the procedure is replaced, so ComboListProc finds the combo from its first
    // message on.
    comboOfList[s.list] = hwnd;
    SetWindowProc(s.list, ComboListProc);
  }
  if (s.kind != CBS_DROPDOWNLIST) {
    s.edit = CreateWindow("Edit", cs->lpszName ? cs->lpszName : "",
                          WS_CHILD | WS_VISIBLE | WS_BORDER | (style & CBS_AUTOHSCROLL ? ES_AUTOHSCROLL : 0) |
                              (style & CBS_OEMCONVERT ? ES_OEMCONVERT : 0),
                          0, 0, 0, 0, hwnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(kEditId)),
                          cs->hInstance, nullptr);
    if (s.edit) SetWindowProc(s.edit, ComboEditProc);
  }
  // The drop-down kinds are as tall as their field; the list's height is kept for dropping.
  if (s.kind != CBS_SIMPLE)
    SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, s.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The children were created with no size; this lays them out.
  ComboLayout(hwnd, s);
}

// What the children tell their parent, told again as the combo's.
void ChildCommand(HWND hwnd, ComboState& s, int code) {
  switch (code) {
    case EN_SETFOCUS: W16NotifyParent(hwnd, CBN_SETFOCUS); break;
    case EN_KILLFOCUS:
      // The list closes first, so the parent hears CBN_CLOSEUP before CBN_KILLFOCUS.
      Drop(hwnd, s, false);
      W16NotifyParent(hwnd, CBN_KILLFOCUS);
      break;
    case EN_UPDATE:
      if (!s.quiet) W16NotifyParent(hwnd, CBN_EDITUPDATE);
      break;
    case EN_CHANGE:
      if (s.quiet) break;
      if (s.dropped) {  // the list follows what is typed, without taking it as a choice
        std::string text(static_cast<size_t>(GetWindowTextLength(s.edit)) + 1, '\0');
        GetWindowText(s.edit, text.data(), static_cast<int>(text.size()));
        // The search starts at the top of the list. CBN_SELCHANGE is not sent; the parent hears
        // only CBN_EDITCHANGE.
        SendMessage(s.list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
      }
      W16NotifyParent(hwnd, CBN_EDITCHANGE);
      break;
    case EN_ERRSPACE: W16NotifyParent(hwnd, CBN_ERRSPACE); break;
  }
}

// The list's answer, an error as the combo's; a full list is told the parent.
LRESULT ListAnswer(HWND hwnd, LRESULT r) {
  // LB_ERR and LB_ERRSPACE have the values of CB_ERR and CB_ERRSPACE, -1 and -2, so the answer
  // goes back unchanged.
  if (r == LB_ERRSPACE) W16NotifyParent(hwnd, CBN_ERRSPACE);
  return r;
}

}  // namespace

// The state is attached at WM_NCCREATE and lives until WM_NCDESTROY. The list holds the items and
// the selection, so most CB_ messages are its LB_ ones passed on.
LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ComboState* s = combos.Find(hwnd);
  if (!s) {
    if (msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
    s = &combos.Attach(hwnd);
  }
  // The low word read as signed, so that 0xFFFF becomes -1.
  int index = static_cast<int>(static_cast<SHORT>(LOWORD(wParam)));
  switch (msg) {
    case WM_NCDESTROY:
      // Destroyed before Detach, as ComboListProc still looks up the combo's state while the list
      // goes.
      if (s->list) DestroyWindow(s->list);  // a pop-up, not among our children
      combos.Detach(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE:
      Create(hwnd, *s, reinterpret_cast<CREATESTRUCT*>(lParam));
      return s->list ? 0 : -1;
    case WM_SIZE:
      ComboLayout(hwnd, *s);
      return 0;
    case WM_PAINT:
      ComboPaint(hwnd, *s);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
      // The edit takes the focus, and its EN_SETFOCUS becomes CBN_SETFOCUS in ChildCommand, so the
      // parent is not told here as well.
      if (s->edit) {
        SetFocus(s->edit);
        SendMessage(s->edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
        return 0;
      }
      s->focus = true;
      Redraw(hwnd);
      W16NotifyParent(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // With a field, this is only the combo handing the focus to its edit; the real loss comes as
      // EN_KILLFOCUS.
      if (s->edit) return 0;
      s->focus = false;
      Drop(hwnd, *s, false);
      Redraw(hwnd);
      W16NotifyParent(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      if (s->edit) EnableWindow(s->edit, wParam != 0);
      EnableWindow(s->list, wParam != 0);
      Redraw(hwnd);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (s->edit) SendMessage(s->edit, WM_SETFONT, wParam, lParam);
      SendMessage(s->list, WM_SETFONT, wParam, lParam);
      // Another font changes the field's height, and the drop-down kinds are resized to match it.
      s->fieldHeight = ComboFieldHeight(hwnd, *s);
      if (s->kind != CBS_SIMPLE) {
        RECT r;
        GetWindowRect(hwnd, &r);
        SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, s->fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      ComboLayout(hwnd, *s);
      if (lParam) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_CTLCOLOR:  // the children's colours are the parent's to choose
      return GetParent(hwnd) ? SendMessage(GetParent(hwnd), msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_COMMAND:
      // The id is in wParam and the notification code in the high word of lParam, as in 16-bit
      // Windows.
      if (LOWORD(wParam) == kEditId) ChildCommand(hwnd, *s, HIWORD(lParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (s->kind == CBS_SIMPLE) return 0;
      RECT button = ComboButtonRect(hwnd, *s);
      POINT p = MAKEPOINT(lParam);
      // A drop-down list opens from a click anywhere on it, one with a field only from its button.
      if (s->kind == CBS_DROPDOWNLIST || PtInRect(&button, p)) {
        HWND focus = s->edit ? s->edit : hwnd;
        if (GetFocus() != focus) SetFocus(focus);
        Drop(hwnd, *s, !s->dropped);
        s->tracking = s->dropped;  // the button may be dragged into the list and let go on a line
      }
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (ComboKey(hwnd, *s, wParam, msg == WM_SYSKEYDOWN)) return 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CHAR: {
      // A drop-down list selects by the first letter, after the current line.
      char prefix[2] = {static_cast<char>(wParam), 0};
      // Taken as unsigned, so that letters above 127 are not mistaken for control characters.
      if (s->edit || static_cast<unsigned char>(prefix[0]) <= ' ') return 0;
      // The search wraps round: in Adam, Anna, Bob with Adam current, A goes to Anna, and A again
      // back to Adam.
      int hit = static_cast<int>(SendMessage(s->list, LB_FINDSTRING, Current(*s), reinterpret_cast<LPARAM>(prefix)));
      if (hit >= 0 && hit != Current(*s)) {
        SendMessage(s->list, LB_SETCURSEL, hit, 0);
        SelectionChanged(hwnd, *s);
      }
      return 0;
    }
    case WM_SETTEXT:
      if (s->edit) return SendMessage(s->edit, msg, wParam, lParam);
      {
        // Without a field, setting the text selects the first line that begins with it.
        LRESULT hit = SendMessage(s->list, LB_SELECTSTRING, static_cast<WPARAM>(-1), lParam);
        Redraw(hwnd);
        return hit >= 0 ? TRUE : CB_ERR;
      }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      if (s->edit) return SendMessage(s->edit, msg, wParam, lParam);
      std::string text = Current(*s) >= 0 ? ItemText(*s, Current(*s)) : std::string();
      if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
      int size = static_cast<int>(wParam);
      if (size <= 0 || !lParam) return 0;
      // Cut to leave room for the closing zero: with a size of 5, "Monday" gives "Mond" and the
      // answer 4.
      int n = std::min(size - 1, static_cast<int>(text.size()));
      text.copy(reinterpret_cast<char*>(lParam), static_cast<size_t>(n));
      reinterpret_cast<char*>(lParam)[n] = 0;
      return n;
    }
    case CB_ADDSTRING:
      return ListAnswer(hwnd, SendMessage(s->list, LB_ADDSTRING, 0, lParam));
    case CB_INSERTSTRING:
      return ListAnswer(hwnd, SendMessage(s->list, LB_INSERTSTRING, wParam, lParam));
    case CB_DELETESTRING: {
      // Asked before the deletion, which changes the list's selection. A field keeps its text even
      // when its line is deleted.
      bool wasCurrent = index == Current(*s);
      LRESULT r = SendMessage(s->list, LB_DELETESTRING, wParam, 0);
      if (wasCurrent && r >= 0 && !s->edit) Redraw(hwnd);
      return r;
    }
    case CB_RESETCONTENT:
      SendMessage(s->list, LB_RESETCONTENT, 0, 0);
      if (s->edit) {
        s->quiet = true;
        SetWindowText(s->edit, "");
        s->quiet = false;
      } else {
        Redraw(hwnd);
      }
      return CB_OKAY;
    case CB_GETCOUNT:
      return Count(*s);
    case CB_GETCURSEL:
      return Current(*s);
    case CB_SETCURSEL: {
      // An index of -1 clears the selection, and the list answers that with LB_ERR too, so any
      // negative answer empties the field.
      LRESULT r = SendMessage(s->list, LB_SETCURSEL, wParam, 0);
      if (r >= 0) ShowSelection(hwnd, *s);
      else if (s->edit) {
        s->quiet = true;
        SetWindowText(s->edit, "");
        s->quiet = false;
      } else {
        Redraw(hwnd);
      }
      return r;
    }
    case CB_GETLBTEXT:
      return SendMessage(s->list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return SendMessage(s->list, LB_GETTEXTLEN, wParam, 0);
    case CB_FINDSTRING:
      return SendMessage(s->list, LB_FINDSTRING, wParam, lParam);
    case CB_SELECTSTRING: {
      LRESULT r = SendMessage(s->list, LB_SELECTSTRING, wParam, lParam);
      if (r >= 0) ShowSelection(hwnd, *s);
      return r;
    }
    case CB_GETITEMDATA:
      return SendMessage(s->list, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA:
      return SendMessage(s->list, LB_SETITEMDATA, wParam, lParam);
    case CB_SHOWDROPDOWN:
      Drop(hwnd, *s, wParam != 0);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s->dropped;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lParam) return CB_ERR;
      RECT r;
      GetWindowRect(hwnd, &r);
      // The rectangle covers field and list whether the list is down or not: top 100, field 24 and
      // list 76 give a bottom of 200.
      if (s->kind != CBS_SIMPLE) r.bottom = r.top + s->fieldHeight + s->dropHeight;
      *reinterpret_cast<RECT*>(lParam) = r;
      return CB_OKAY;
    }
    case CB_GETEDITSEL:
      return s->edit ? SendMessage(s->edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL:
      // Start and end are packed in lParam and go on to the edit as they are.
      return s->edit ? SendMessage(s->edit, EM_SETSEL, 0, lParam) : CB_ERR;
    case CB_LIMITTEXT:
      if (!s->edit) return CB_ERR;
      SendMessage(s->edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_DIR:
      return ListAnswer(hwnd, AddDirEntries(hwnd, CB_ADDSTRING, static_cast<UINT>(wParam), reinterpret_cast<const char*>(lParam)));
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace w16::controls

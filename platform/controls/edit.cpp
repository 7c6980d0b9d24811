// The single-line "Edit" class: typing, the selection by mouse and Shift+arrows, Home/End,
// Backspace/Delete, ES_UPPERCASE/ES_LOWERCASE, the limit, the clipboard and EN_CHANGE.
#include <algorithm>
#include <cctype>
#include <cstring>

#include <w16/control_kit.h>

#include "controls/standard_classes.h"
#include "controls/edit_state.h"

namespace w16::controls {

namespace {

// Turns window messages into changes of an EditState, which is attached to its window at
// WM_NCCREATE and detached at WM_NCDESTROY. Typing, pasting, cutting and deleting end in
// ReplaceSelection, which applies the limit, stores the text, mirrors it to the window, repaints
// and notifies the parent. Deleting one character works by selecting it first. Arrow keys and
// mouse drags go through MoveCaret, which keeps the caret inside the text and either drags the
// selection along or collapses it.
W16WindowData<EditState> edits;

// Scrolling comes first because painting starts at the first visible character. UpdateWindow
// paints before this returns, so notifications sent afterwards find the new text already on
// screen.
void Redraw(HWND hwnd, EditState& s) {
  EditScrollToCaret(hwnd, s);
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

// The window's own text follows ours, so that GetWindowText and the drawing log agree.
void SyncWindowText(HWND hwnd, const EditState& s) {
  // Calls DefWindowProc directly. Sending WM_SETTEXT to the window would come back through
  // EditProc to SetText, which calls this function again without end.
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.text.c_str()));
}

// Upper and lower case lie 32 apart in both ASCII and Latin-1, so 0xE9 becomes 0xC9. The signs
// 0xD7 and 0xF7 sit among the letters but have no case and are left out. The unsigned copy matters
// because a signed char above 0x7F would compare as negative.
char ConvertCase(HWND hwnd, char c) {
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  auto u = static_cast<unsigned char>(c);
  if (style & ES_UPPERCASE) {
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);  // Latin-1
  } else if (style & ES_LOWERCASE) {
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
  }
  return c;
}

// Replaces the selection with text (cut to the limit and to the field's width when it does
// not scroll). Returns false when nothing could go in.
bool ReplaceSelection(HWND hwnd, EditState& s, std::string insert, bool notify) {
  // Case is converted before measuring, since capitals and small letters can differ in width.
  for (char& c : insert) c = ConvertCase(hwnd, c);
  int start = s.SelStart(), end = s.SelEnd();
  // The selected characters are about to go, so they count as free room: limit 10, 9 characters
  // and 3 selected leave 4. The text can already exceed a limit lowered later; max then gives 0
  // instead of a negative number that would turn into a huge size_t.
  size_t room = static_cast<size_t>(std::max(0, s.limit - static_cast<int>(s.text.size()) + (end - start)));
  bool cut = insert.size() > room;
  if (cut) insert.resize(room);
  std::string result = s.text.substr(0, start) + insert + s.text.substr(end);
  if (!(GetWindowLong(hwnd, GWL_STYLE) & ES_AUTOHSCROLL)) {
    // Drops characters from the end of the insertion until the whole text fits. It stops once the
    // insertion is empty, so a plain deletion passes even if the remaining text is still too wide.
    while (!insert.empty() && !EditTextFits(hwnd, s, result)) {
      insert.pop_back();
      result = s.text.substr(0, start) + insert + s.text.substr(end);
      cut = true;
    }
  }
  if (cut && notify) W16NotifyParent(hwnd, EN_MAXTEXT);
  // An empty insertion over a selection is a deletion and carries on; without a selection there is
  // nothing to change or announce.
  if (insert.empty() && start == end) return false;
  s.text = result;
  // Collapses the selection behind the new text. Replacing 2 to 4 of "abcdef" with "X" gives
  // "abXef" and the caret at 3.
  s.anchor = s.caret = start + static_cast<int>(insert.size());
  s.modified = true;
  SyncWindowText(hwnd, s);
  Redraw(hwnd, s);
  if (notify) {
    W16NotifyParent(hwnd, EN_UPDATE);
    W16NotifyParent(hwnd, EN_CHANGE);
  }
  return true;
}

// An empty selection leaves the clipboard as it was, and a password field never gives out its
// text.
void CopySelection(HWND hwnd, const EditState& s) {
  if (s.SelStart() == s.SelEnd() || (GetWindowLong(hwnd, GWL_STYLE) & ES_PASSWORD)) return;
  std::string part = s.text.substr(s.SelStart(), s.SelEnd() - s.SelStart());
  // CF_TEXT data must end in a zero, hence the extra byte, and the clipboard requires a movable
  // block.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(part.size() + 1));
  if (!mem) return;
  char* p = static_cast<char*>(GlobalLock(mem));
  std::memcpy(p, part.c_str(), part.size() + 1);
  GlobalUnlock(mem);
  if (OpenClipboard(hwnd)) {
    EmptyClipboard();
    // Once the clipboard accepts the block it owns it, so it is freed here only when the clipboard
    // could not be opened.
    SetClipboardData(CF_TEXT, mem);
    CloseClipboard();
  } else {
    GlobalFree(mem);
  }
}

void Paste(HWND hwnd, EditState& s) {
  if (!OpenClipboard(hwnd)) return;
  HANDLE mem = GetClipboardData(CF_TEXT);
  std::string text;
  if (mem) {
    const char* p = static_cast<const char*>(GlobalLock(mem));
    // The block may be larger than its text or lack a terminator, so the search for the zero stops
    // at the block's size.
    if (p) text.assign(p, strnlen(p, GlobalSize(mem)));
    GlobalUnlock(mem);
  }
  // The text has been copied out by now. Closing before ReplaceSelection leaves the clipboard free
  // for a parent that uses it while handling EN_CHANGE.
  CloseClipboard();
  // A single-line field takes the first line only.
  size_t eol = text.find_first_of("\r\n");
  if (eol != std::string::npos) text.resize(eol);
  // Empty text is skipped, because ReplaceSelection would take it as a request to delete the
  // selection.
  if (!text.empty()) ReplaceSelection(hwnd, s, text, true);
}

// ReplaceSelection does not check this itself, so user edits are guarded by their callers, while
// EM_REPLACESEL also works on a read-only field.
bool ReadOnly(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE) & ES_READONLY; }

// Clamping here lets callers pass caret - 1 or caret + 1 at either end of the text. With extend
// the anchor stays, which grows or shrinks the selection.
void MoveCaret(HWND hwnd, EditState& s, int pos, bool extend) {
  pos = std::clamp(pos, 0, static_cast<int>(s.text.size()));
  s.caret = pos;
  if (!extend) s.anchor = pos;
  Redraw(hwnd, s);
}

bool KeyDown(HWND hwnd, EditState& s, WPARAM vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
  int n = static_cast<int>(s.text.size());
  switch (vk) {
    case VK_LEFT:
      // Without Shift, an existing selection collapses to its near edge instead of moving one
      // further: with 2 to 5 selected, Left goes to 2 and Right to 5.
      if (!shift && s.SelStart() != s.SelEnd()) MoveCaret(hwnd, s, s.SelStart(), false);
      else MoveCaret(hwnd, s, s.caret - 1, shift);
      return true;
    case VK_RIGHT:
      if (!shift && s.SelStart() != s.SelEnd()) MoveCaret(hwnd, s, s.SelEnd(), false);
      else MoveCaret(hwnd, s, s.caret + 1, shift);
      return true;
    case VK_HOME: MoveCaret(hwnd, s, 0, shift); return true;
    case VK_END: MoveCaret(hwnd, s, n, shift); return true;
    case VK_DELETE:
      if (ReadOnly(hwnd)) return true;
      if (shift) {  // Shift+Del cuts
        CopySelection(hwnd, s);
        ReplaceSelection(hwnd, s, "", true);
      } else {
        if (s.SelStart() == s.SelEnd()) {
          // At the end of the text there is no character to select; an anchor at n + 1 would make
          // substr throw in ReplaceSelection.
          if (s.caret >= n) return true;
          s.anchor = s.caret + 1;
        }
        ReplaceSelection(hwnd, s, "", true);
      }
      return true;
    case VK_INSERT:
      if (control) CopySelection(hwnd, s);
      else if (shift && !ReadOnly(hwnd)) Paste(hwnd, s);
      return true;
  }
  return false;
}

// Ctrl+letter arrives as a control code, so the shortcuts are matched by number. Other codes below
// 32, such as Enter and Escape, and 127 insert nothing.
void Char(HWND hwnd, EditState& s, unsigned char c) {
  switch (c) {
    case 3: CopySelection(hwnd, s); return;  // Ctrl+C
    case 22: if (!ReadOnly(hwnd)) Paste(hwnd, s); return;  // Ctrl+V
    case 24:  // Ctrl+X
      if (ReadOnly(hwnd)) return;
      CopySelection(hwnd, s);
      ReplaceSelection(hwnd, s, "", true);
      return;
    case 8:  // Backspace
      if (ReadOnly(hwnd)) return;
      if (s.SelStart() == s.SelEnd()) {
        if (s.caret == 0) return;
        s.anchor = s.caret - 1;
      }
      ReplaceSelection(hwnd, s, "", true);
      return;
  }
  if (c < 32 || c == 127 || ReadOnly(hwnd)) return;
  ReplaceSelection(hwnd, s, std::string(1, static_cast<char>(c)), true);
}

void SetText(HWND hwnd, EditState& s, const char* text) {
  s.text = text ? text : "";
  // Text set by the program is cut to the limit without EN_MAXTEXT.
  if (static_cast<int>(s.text.size()) > s.limit && s.limit > 0) s.text.resize(s.limit);
  // The old positions may lie past the end of the new text, so they are reset before Redraw uses
  // them.
  s.anchor = s.caret = s.first = 0;
  s.modified = false;
  SyncWindowText(hwnd, s);
  Redraw(hwnd, s);
}

// Only a space separates words, so punctuation belongs to them. In "one two", position 5 gives 4
// here and 7 from WordEnd; position 3, on the space, selects "one".
int WordStart(const std::string& t, int pos) {
  while (pos > 0 && t[pos - 1] != ' ') --pos;
  return pos;
}
int WordEnd(const std::string& t, int pos) {
  while (pos < static_cast<int>(t.size()) && t[pos] != ' ') ++pos;
  return pos;
}

// The control's font has to be selected, since the position is found by measuring text on this DC.
int PosAt(HWND hwnd, EditState& s, LPARAM lParam) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, W16ControlFont(s.font));
  int pos = EditPosOfX(hwnd, dc, s, MAKEPOINT(lParam).x);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return pos;
}

}  // namespace

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  EditState* s = edits.Find(hwnd);
  // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE, when there is no state
  // yet.
  if (!s) {
    if (msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
    s = &edits.Attach(hwnd);
  }
  switch (msg) {
    case WM_NCDESTROY:
      edits.Detach(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      s->text = cs->lpszName ? cs->lpszName : "";
      SyncWindowText(hwnd, *s);
      return 0;
    }
    case WM_PAINT:
      EditPaint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased; EditPaint fills the whole client area, which avoids a
      // flash between the two.
      return 1;
    case WM_GETDLGCODE:
      // In a dialog this claims characters and arrows but not Tab, which still moves the focus.
      // DLGC_HASSETSEL lets the dialog select the text on arrival.
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
      s->focus = true;
      Redraw(hwnd, *s);
      W16NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focus = false;
      if (s->selecting) ReleaseCapture();
      s->selecting = false;
      Redraw(hwnd, *s);
      W16NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      Redraw(hwnd, *s);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) Redraw(hwnd, *s);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT:
      SetText(hwnd, *s, reinterpret_cast<const char*>(lParam));
      W16NotifyParent(hwnd, EN_UPDATE);
      W16NotifyParent(hwnd, EN_CHANGE);
      return TRUE;
    case WM_GETTEXT: {
      int size = static_cast<int>(wParam);
      if (size <= 0 || !lParam) return 0;
      // One byte is kept for the terminator: a size of 4 and "hello" give "hel" and return 3.
      int n = std::min(size - 1, static_cast<int>(s->text.size()));
      std::memcpy(reinterpret_cast<char*>(lParam), s->text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(s->text.size());
    case WM_CHAR:
      Char(hwnd, *s, static_cast<unsigned char>(wParam));
      return 0;
    case WM_KEYDOWN:
      if (KeyDown(hwnd, *s, wParam)) return 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      int pos = PosAt(hwnd, *s, lParam);
      MoveCaret(hwnd, *s, pos, (wParam & MK_SHIFT) != 0);
      s->selecting = true;
      // With the capture, moves outside the field still arrive and keep extending the selection.
      SetCapture(hwnd);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      int pos = PosAt(hwnd, *s, lParam);
      s->anchor = WordStart(s->text, pos);
      s->caret = WordEnd(s->text, pos);
      Redraw(hwnd, *s);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->selecting) MoveCaret(hwnd, *s, PosAt(hwnd, *s, lParam), true);
      return 0;
    case WM_LBUTTONUP:
      if (s->selecting) {
        s->selecting = false;
        ReleaseCapture();
      }
      return 0;
    case EM_GETSEL:
      return MAKELONG(s->SelStart(), s->SelEnd());
    case EM_SETSEL: {
      int n = static_cast<int>(s->text.size());
      // The halves are read as signed, so 0xFFFF becomes -1. A start of 0 with an end of -1
      // selects everything: with 5 characters, anchor 0 and caret 5.
      int start = static_cast<SHORT>(LOWORD(lParam)), end = static_cast<SHORT>(HIWORD(lParam));
      if (start < 0) start = end = s->caret;  // -1: no selection, the caret stays
      if (end < 0 || end > n) end = n;
      s->anchor = std::min(start, n);
      s->caret = end;
      Redraw(hwnd, *s);
      return TRUE;
    }
    case EM_REPLACESEL:
      ReplaceSelection(hwnd, *s, reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "", false);
      return 0;
    case EM_LIMITTEXT:
      // Zero restores the default. Text that is already longer stays until it is edited or set
      // again.
      s->limit = wParam == 0 ? 30000 : static_cast<int>(wParam);
      return 0;
    case EM_GETMODIFY:
      return s->modified;
    case EM_SETMODIFY:
      s->modified = wParam != 0;
      return 0;
    case EM_CANUNDO:
      return FALSE;
    case EM_GETLINE: {
      // The first word of the buffer holds its size, as in Windows; the line is not terminated.
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer) return 0;
      WORD size;
      // The size is read before the text overwrites it, and by memcpy because the buffer need not
      // be aligned for a WORD.
      std::memcpy(&size, buffer, sizeof size);
      int n = std::min<int>(size, static_cast<int>(s->text.size()));
      std::memcpy(buffer, s->text.data(), n);
      return n;
    }
    case EM_GETRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r) *r = EditTextArea(hwnd);
      return 0;
    }
    case WM_CUT:
      CopySelection(hwnd, *s);
      if (!ReadOnly(hwnd)) ReplaceSelection(hwnd, *s, "", true);
      return 0;
    case WM_COPY:
      CopySelection(hwnd, *s);
      return 0;
    case WM_PASTE:
      if (!ReadOnly(hwnd)) Paste(hwnd, *s);
      return 0;
    case WM_CLEAR:
      if (!ReadOnly(hwnd)) ReplaceSelection(hwnd, *s, "", true);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace w16::controls

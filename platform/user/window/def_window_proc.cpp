// DefWindowProc: what a window does with the messages its procedure leaves alone — the frame
// (hit-testing, painting, activation look), the text, closing, the system commands, moving and
// sizing, the keyboard interface to the menus, cursors and the background.
#include <algorithm>
#include <cstring>

#include "user/frame/frame_layout.h"
#include "host/host.h"
#include "user/menu/menu_bar.h"
#include "user/user_internal.h"

namespace w16::user {
namespace {

HWND TopLevelHandle(HWND hwnd) {
  Window* top = TopLevelOf(Find(hwnd));
  return top ? top->hwnd : hwnd;
}

// Alt+F4, the double click on the system menu box and the other defaults below arrive here as
// WM_SYSCOMMAND, so CS_NOCLOSE stops them all in one place.
void SysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  // The low four bits can carry a hit or edge code: SC_MOVE | HTCAPTION is 0xF012 and masks to
  // 0xF010, SC_MOVE.
  switch (wParam & 0xFFF0) {
    case SC_CLOSE:
      if (!(w->cls->wc.style & CS_NOCLOSE)) SendMessage(hwnd, WM_CLOSE, 0, 0);
      break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE:
      // A minimized window is asked first, and a 0 from its procedure keeps it an icon.
      if (w->minimized && !SendMessage(hwnd, WM_QUERYOPEN, 0, 0)) break;
      ShowWindow(hwnd, SW_RESTORE);
      break;
    case SC_MOVE:
    case SC_SIZE:
      // The command goes on unmasked, since its low bits tell which edge or the caption was
      // pressed.
      if (!w->minimized && !w->maximized) TrackMoveSize(hwnd, static_cast<UINT>(wParam), MAKEPOINT(lParam));
      break;
    case SC_KEYMENU: {
      int key = static_cast<int>(lParam);
      // A space means the system menu. Any other key is offered to the menu bar first; only key 0,
      // Alt or F10 pressed alone, falls back to the system menu when the bar does not take it. An
      // unmatched letter does nothing.
      if (key == ' ') {
        if (w->style & WS_SYSMENU) TrackSystemMenu(hwnd);
      } else if (!TrackMenuBarKey(hwnd, key) && key == 0 && (w->style & WS_SYSMENU)) {
        TrackSystemMenu(hwnd);
      }
      break;
    }
    case SC_MOUSEMENU: TrackMenuBar(hwnd, MAKEPOINT(lParam)); break;
    case SC_VSCROLL: TrackScrollBar(hwnd, SB_VERT, MAKEPOINT(lParam)); break;
    case SC_HSCROLL: TrackScrollBar(hwnd, SB_HORZ, MAKEPOINT(lParam)); break;
    case SC_TASKLIST: RunTaskList(hwnd); break;
    default: break;
  }
}

// Most hits are turned into WM_SYSCOMMAND instead of being acted on here, so the window's own
// procedure sees the command and can refuse or replace it.
void NcButtonDown(HWND hwnd, int hit, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  switch (hit) {
    case HTCAPTION: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam); break;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      // The eight border hits are consecutive: HTLEFT (10) gives SC_SIZE + 1 and HTBOTTOMRIGHT
      // (17) gives SC_SIZE + 8, which still fits the four bits that SysCommand masks off.
      SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lParam);
      break;
    case HTSYSMENU:
      if (w->style & WS_SYSMENU) TrackSystemMenu(hwnd);
      break;
    case HTMENU: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam); break;
    case HTVSCROLL: SendMessage(hwnd, WM_SYSCOMMAND, SC_VSCROLL, lParam); break;
    case HTHSCROLL: SendMessage(hwnd, WM_SYSCOMMAND, SC_HSCROLL, lParam); break;
    case HTMINBUTTON:
    case HTMAXBUTTON: TrackFrameButton(hwnd, hit); break;
    default: break;
  }
}

void NcDoubleClick(HWND hwnd, int hit, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  // Tested before the hit code, so a double click anywhere on an icon restores it.
  if (w->minimized) {
    SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  } else if (hit == HTVSCROLL || hit == HTHSCROLL) {
    NcButtonDown(hwnd, hit, lParam);  // a second click on a bar is a click
  } else if (hit == HTSYSMENU && (w->style & WS_SYSMENU)) {
    SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  } else if (hit == HTCAPTION && (w->style & WS_MAXIMIZEBOX)) {
    SendMessage(hwnd, WM_SYSCOMMAND, w->maximized ? SC_RESTORE : SC_MAXIMIZE, 0);
  }
}

LPCSTR CursorForHit(int hit) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
  }
}

LRESULT SetCursorFor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  // The parent is asked first, and by default asks its own parent in turn, so an ancestor that
  // returns TRUE decides the cursor for everything inside it.
  if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  // Hit codes can be negative: a low word of 0xFFFF has to become -1, not 65535.
  int hit = static_cast<SHORT>(LOWORD(lParam));
  if (hit == HTCLIENT) {
    if (w->cls->wc.hCursor) SetCursor(w->cls->wc.hCursor);
    // FALSE tells the sender that the class has no cursor and none was set.
    return w->cls->wc.hCursor != nullptr;
  }
  Window* top = TopLevelOf(w);
  // HTBORDER has no sizing cursor in CursorForHit, so inside a maximized top-level window the
  // frame shows the arrow.
  if (top && top->maximized) hit = HTBORDER;
  SetCursor(LoadCursor(nullptr, CursorForHit(hit)));
  return TRUE;
}

HBRUSH ControlBrush(int type) {
  return static_cast<HBRUSH>(GetStockObject(type == CTLCOLOR_SCROLLBAR ? LTGRAY_BRUSH : WHITE_BRUSH));
}

// size counts the terminating zero: "Notepad" into a buffer of 4 gives "Not" and returns 3. With
// no room at all nothing is written.
int CopyText(const std::string& text, LPSTR buffer, size_t size) {
  if (buffer == nullptr || size == 0) return 0;
  size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

}  // namespace

}  // namespace w16::user

using namespace w16;
using namespace w16::user;

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // An integer resource in lpszName is a number, not a pointer to text, and must not be read
      // as a string.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        w->title = cs->lpszName;
        if (w->host) host::Backend().setTitle(w->host, w->title.c_str());
      }
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r == nullptr) return 0;
      // The rectangle comes in as the window's and goes out as the client area in the same
      // coordinates: left 100 with a frame of 4 becomes 104. The new value is built whole before
      // it is stored, so each sum uses the old left and top.
      FrameLayout f = ComputeFrame(hwnd, w->style, w->exStyle, IsTopLevel(w), w->menu != nullptr,
                                   r->right - r->left, r->bottom - r->top);
      *r = {r->left + f.client.left, r->top + f.client.top, r->left + f.client.right,
            r->top + f.client.bottom};
      return 0;
    }
    case WM_NCHITTEST: return FrameHitTest(w, MAKEPOINT(lParam));
    case WM_NCPAINT: PaintFrame(w); return 0;
    case WM_NCACTIVATE:
      // Only the look is recorded and the frame marked dirty; nothing is drawn here.
      w->frameActive = wParam != 0;
      w->ncDirty = true;
      return TRUE;
    case WM_PAINT: DefaultPaint(hwnd); return 0;
    case WM_ERASEBKGND: return EraseBackground(w, reinterpret_cast<HDC>(wParam));
    case WM_SETTEXT: {
      auto text = reinterpret_cast<LPCSTR>(lParam);
      w->title = text ? text : "";
      if (w->host) host::Backend().setTitle(w->host, w->title.c_str());
      w->ncDirty = (w->style & WS_CAPTION) == WS_CAPTION || w->minimized;
      return TRUE;
    }
    case WM_GETTEXT: return CopyText(w->title, reinterpret_cast<LPSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->title.size());
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: SysCommand(hwnd, wParam, lParam); return 0;
    case WM_NCLBUTTONDOWN: NcButtonDown(hwnd, static_cast<int>(wParam), lParam); return 0;
    case WM_NCLBUTTONDBLCLK: NcDoubleClick(hwnd, static_cast<int>(wParam), lParam); return 0;
    case WM_ACTIVATE:
      // The high word of wParam tells whether the window is minimized, so only the low word is
      // compared. An icon does not take the focus.
      if (LOWORD(wParam) != WA_INACTIVE && !w->minimized) SetFocus(hwnd);
      return 0;
    case WM_MOUSEACTIVATE:
      if (w->parent) {
        // A nonzero answer from the parent overrides the child's default.
        LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR: return SetCursorFor(hwnd, wParam, lParam);
    case WM_MOUSEWHEEL: return DefaultWheel(hwnd, wParam, lParam);
    // WM_MOVE and WM_SIZE are derived from this message, so a procedure that keeps it from
    // DefWindowProc does not get them from here.
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (wp == nullptr) return 0;
      if (!(wp->flags & SWP_NOMOVE)) {
        w->sentSizeMove = true;
        // The position sent is that of the client area: a window at 100 with its client area 4
        // further in reports 104.
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
        // The program's WM_MOVE handler may have destroyed the window, so the record is looked up
        // again before the size is read from it.
        if (!(w = Find(hwnd))) return 0;
      }
      if (!(wp->flags & SWP_NOSIZE)) {
        w->sentSizeMove = true;
        // The minimized flag is tested first and wins if both flags are set.
        WPARAM kind = w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(hwnd, WM_SIZE, kind,
                    MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
      }
      return 0;
    }
    case WM_SYSKEYDOWN:
      // Bit 29 is set while Alt is held. The focus may be in a child, so the command goes to the
      // top-level window.
      if (wParam == VK_F4 && (lParam & (1L << 29)))
        SendMessage(TopLevelHandle(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSKEYUP:
      if ((wParam == VK_MENU || wParam == VK_F10) && MenuKeyAlone())
        SendMessage(TopLevelHandle(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    case WM_SYSCHAR:
      // Alt+F sends 'F' to the menu bar and Alt+Space opens the system menu. Tab and Escape are
      // left out, as with Alt they switch between windows.
      if ((lParam & (1L << 29)) && wParam != VK_TAB && wParam != VK_ESCAPE)
        SendMessage(TopLevelHandle(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    case WM_CTLCOLOR: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      int type = HIWORD(lParam);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      // The text background is set to go with the brush returned below, so that letters do not
      // stand in boxes of another colour.
      SetBkColor(dc, GetSysColor(type == CTLCOLOR_SCROLLBAR ? COLOR_SCROLLBAR : COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(ControlBrush(type));
    }
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION: return TRUE;
    case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(w->cls->wc.hIcon);
    default: return 0;
  }
}

// Frame geometry of Windows 3.1: a thick sizing frame (black, two grey lines, black), the modal
// dialog frame, a one-pixel border; the caption with its boxes; the menu bar under it.
#include "user/frame/frame_layout.h"

#include <algorithm>

#include "user/menu/menu_bar.h"

namespace w16::user {
namespace {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
bool Inside(const RECT& r, POINT p) {
  return !Empty(r) && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The window's own bars take their room from the client area; within a frame their outer lines
// lie on the frame's black lines, and where both are, a box fills the corner between them.
void PlaceScrollBars(FrameLayout& f, DWORD style) {
  bool v = style & WS_VSCROLL, h = style & WS_HSCROLL;
  if (!v && !h) return;
  RECT area = f.client;
  int o = f.edge > 0 ? 1 : 0;
  if (v) f.client.right = std::max(area.left, area.right - GetSystemMetrics(SM_CXVSCROLL) + o);
  if (h) f.client.bottom = std::max(area.top, area.bottom - GetSystemMetrics(SM_CYHSCROLL) + o);
  if (v) f.vScroll = {f.client.right, area.top - o, area.right + o, h ? f.client.bottom + 1 : area.bottom + o};
  if (h) f.hScroll = {area.left - o, f.client.bottom, v ? f.client.right + 1 : area.right + o, area.bottom + o};
  if (v && h) f.sizeBox = {f.client.right + 1, f.client.bottom + 1, area.right, area.bottom};
}

}  // namespace

FrameKind FrameKindOf(DWORD style, DWORD exStyle, bool topLevel) {
  if (style & WS_THICKFRAME) return FrameKind::Thick;
  // The low style bits belong to the class: DS_MODALFRAME is SS_NOPREFIX or ES_AUTOHSCROLL
  // on a control, so only a top-level window reads it.
  if ((exStyle & WS_EX_DLGMODALFRAME) || (topLevel && (style & DS_MODALFRAME))) return FrameKind::Modal;
  if ((style & WS_CAPTION) == WS_DLGFRAME) return FrameKind::Modal;
  if (style & WS_BORDER) return FrameKind::Border;
  return FrameKind::None;
}

FrameLayout ComputeFrame(HWND hwnd, DWORD style, DWORD exStyle, bool topLevel, bool hasMenu,
                         int width, int height) {
  FrameLayout f;
  f.kind = FrameKindOf(style, exStyle, topLevel);
  f.window = {0, 0, width, height};
  switch (f.kind) {
    case FrameKind::None: f.edge = 0; break;
    case FrameKind::Border: f.edge = GetSystemMetrics(SM_CXBORDER); break;
    case FrameKind::Thick: f.edge = GetSystemMetrics(SM_CXFRAME); break;
    case FrameKind::Modal:
      f.edge = GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CXBORDER);
      break;
  }
  // The innermost pixel of every frame is a black line; the caption shares it as its top line.
  RECT inner = {f.edge, f.edge, width - f.edge, height - f.edge};
  int top = inner.top;
  f.hasCaption = (style & WS_CAPTION) == WS_CAPTION;
  if (f.hasCaption) {
    int band = GetSystemMetrics(SM_CYCAPTION) - 2;
    if (f.kind == FrameKind::None) {  // a caption always brings its border
      f.edge = 1;
      inner = {1, 1, width - 1, height - 1};
      top = 1;
    }
    f.caption = {inner.left, top, inner.right, top + band};
    top += band + 1;  // the black line under the caption
    int box = GetSystemMetrics(SM_CXSIZE);
    RECT title = f.caption;
    if (style & WS_SYSMENU) {
      f.sysBox = {f.caption.left, f.caption.top, f.caption.left + box, f.caption.bottom};
      title.left = f.sysBox.right + 1;
    }
    int right = f.caption.right;
    if (style & WS_MAXIMIZEBOX) {
      f.maxBox = {right - box, f.caption.top, right, f.caption.bottom};
      right = f.maxBox.left - 1;
    }
    if (style & WS_MINIMIZEBOX) {
      f.minBox = {right - box, f.caption.top, right, f.caption.bottom};
      right = f.minBox.left - 1;
    }
    title.right = right;
    f.title = title;
  }
  if (hasMenu && topLevel && !(style & WS_CHILD)) {
    int h = MenuBarHeight(hwnd, width);
    if (h > 0) {
      f.menuBar = {inner.left, top, inner.right, top + h};
      top += h;
    }
  }
  f.client = {inner.left, top, inner.right, inner.bottom};
  if (f.client.bottom < f.client.top) f.client.bottom = f.client.top;
  if (f.client.right < f.client.left) f.client.right = f.client.left;
  PlaceScrollBars(f, style);
  return f;
}

int HitTestLayout(const FrameLayout& f, DWORD style, POINT p) {
  if (!Inside(f.window, p)) return HTNOWHERE;
  if (Inside(f.client, p)) return HTCLIENT;
  if (f.kind == FrameKind::Thick && !(p.x >= f.edge && p.x < f.window.right - f.edge &&
                                      p.y >= f.edge && p.y < f.window.bottom - f.edge)) {
    // The corner marks split the border: within a caption's height of a corner the border
    // sizes both ways.
    int corner = GetSystemMetrics(SM_CYCAPTION) + f.edge;
    bool left = p.x < corner, right = p.x >= f.window.right - corner;
    bool top = p.y < corner, bottom = p.y >= f.window.bottom - corner;
    if (p.y < f.edge) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (p.y >= f.window.bottom - f.edge) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (p.x < f.edge) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
  }
  if (Inside(f.vScroll, p)) return HTVSCROLL;
  if (Inside(f.hScroll, p)) return HTHSCROLL;
  if (Inside(f.sysBox, p)) return HTSYSMENU;
  if (Inside(f.minBox, p)) return HTMINBUTTON;
  if (Inside(f.maxBox, p)) return HTMAXBUTTON;
  if (f.hasCaption && p.y >= f.caption.top - 1 && p.y <= f.caption.bottom &&
      p.x >= f.caption.left && p.x < f.caption.right)
    return HTCAPTION;
  if (Inside(f.menuBar, p)) return HTMENU;
  return HTBORDER;
}

}  // namespace w16::user

// Painting the frame in Windows 3.1's look: the sizing border with its corner marks, the modal
// dialog frame, the caption bar (dark blue when active, white when not) with its centred title,
// the system menu box, the minimize and maximize boxes; and minimized windows as their icon with
// the title under it. Hit-testing reads the same layout.
#include <algorithm>

#include "user/dialog/dialog_controls.h"
#include "user/frame/frame_layout.h"
#include "gdi/surface.h"
#include "user/menu/menu_bar.h"
#include "user/user_internal.h"

namespace w16::user {
namespace {

COLORREF Sys(int index) { return GetSysColor(index); }

// Fills a rectangle rather than stroking with a pen, so right and bottom are excluded: a vertical
// line at column x runs from x to x + 1.
void Line(HDC dc, int left, int top, int right, int bottom, COLORREF c) {
  FillSolid(dc, RECT{left, top, right, bottom}, c);
}

// Four one-pixel fills just inside r, moved inwards by inset on every side; inset 0 gives the
// outermost pixels.
void Outline(HDC dc, const RECT& r, int inset, COLORREF c) {
  Line(dc, r.left + inset, r.top + inset, r.right - inset, r.top + inset + 1, c);
  Line(dc, r.left + inset, r.bottom - inset - 1, r.right - inset, r.bottom - inset, c);
  Line(dc, r.left + inset, r.top + inset, r.left + inset + 1, r.bottom - inset, c);
  Line(dc, r.right - inset - 1, r.top + inset, r.right - inset, r.bottom - inset, c);
}

// Also runs for a captioned window of kind None. ComputeFrame has set its edge to 1, so both
// outlines below fall on the same pixels and leave a single black line.
void PaintBorder(HDC dc, const FrameLayout& f, bool active) {
  const RECT& r = f.window;
  COLORREF black = Sys(COLOR_WINDOWFRAME);
  if (f.kind == FrameKind::Border) {
    Outline(dc, r, 0, black);
    return;
  }
  COLORREF band = f.kind == FrameKind::Thick
                      ? Sys(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                      : Sys(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  int e = f.edge;
  // The bands go down first, because they cover the full thickness of the edge and would wipe out
  // the black lines drawn after them.
  Line(dc, r.left, r.top, r.right, r.top + e, band);
  Line(dc, r.left, r.bottom - e, r.right, r.bottom, band);
  Line(dc, r.left, r.top, r.left + e, r.bottom, band);
  Line(dc, r.right - e, r.top, r.right, r.bottom, band);
  Outline(dc, r, 0, black);
  // Pixel e - 1 is the innermost of the frame. The caption band starts at e, so this line is also
  // the caption's top line.
  Outline(dc, r, e - 1, black);
  if (f.kind != FrameKind::Thick) return;
  // The corner marks: where the corners' sizing zones end.
  int c = GetSystemMetrics(SM_CYCAPTION) + e;
  // Each mark lies just outside the corner zone of HitTestLayout, which uses the same sum. With a
  // caption height of 20 and an edge of 4, c is 24: columns 0 to 23 size the corner and the mark
  // is column 24. Change both places together.
  Line(dc, r.left + c, r.top, r.left + c + 1, r.top + e, black);
  Line(dc, r.right - c - 1, r.top, r.right - c, r.top + e, black);
  Line(dc, r.left + c, r.bottom - e, r.left + c + 1, r.bottom, black);
  Line(dc, r.right - c - 1, r.bottom - e, r.right - c, r.bottom, black);
  Line(dc, r.left, r.top + c, r.left + e, r.top + c + 1, black);
  Line(dc, r.right - e, r.top + c, r.right, r.top + c + 1, black);
  Line(dc, r.left, r.bottom - c - 1, r.left + e, r.bottom - c, black);
  Line(dc, r.right - e, r.bottom - c - 1, r.right, r.bottom - c, black);
}

// A length of the boxes' glyphs on a VGA screen (boxes 18 pixels high), on this screen's boxes.
int InBox(int vga) { return std::max(1, (vga * GetSystemMetrics(SM_CYSIZE) + 9) / 18); }

void PaintSysBox(HDC dc, const RECT& box) {
  FillSolid(dc, box, Sys(COLOR_BTNFACE));
  // A white bar with a dark shadow, as on the space bar: Alt+Space opens this menu.
  int w = box.right - box.left, h = box.bottom - box.top;
  // InBox rounds to the nearest pixel: with SM_CYSIZE at 24 the bar is (13 * 24 + 9) / 18 = 17
  // wide and (3 * 24 + 9) / 18 = 4 high.
  int barWidth = InBox(13), barHeight = InBox(3);
  int left = box.left + (w - barWidth) / 2, top = box.top + (h - barHeight) / 2;
  Line(dc, left + 1, top + 1, left + barWidth + 1, top + barHeight + 1, Sys(COLOR_BTNSHADOW));
  FillSolid(dc, RECT{left, top, left + barWidth, top + barHeight}, Sys(COLOR_BTNHIGHLIGHT));
  Outline(dc, RECT{left - 1, top - 1, left + barWidth + 1, top + barHeight + 1}, 0, Sys(COLOR_WINDOWFRAME));
  // This separator is one column outside the box; ComputeFrame starts the title at sysBox.right +
  // 1 to leave room for it.
  Line(dc, box.right, box.top, box.right + 1, box.bottom, Sys(COLOR_WINDOWFRAME));
}

// A triangle of rows 1, 3, 5, 7 wide pointing up (or down), centred at x, starting at top.
void Arrow(HDC dc, int cx, int top, bool up, int rows) {
  for (int i = 0; i < rows; ++i) {
    // With 4 rows, half runs 0, 1, 2, 3 when pointing up and 3, 2, 1, 0 when pointing down; the +
    // 1 below makes each row symmetrical about cx.
    int half = up ? i : rows - 1 - i;
    Line(dc, cx - half, top + i, cx + half + 1, top + i + 1, Sys(COLOR_BTNTEXT));
  }
}

// Any hit other than HTMINBUTTON gets the maximize glyph, or the double restore arrow when
// maximized.
void PaintBox(HDC dc, const RECT& box, int hit, bool maximized, bool pressed) {
  // The separator uses the column to the left of the box, which ComputeFrame leaves free between
  // the boxes and beside the title.
  Line(dc, box.left - 1, box.top, box.left, box.bottom, Sys(COLOR_WINDOWFRAME));
  FillSolid(dc, box, Sys(COLOR_BTNFACE));
  COLORREF light = Sys(COLOR_BTNHIGHLIGHT), dark = Sys(COLOR_BTNSHADOW);
  if (pressed) {
    Line(dc, box.left, box.top, box.right, box.top + 1, dark);
    Line(dc, box.left, box.top, box.left + 1, box.bottom, dark);
  } else {
    // The light lines stop a pixel short and the dark ones start a pixel in, so the top right and
    // bottom left corner pixels keep the face colour.
    Line(dc, box.left, box.top, box.right - 1, box.top + 1, light);
    Line(dc, box.left, box.top, box.left + 1, box.bottom - 1, light);
    Line(dc, box.left + 1, box.bottom - 2, box.right, box.bottom, dark);
    Line(dc, box.right - 2, box.top + 1, box.right, box.bottom, dark);
  }
  // A pressed box moves its glyph one pixel right and down, along with losing the raised bevel.
  int shift = pressed ? 1 : 0;
  int cx = box.left + (box.right - box.left) / 2 - 1 + shift;
  int cy = box.top + (box.bottom - box.top) / 2 + shift;
  int rows = InBox(4);
  if (hit == HTMINBUTTON) {
    Arrow(dc, cx, cy - InBox(2), false, rows);
  } else if (maximized) {
    // On an 18-pixel box the up arrow fills rows cy - 6 to cy - 3 and the down arrow cy + 1 to cy
    // + 4, leaving three rows between them.
    Arrow(dc, cx, cy - InBox(6), true, rows);
    Arrow(dc, cx, cy + InBox(1), false, rows);
  } else {
    Arrow(dc, cx, cy - InBox(3), true, rows);
  }
}

void PaintTitle(HDC dc, const RECT& title, const std::string& text, bool active) {
  if (title.right <= title.left || text.empty()) return;
  HGDIOBJ old = SelectObject(dc, gdi::SystemFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, Sys(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DWORD extent = GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()));
  int width = LOWORD(extent), height = HIWORD(extent);
  // A title wider than its room starts at the left edge instead of at a negative offset, so its
  // beginning stays readable and the clip below cuts the end before it reaches the boxes.
  int x = title.left + std::max(0, static_cast<int>(title.right - title.left - width) / 2);
  int y = title.top + (title.bottom - title.top - height) / 2;
  ExtTextOut(dc, x, y, ETO_CLIPPED, &title, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  SelectObject(dc, old);
}

}  // namespace

// Computed afresh on every call, so a change of size, style or menu counts from the next paint or
// hit test.
FrameLayout WindowFrame(const Window* w) {
  return ComputeFrame(w->hwnd, w->style, w->exStyle, IsTopLevel(w), w->menu != nullptr,
                      w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
}

LRESULT FrameHitTest(Window* w, POINT screen) {
  POINT o = WindowScreenOrigin(w);
  // A minimized window has no frame layout to test: its whole slot, icon and label alike, acts as
  // the caption.
  if (w->minimized) {
    POINT inHost = {screen.x - w->hostRect.left, screen.y - w->hostRect.top};
    bool inside = inHost.x >= 0 && inHost.y >= 0 && inHost.x < w->hostRect.right - w->hostRect.left &&
                  inHost.y < w->hostRect.bottom - w->hostRect.top;
    return inside ? HTCAPTION : HTNOWHERE;
  }
  int hit = HitTestLayout(WindowFrame(w), w->style, {screen.x - o.x, screen.y - o.y});
  // Relies on the sizing codes being consecutive from HTLEFT to HTBOTTOMRIGHT. A maximized window
  // keeps its border but offers no sizing there.
  if (w->maximized && hit >= HTLEFT && hit <= HTBOTTOMRIGHT) hit = HTBORDER;
  return hit;
}

void PaintFrame(Window* w) {
  if (w->minimized) {
    PaintIconic(w);
    return;
  }
  FrameLayout f = WindowFrame(w);
  bool bars = (w->style & (WS_VSCROLL | WS_HSCROLL)) != 0;
  if (f.kind == FrameKind::None && !f.hasCaption && !bars) return;
  HDC dc = GetWindowDC(w->hwnd);
  if (dc == nullptr) return;
  bool active = w->frameActive;
  // Both tests are needed: a caption without a frame style leaves kind at None but still has a
  // one-pixel edge to paint.
  if (f.kind != FrameKind::None || f.hasCaption) PaintBorder(dc, f, active);
  if (f.hasCaption) {
    // The band is filled before the boxes and the title, which are drawn on top of it.
    FillSolid(dc, f.caption, Sys(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    Line(dc, f.caption.left, f.caption.bottom, f.caption.right, f.caption.bottom + 1,
         Sys(COLOR_WINDOWFRAME));
    if (f.sysBox.right > f.sysBox.left) PaintSysBox(dc, f.sysBox);
    if (f.minBox.right > f.minBox.left) PaintBox(dc, f.minBox, HTMINBUTTON, false, false);
    if (f.maxBox.right > f.maxBox.left) PaintBox(dc, f.maxBox, HTMAXBUTTON, w->maximized, false);
    PaintTitle(dc, f.title, w->title, active);
  }
  if (f.menuBar.bottom > f.menuBar.top) PaintMenuBar(w->hwnd, dc, f.menuBar);
  if (bars) PaintScrollBars(w, dc);
  ReleaseDC(w->hwnd, dc);
}

// Repaints a single box without the rest of the frame. The pressed state is not stored: PaintFrame
// draws both boxes raised, so the caller must call again with false when the press ends.
void PaintFrameButton(Window* w, int hit, bool pressed) {
  FrameLayout f = WindowFrame(w);
  const RECT& box = hit == HTMINBUTTON ? f.minBox : f.maxBox;
  if (box.right <= box.left) return;
  HDC dc = GetWindowDC(w->hwnd);
  if (dc == nullptr) return;
  PaintBox(dc, box, hit, w->maximized, pressed);
  ReleaseDC(w->hwnd, dc);
}

void PaintIconic(Window* w) {
  // The pass below repaints the whole slot, so no separate frame, update or erase work is left
  // pending.
  w->ncDirty = false;
  w->hasUpdate = false;
  w->erasePending = false;
  int width = w->hostRect.right - w->hostRect.left, height = w->hostRect.bottom - w->hostRect.top;
  HDC dc = gdi::CreateSurfaceDC(w->surface, {0, 0}, {0, 0, width, height}, w->hwnd);
  if (dc == nullptr) return;
  FillSolid(dc, RECT{0, 0, width, height}, Sys(COLOR_BACKGROUND));
  RECT icon = IconRectInSlot({0, 0, width, height});
  // Without a class icon, or when drawing it fails, a framed blank box takes its place.
  if (!w->cls->wc.hIcon || !DrawIcon(dc, icon.left, icon.top, w->cls->wc.hIcon)) {
    FillSolid(dc, icon, Sys(COLOR_WINDOW));
    Outline(dc, icon, 0, Sys(COLOR_WINDOWFRAME));
  }
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                          VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
  HGDIOBJ old = SelectObject(dc, font);
  bool active = w->frameActive;
  DWORD extent = GetTextExtent(dc, w->title.c_str(), static_cast<int>(w->title.size()));
  // Capped at the slot's width so that the label stays centred. In a slot 75 wide, a title of 41
  // gives a label from 16 to 59 with the text at 17, one pixel spare on each side; a title too
  // long starts at 0 and is clipped on the right.
  int tw = std::min<int>(LOWORD(extent), width), th = HIWORD(extent);
  RECT label = {(width - tw) / 2 - 1, icon.bottom + 2, (width + tw) / 2 + 1, icon.bottom + 3 + th};
  if (active) FillSolid(dc, label, Sys(COLOR_ACTIVECAPTION));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, Sys(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
  RECT clip = {0, label.top, width, label.bottom};
  ExtTextOut(dc, label.left + 1, label.top + 1, ETO_CLIPPED, &clip, w->title.c_str(),
             static_cast<UINT>(w->title.size()), nullptr);
  // The old font must go back first: a font still selected into a DC must not be deleted.
  SelectObject(dc, old);
  DeleteObject(font);
  gdi::ReleaseSurfaceDC(dc);
  w->surfaceDirty = true;
}

}  // namespace w16::user

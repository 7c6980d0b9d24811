// The "Static" class: left, centred and right text (wrapped at words), icons, and the black,
// grey and white rectangles and frames. It takes no input; WM_SETTEXT repaints at once.
#include <w16/control_kit.h>

#include "controls/control_colors.h"
#include "controls/standard_classes.h"

namespace w16::controls {

namespace {

// Paints labels, icons, filled rectangles and frames, with the window's style choosing among them
// at each paint. The state holds only a font and an icon, attached at WM_NCCREATE and detached at
// WM_NCDESTROY; the text stays with the window and is read back when painting. Both handles are
// borrowed: they are stored and returned, and not destroyed here.
struct StaticState {
  HFONT font = nullptr;
  HICON icon = nullptr;
};

W16WindowData<StaticState> statics;

// The low five bits hold one kind number, not separate flags, so it is compared with ==; modifiers
// such as SS_NOPREFIX lie above them.
int Kind(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE) & 0x1F; }

// The caller must already have selected the font and set the text colour in dc, because wrapping,
// measuring and drawing all take them from there.
void PaintText(HWND hwnd, HDC dc, const RECT& client, int kind) {
  char buffer[1024];
  // Text longer than 1023 characters is cut to fit the buffer.
  GetWindowText(hwnd, buffer, sizeof buffer);
  bool prefix = !(GetWindowLong(hwnd, GWL_STYLE) & SS_NOPREFIX);
  std::string shown = prefix ? W16StripPrefix(buffer) : std::string(buffer);
  int width = client.right - client.left;
  std::vector<std::string> lines;
  if (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP)
    lines.push_back(shown);
  else
    lines = W16WrapText(dc, shown, width);
  SetBkMode(dc, TRANSPARENT);
  int height = W16LineHeight(dc);
  // A single line is drawn from buffer, which still has the prefix marks, but measured from the
  // stripped text: "&Name" is placed by the width of "Name".
  bool single = lines.size() == 1 && prefix;
  W16DrawEnabledOrGray(dc, IsWindowEnabled(hwnd), GetTextColor(dc), [&](COLORREF colour) {
    SetTextColor(dc, colour);
    // Set inside the callback, so each call of it starts again from the top line.
    int y = client.top;
    for (const std::string& line : lines) {
      // Only lines that start below the client area are dropped; one that starts inside it is
      // still drawn, though its lower part may not fit.
      if (y >= client.bottom) break;
      int lineWidth = W16TextWidth(dc, line);
      int x = client.left;
      // In a width of 100, a line of 60 moves right by 20 when centred and by 40 when
      // right-aligned. A line wider than the client gives a negative shift and starts left of it.
      if (kind == SS_CENTER) x += (width - lineWidth) / 2;
      if (kind == SS_RIGHT) x += width - lineWidth;
      // The access key is underlined when the text fits one line, which is how labels are used.
      if (single)
        W16DrawPrefixText(dc, x, y, buffer);
      else if (!line.empty())
        TextOut(dc, x, y, line.data(), static_cast<int>(line.size()));
      y += height;
    }
  });
}

void Paint(HWND hwnd, StaticState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  int kind = Kind(hwnd);
  switch (kind) {
    case SS_ICON:
      W16FillSolid(dc, client, GetSysColor(COLOR_WINDOW));
      if (s.icon) DrawIcon(dc, 0, 0, s.icon);
      break;
    case SS_BLACKRECT: W16FillSolid(dc, client, GetSysColor(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: W16FillSolid(dc, client, GetSysColor(COLOR_BACKGROUND)); break;
    case SS_WHITERECT: W16FillSolid(dc, client, GetSysColor(COLOR_WINDOW)); break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
      int index = kind == SS_BLACKFRAME ? COLOR_WINDOWFRAME
                  : kind == SS_GRAYFRAME ? COLOR_BACKGROUND : COLOR_WINDOW;
      HBRUSH brush = CreateSolidBrush(GetSysColor(index));
      FrameRect(dc, &client, brush);
      DeleteObject(brush);
      break;
    }
    default: {
      // ControlColors has to run before PaintText, which reads the text colour back from dc.
      FillRect(dc, &client, ControlColors(hwnd, dc, CTLCOLOR_STATIC));  // the text's colour too
      HGDIOBJ old = SelectObject(dc, W16ControlFont(s.font));
      PaintText(hwnd, dc, client, kind);
      // The old font goes back before EndPaint, so the control's font is not left selected in dc.
      SelectObject(dc, old);
    }
  }
  EndPaint(hwnd, &ps);
}

void SetIcon(HWND hwnd, StaticState& s, HICON icon) {
  s.icon = icon;
  // An icon static takes the icon's size, as in Windows.
  SetWindowPos(hwnd, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  StaticState* s = statics.Find(hwnd);
  if (!s) {
    if (msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
    s = &statics.Attach(hwnd);
  }
  switch (msg) {
    case WM_NCDESTROY:
      statics.Detach(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE:
      if (Kind(hwnd) == SS_ICON) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        if (cs->lpszName && *cs->lpszName) {
          HICON icon = LoadIcon(cs->hInstance, cs->lpszName);
          // The creator's own resources are tried first, then those of W16GetInstance(). If
          // neither has the icon, the control keeps its created size and paints only the
          // background.
          if (!icon) icon = LoadIcon(W16GetInstance(), cs->lpszName);
          if (icon) SetIcon(hwnd, *s, icon);
        }
      }
      return 0;
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NCHITTEST:
      // Mouse input passes through to the window beneath, such as the dialog the label lies on.
      return HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETTEXT: {
      if (Kind(hwnd) == SS_ICON) return TRUE;  // the text of an icon static names the icon
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      UpdateWindow(hwnd);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      // A nonzero lParam is the sender's request to redraw; without it the new font shows at the
      // next paint.
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case STM_SETICON: {
      // Read before SetIcon overwrites it; the sender gets the previous handle back and decides
      // what becomes of it.
      HICON old = s->icon;
      SetIcon(hwnd, *s, reinterpret_cast<HICON>(wParam));
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(s->icon);
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace w16::controls

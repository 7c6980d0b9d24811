// GrayString, and disabled text and glyphs as the controls and menus draw them: in the solid
// grey of COLOR_GRAYTEXT where the screen has one, else grayed by GrayString's rule.
#include <functional>

#include "gdi/surface.h"
#include "user/dialog/static_text.h"

// Grays output by switching the DC into a graying mode around one drawing call, either the
// caller's callback or TextOut. DrawEnabledOrGray takes this path only for disabled items when
// COLOR_GRAYTEXT is 0, and hands its draw function to the callback through data.
BOOL GrayString(HDC dc, HBRUSH brush, GRAYSTRINGPROC output, LPARAM data, int count, int x, int y,
                int width, int height) {
  if (!output && !data) return FALSE;
  COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  struct {
    UINT style;
    COLORREF color;
    int hatch;
  } logBrush{};
  if (brush && GetObject(brush, sizeof logBrush, &logBrush)) ink = logBrush.color;
  // Without a size nothing is clipped or saved, and saved stays 0 to skip the restore.
  int saved = width > 0 && height > 0 ? SaveDC(dc) : 0;
  if (saved) IntersectClipRect(dc, x, y, x + width, y + height);
  w16::gdi::SetTextGraying(dc, true, ink);
  BOOL done;
  if (output) {
    done = output(dc, data, count);
  } else {
    auto text = reinterpret_cast<LPCSTR>(data);
    // A count of 0 means the whole null-terminated string.
    done = TextOut(dc, x, y, text, count ? count : lstrlen(text));
  }
  w16::gdi::SetTextGraying(dc, false, 0);
  if (saved) RestoreDC(dc, saved);
  return done;
}

namespace w16::user {

void DrawEnabledOrGray(HDC dc, bool enabled, COLORREF colour,
                       const std::function<void(COLORREF)>& draw) {
  if (enabled) {
    draw(colour);
    return;
  }
  if (COLORREF grey = GetSysColor(COLOR_GRAYTEXT)) {
    draw(grey);
    return;
  }
  // Lives on the stack, which is enough because GrayString runs the callback before it returns.
  struct Call {
    const std::function<void(COLORREF)>* draw;
    COLORREF colour;
  } call{&draw, colour};
  GrayString(
      dc, nullptr,
      [](HDC, LPARAM data, int) -> BOOL {
        const Call* c = reinterpret_cast<const Call*>(data);
        (*c->draw)(c->colour);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&call), 0, 0, 0, 0, 0);
}

}  // namespace w16::user

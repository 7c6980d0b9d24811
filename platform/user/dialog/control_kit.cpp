// The public kit for window classes (w16/control_kit.h): USER's own helpers of the frame, the
// menus and the dialogs, handed out under their public names.
#include <w16/control_kit.h>

#include "gdi/surface.h"
#include "user/dialog/dialog_controls.h"
#include "user/dialog/static_text.h"
#include "user/frame/button_face.h"

using namespace w16::user;

// Passes calls straight through to the internal helpers, so a window class outside USER measures
// and paints with the same code as USER's own controls. Nothing is kept between calls: the caller
// supplies the window, font or device context, and results come back unchanged. Only
// W16ControlFontHeight does work of its own, borrowing a DC from the window for the measurement.
void W16NotifyParent(HWND control, int code) { NotifyParent(control, code); }
HFONT W16ControlFont(HFONT set) { return ControlFont(set); }
int W16ControlFontHeight(HWND hwnd, HFONT set) {
  HDC dc = GetDC(hwnd);
  // Text metrics describe the font selected in the DC, so the control's font goes in first; a null
  // set measures the system font.
  HGDIOBJ old = SelectObject(dc, ControlFont(set));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // The old font goes back before the release, so the DC does not hold on to a font that its owner
  // may delete.
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return tm.tmHeight;
}
void W16FillSolid(HDC dc, const RECT& rect, COLORREF colour) { FillSolid(dc, rect, colour); }

std::string W16StripPrefix(const char* text) { return StripPrefix(text); }
int W16PrefixTextWidth(HDC dc, const char* text) { return PrefixTextWidth(dc, text); }
void W16DrawPrefixText(HDC dc, int x, int y, const char* text) { DrawPrefixText(dc, x, y, text); }
std::vector<std::string> W16WrapText(HDC dc, const std::string& text, int width) {
  return WrapText(dc, text, width);
}
int W16LineHeight(HDC dc) { return LineHeight(dc); }
int W16TextWidth(HDC dc, const std::string& text) { return TextWidth(dc, text); }
// The length is passed explicitly, so a zero byte inside the text does not end it.
int W16InkBelowCell(HDC dc, const std::string& text) {
  return w16::gdi::InkBelowCell(dc, text.data(), static_cast<int>(text.size()));
}
// The colour to paint with reaches draw as its argument, so draw should use that and not a
// captured one.
void W16DrawEnabledOrGray(HDC dc, bool enabled, COLORREF colour, const std::function<void(COLORREF)>& draw) {
  DrawEnabledOrGray(dc, enabled, colour, draw);
}

void W16DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) { DrawLine(dc, x1, y1, x2, y2, colour); }
RECT W16DrawPushButtonFrame(HDC dc, const RECT& rect, bool pressed, bool isDefault) {
  return DrawPushButtonFrame(dc, rect, pressed, isDefault);
}
RECT W16DrawRaisedBox(HDC dc, const RECT& rect, bool pressed) { return DrawRaisedBox(dc, rect, pressed); }
void W16DrawArrowGlyph(HDC dc, const RECT& box, int direction, COLORREF colour) {
  DrawArrowGlyph(dc, box, direction, colour);
}

// The layer's kit for writing window classes such as the standard controls: per-window state
// beside a window, the notification of the parent, the control's font, the '&' prefix text and
// word wrapping as Windows drew them, grey text, and the 3-D faces of Windows 3.1. The standard
// controls use these and the rest of the public API only, as a program's own classes may.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "user.h"

// The state of one family of windows, one record per window (pointers do not fit the 16-bit
// window words), dropped by Detach at WM_NCDESTROY.
template <class T> class W16WindowData {
 public:
  T* Find(HWND hwnd) {
    auto it = map_.find(hwnd);
    return it == map_.end() ? nullptr : it->second.get();
  }
  T& Attach(HWND hwnd) {
    auto& slot = map_[hwnd];
    slot = std::make_unique<T>();
    return *slot;
  }
  void Detach(HWND hwnd) { map_.erase(hwnd); }

 private:
  std::unordered_map<HWND, std::unique_ptr<T>> map_;
};

// WM_COMMAND to the parent: wParam the id, lParam the control (low word) and the code.
void W16NotifyParent(HWND control, int code);
// The font set by WM_SETFONT, or the system font.
HFONT W16ControlFont(HFONT set);
// The cell height (tmHeight) of that font, measured on the control's own DC.
int W16ControlFontHeight(HWND hwnd, HFONT set);
// A brush of one colour for one fill.
void W16FillSolid(HDC dc, const RECT& rect, COLORREF colour);

// Text with an access key: "&&" shows '&', a single '&' underlines the next character.
std::string W16StripPrefix(const char* text);  // the text as shown
int W16PrefixTextWidth(HDC dc, const char* text);  // its width in the DC's font
void W16DrawPrefixText(HDC dc, int x, int y, const char* text);  // (x, y) the cell's top; transparent
// Lines no wider than width, broken at spaces and at '\n' ("\r\n"); a word wider than a line is
// broken at the character that no longer fits.
std::vector<std::string> W16WrapText(HDC dc, const std::string& text, int width);
int W16LineHeight(HDC dc);  // tmHeight + tmExternalLeading
int W16TextWidth(HDC dc, const std::string& text);
int W16InkBelowCell(HDC dc, const std::string& text);  // rows its glyphs reach under the cell
// Calls draw with colour, or, when not enabled, draws as Windows drew disabled text and glyphs:
// with the solid grey of COLOR_GRAYTEXT where the screen has one, else grayed by GrayString.
void W16DrawEnabledOrGray(HDC dc, bool enabled, COLORREF colour, const std::function<void(COLORREF)>& draw);

// The 3-D faces of Windows 3.1.
void W16DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour);  // x2, y2 excluded
// The outline and bevel of a push button filling rect; returns the face inside the bevel.
RECT W16DrawPushButtonFrame(HDC dc, const RECT& rect, bool pressed, bool isDefault);
// A raised square face with a bevel and a black frame (scroll bar arrows and thumbs).
RECT W16DrawRaisedBox(HDC dc, const RECT& rect, bool pressed);
// A solid triangle pointing in a direction: 0 up, 1 down, 2 left, 3 right.
void W16DrawArrowGlyph(HDC dc, const RECT& box, int direction, COLORREF colour);

// A scroll bar in the Windows 3.1 look, for the scroll bar control and for a window's own bars:
// its rectangle (black frame included), orientation, range and position, and the part held down.
enum W16ScrollPart { W16_SB_NONE, W16_SB_ARROWBACK, W16_SB_PAGEBACK, W16_SB_THUMB, W16_SB_PAGEFORWARD,
                     W16_SB_ARROWFORWARD };
struct W16ScrollBar {
  RECT rect;
  bool vertical;
  int min, max, pos;  // pos: where the thumb is drawn (the tracked position while dragged)
  bool enabled;
  W16ScrollPart pressed;
  bool inside;  // the pointer is over the pressed part
};
W16ScrollPart W16ScrollBarHit(const W16ScrollBar& bar, POINT p);
// Offset of the thumb from the bar's start; 0 when the bar has no room for one.
int W16ScrollBarThumbOffset(const W16ScrollBar& bar);
// The position for the thumb dragged to p, held grab pixels from its start.
int W16ScrollBarPosAt(const W16ScrollBar& bar, POINT p, int grab);
// The SB_ code a held part sends (SB_LINEUP...SB_PAGEDOWN), -1 for the thumb and none.
int W16ScrollBarCode(W16ScrollPart part);
void W16DrawScrollBar(HDC dc, const W16ScrollBar& bar, HBRUSH background);

// System metrics and system colours: the sizes of a VGA display at 96 dots per inch, in
// proportion on a display of more, and the default colour scheme of Windows 3.1, which every
// frame and control is painted with; on a two-colour screen the scheme as that screen shows it.
#include <w16/user.h>

#include "host/host.h"
#include "host/screen_settings.h"

namespace {

// What Windows drew with the system font (the caption, the menu bar, the frame's boxes, the
// scroll bars and borders) grows with the display's resolution as the system font does: the VGA
// sizes below are for 96 dots per inch, the least. Icons grow too, drawn from a larger rendering;
// cursors and one-pixel lines keep their size.
int Scaled(int vga) {
  int dpi = w16::host::Backend().dpi();
  return dpi > 96 ? (vga * dpi + 48) / 96 : vga;
}

}  // namespace

int GetSystemMetrics(int index) {
  int width = 0, height = 0;
  if (index == SM_CXSCREEN || index == SM_CYSCREEN || index == SM_CXFULLSCREEN ||
      index == SM_CYFULLSCREEN)
    w16::host::Backend().screenSize(&width, &height);
  switch (index) {
    case SM_CXSCREEN: return width;
    case SM_CYSCREEN: return height;
    case SM_CXFULLSCREEN: return width;
    case SM_CYFULLSCREEN: return height - Scaled(20);  // the screen less one caption
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return Scaled(17);
    case SM_CYCAPTION: return Scaled(20);
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return Scaled(4);
    case SM_CXICON:
    case SM_CYICON: return Scaled(32);
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return Scaled(18);
    case SM_CXMIN:
    case SM_CXMINTRACK: return Scaled(100);
    case SM_CYMIN:
    case SM_CYMINTRACK: return Scaled(27);
    case SM_CXSIZE:
    case SM_CYSIZE: return Scaled(18);
    case SM_CXFRAME:
    case SM_CYFRAME: return Scaled(4);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return Scaled(75);
    default: return 0;  // SM_DEBUG, SM_SWAPBUTTON, SM_PENWINDOWS, SM_DBCSENABLED, ... are off
  }
}

UINT GetDoubleClickTime() { return 500; }

COLORREF GetSysColor(int index) {
  static const COLORREF kColours[] = {
      RGB(192, 192, 192),  // COLOR_SCROLLBAR
      RGB(192, 192, 192),  // COLOR_BACKGROUND (the desktop)
      RGB(0, 0, 128),  // COLOR_ACTIVECAPTION
      RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
      RGB(255, 255, 255),  // COLOR_MENU
      RGB(255, 255, 255),  // COLOR_WINDOW
      RGB(0, 0, 0),  // COLOR_WINDOWFRAME
      RGB(0, 0, 0),  // COLOR_MENUTEXT
      RGB(0, 0, 0),  // COLOR_WINDOWTEXT
      RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
      RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
      RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
      RGB(255, 255, 255),  // COLOR_APPWORKSPACE
      RGB(0, 0, 128),  // COLOR_HIGHLIGHT
      RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
      RGB(192, 192, 192),  // COLOR_BTNFACE
      RGB(128, 128, 128),  // COLOR_BTNSHADOW
      RGB(128, 128, 128),  // COLOR_GRAYTEXT
      RGB(0, 0, 0),  // COLOR_BTNTEXT
      RGB(0, 0, 0),  // COLOR_INACTIVECAPTIONTEXT
      RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
  };
  if (index < 0 || index >= static_cast<int>(sizeof kColours / sizeof kColours[0])) return 0;
  COLORREF colour = kColours[index];
  const w16::host::HostBackend& host = w16::host::Backend();
  if (!host.monochrome || !host.monochrome()) return colour;
  // Two colours: no solid grey for disabled text (GrayString grays it), and every other colour
  // the nearer of black and white, so that frames and buttons are not drawn dithered.
  if (index == COLOR_GRAYTEXT) return 0;
  uint32_t rgb = (static_cast<uint32_t>(GetRValue(colour)) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  return w16::host::TwoColourPixel(rgb) ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

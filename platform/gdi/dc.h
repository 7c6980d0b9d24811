// The device context: the objects selected into it, its text and drawing attributes, the saved
// states of SaveDC, and the clip it draws within.
#pragma once
#include <vector>

#include <w16/gdi.h>

#include "device.h"

namespace w16::gdi {

struct FontData;

struct DcState {
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ font = nullptr;
  const FontData* fontData = nullptr;  // font's, kept with it: a selected font cannot go
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_TOP | TA_LEFT;
  int rop2 = R2_COPYPEN;
  POINT position{0, 0};
  bool hasUserClip = false;
  RECT userClip{0, 0, 0, 0};  // IntersectClipRect, device coordinates
};

struct Dc {
  Device* device = nullptr;  // nullptr once the device has gone
  bool ownsDevice = false;
  POINT origin{0, 0};  // surface point of device (0, 0)
  RECT clip{0, 0, 0, 0};  // surface coordinates
  HWND hwnd = nullptr;
  DcState state;
  std::vector<DcState> saved;
  Dc* nextOnDevice = nullptr;  // the device's list of DCs
  // USER's GrayString: text drawn meanwhile is grayed (SetTextGraying).
  bool graying = false;
  COLORREF grayInk = 0;
};

Dc* LookupDc(HDC dc);  // nullptr for anything but a live DC

// The clip in surface coordinates: the DC's clip, the user's clip and the device's bounds.
RECT EffectiveClip(const Dc* dc);

}  // namespace w16::gdi

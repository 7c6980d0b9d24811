// The device context: the objects selected into it, its text and drawing attributes, the saved
// states of SaveDC, and the clip it draws within.
#pragma once
#include <algorithm>
#include <vector>

#include <w16/gdi.h>

#include "device.h"
#include "handle_table.h"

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
  // MM_TEXT's mapping: logical (x, y) is device (x - windowOrg.x + viewportOrg.x, ...). The
  // difference is kept in the DC's origin too, so drawing needs nothing more.
  POINT viewportOrg{0, 0};
  POINT windowOrg{0, 0};
  POINT brushOrg{0, 0};
};

// Device minus logical coordinates.
inline POINT LogicalShift(const DcState& s) {
  return {s.viewportOrg.x - s.windowOrg.x, s.viewportOrg.y - s.windowOrg.y};
}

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

using DcTable = HandleTable<Dc, HDC, 3>;
extern constinit DcTable dcTable;

inline Dc* LookupDc(HDC dc) { return dcTable.Find(dc); }  // nullptr for anything but a live DC

// The part of box a inside box b; where they do not meet, an empty box at a's corner.
inline RECT ClipIntersect(RECT a, const RECT& b) {
  a.left = std::max(a.left, b.left);
  a.top = std::max(a.top, b.top);
  a.right = std::min(a.right, b.right);
  a.bottom = std::min(a.bottom, b.bottom);
  if (a.right < a.left) a.right = a.left;
  if (a.bottom < a.top) a.bottom = a.top;
  return a;
}

// The clip in surface coordinates: the DC's clip, the user's clip and the device's bounds.
// Inline, as every drawing call starts with it.
inline RECT EffectiveClip(const Dc* dc) {
  RECT r = ClipIntersect(dc->clip, dc->device->Bounds());
  if (dc->state.hasUserClip) {
    // The origin holds the logical shift too; the user clip is in device coordinates.
    POINT shift = LogicalShift(dc->state);
    int dx = dc->origin.x - shift.x, dy = dc->origin.y - shift.y;
    RECT u = dc->state.userClip;
    u.left += dx;
    u.right += dx;
    u.top += dy;
    u.bottom += dy;
    r = ClipIntersect(r, u);
  }
  return r;
}

}  // namespace w16::gdi

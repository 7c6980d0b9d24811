// The MM_TEXT mapping of a DC: the viewport and window origins that move logical coordinates on
// the device, and the brush origin.
#include "dc.h"
#include "objects.h"

namespace w16::gdi {
namespace {

DWORD Packed(POINT p) { return static_cast<DWORD>(MAKELONG(p.x, p.y)); }

// Sets one of the origins and moves the DC's drawing origin by the change of the shift.
DWORD SetOrigin(HDC h, POINT DcState::*which, int x, int y) {
  Dc* dc = LookupDc(h);
  if (!dc) return 0;
  POINT before = LogicalShift(dc->state);
  POINT old = dc->state.*which;
  dc->state.*which = {x, y};
  POINT after = LogicalShift(dc->state);
  dc->origin.x += after.x - before.x;
  dc->origin.y += after.y - before.y;
  return Packed(old);
}

DWORD GetOrigin(HDC h, POINT DcState::*which) {
  Dc* dc = LookupDc(h);
  return dc ? Packed(dc->state.*which) : 0;
}

}  // namespace
}  // namespace w16::gdi

using namespace w16::gdi;

DWORD SetViewportOrg(HDC dc, int x, int y) { return SetOrigin(dc, &DcState::viewportOrg, x, y); }
DWORD GetViewportOrg(HDC dc) { return GetOrigin(dc, &DcState::viewportOrg); }
DWORD OffsetViewportOrg(HDC h, int dx, int dy) {
  Dc* dc = LookupDc(h);
  return dc ? SetViewportOrg(h, dc->state.viewportOrg.x + dx, dc->state.viewportOrg.y + dy) : 0;
}
DWORD SetWindowOrg(HDC dc, int x, int y) { return SetOrigin(dc, &DcState::windowOrg, x, y); }
DWORD GetWindowOrg(HDC dc) { return GetOrigin(dc, &DcState::windowOrg); }
DWORD OffsetWindowOrg(HDC h, int dx, int dy) {
  Dc* dc = LookupDc(h);
  return dc ? SetWindowOrg(h, dc->state.windowOrg.x + dx, dc->state.windowOrg.y + dy) : 0;
}

DWORD SetBrushOrg(HDC h, int x, int y) {
  Dc* dc = LookupDc(h);
  if (!dc) return 0;
  DWORD old = Packed(dc->state.brushOrg);
  dc->state.brushOrg = {x, y};
  return old;
}
DWORD GetBrushOrg(HDC dc) { return GetOrigin(dc, &DcState::brushOrg); }

// A brush is aligned afresh to the brush origin when next selected; the layer's solid brushes
// have no pattern to align, so only the handle is checked.
BOOL UnrealizeObject(HGDIOBJ object) { return Lookup(object) != nullptr; }

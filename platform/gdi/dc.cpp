// Device contexts: the handle table, creation on a device, deletion, SaveDC/RestoreDC,
// SelectObject with its selection counts, and the clip.
#include "dc.h"

#include <algorithm>
#include <utility>

#include "objects.h"

namespace w16::gdi {

// Keeps the selection counts of GDI objects in step with the states that use them: each DcState,
// current or saved, holds one selection on its pen, brush and font. Public calls turn a handle
// into a Dc through this table and return a failure value when it is not live. A device and its
// DCs point at each other, so whichever goes first unhooks itself from the other. The DC's origin
// includes the logical shift of the current state, so a change of state has to move the origin
// too.
constinit DcTable dcTable;

namespace {

void Select(HGDIOBJ h, int delta) {
  if (GdiObject* o = Lookup(h)) o->selections += delta;
}

void SelectState(const DcState& s, int delta) {
  Select(s.pen, delta);
  Select(s.brush, delta);
  Select(s.font, delta);
}

}  // namespace

Device::~Device() {
  // The DCs stay in the table with no device, so their handles can still be deleted; DeleteDC then
  // skips the device steps.
  for (Dc* d = first_; d; d = d->nextOnDevice) d->device = nullptr;
}

void Device::Attach(Dc* dc) {
  dc->nextOnDevice = first_;
  first_ = dc;
}

void Device::Detach(Dc* dc) {
  // p points at the link rather than at the DC, so the first entry is unhooked the same way as a
  // later one.
  for (Dc** p = &first_; *p; p = &(*p)->nextOnDevice) {
    if (*p == dc) {
      *p = dc->nextOnDevice;
      return;
    }
  }
}

HDC CreateDeviceDC(Device* device, bool ownsDevice, POINT origin, RECT clip, HWND hwnd) {
  HDC h = dcTable.Add(Dc{});
  if (!h) {
    // An owned device is taken over even on failure, so the caller must not use or delete it after
    // nullptr.
    if (ownsDevice) delete device;
    return nullptr;
  }
  Dc* dc = dcTable.Find(h);
  dc->device = device;
  dc->ownsDevice = ownsDevice;
  dc->origin = origin;
  dc->clip = clip;
  dc->hwnd = hwnd;
  dc->state.pen = StockObject(BLACK_PEN);
  dc->state.brush = StockObject(WHITE_BRUSH);
  dc->state.font = StockObject(SYSTEM_FONT);
  dc->state.fontData = &Lookup(dc->state.font)->font;
  SelectState(dc->state, +1);
  device->Attach(dc);
  CountDc(+1);
  return h;
}

}  // namespace w16::gdi

using namespace w16::gdi;

BOOL DeleteDC(HDC h) {
  Dc* dc = LookupDc(h);
  if (!dc) return FALSE;
  SelectState(dc->state, -1);
  for (const DcState& s : dc->saved) SelectState(s, -1);
  if (dc->device) {
    // A device that outlives this DC would otherwise keep a link to an entry the table has
    // removed.
    dc->device->Detach(dc);
    if (dc->ownsDevice) delete dc->device;
  }
  dcTable.Remove(h);
  CountDc(-1);
  return TRUE;
}

int SaveDC(HDC h) {
  Dc* dc = LookupDc(h);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  // The copy is a second holder of the same three objects and needs its own counts.
  SelectState(dc->state, +1);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC h, int saved) {
  Dc* dc = LookupDc(h);
  if (!dc) return FALSE;
  int depth = static_cast<int>(dc->saved.size());
  // Negative values count back from the newest save: at depth 3, -1 becomes 3 and -3 becomes 1.
  // Zero stays out of range and fails.
  if (saved < 0) saved = depth + 1 + saved;
  if (saved < 1 || saved > depth) return FALSE;
  SelectState(dc->state, -1);
  POINT before = LogicalShift(dc->state);
  dc->state = dc->saved[saved - 1];  // its selection counts pass to the current state
  POINT after = LogicalShift(dc->state);
  // Only the difference is applied, which keeps the surface offset in the origin: going from a
  // shift of 10 back to 0 lowers origin.x by 10.
  dc->origin.x += after.x - before.x;
  dc->origin.y += after.y - before.y;
  // States saved after the restored one are dropped with their counts. At depth 3, restoring 2
  // releases saved[2] and leaves one saved state.
  for (int i = saved; i < depth; ++i) SelectState(dc->saved[i], -1);
  dc->saved.resize(saved - 1);
  return TRUE;
}

HGDIOBJ SelectObject(HDC h, HGDIOBJ object) {
  Dc* dc = LookupDc(h);
  GdiObject* o = Lookup(object);
  if (!dc || !o) return nullptr;
  HGDIOBJ* slot = o->kind == ObjKind::Pen     ? &dc->state.pen
                  : o->kind == ObjKind::Brush ? &dc->state.brush
                                              : &dc->state.font;
  HGDIOBJ previous = *slot;
  // Releasing first and counting after leaves the count unchanged when the object is already
  // selected.
  Select(previous, -1);
  o->selections += 1;
  *slot = object;
  if (o->kind == ObjKind::Font) dc->state.fontData = &o->font;
  return previous;
}

COLORREF SetTextColor(HDC h, COLORREF color) {
  Dc* dc = LookupDc(h);
  if (!dc) return 0x80000000;
  // The mask keeps 24 bits, so a stored colour can never equal the failure value 0x80000000.
  return std::exchange(dc->state.textColor, color & 0xFFFFFF);
}

COLORREF GetTextColor(HDC h) {
  Dc* dc = LookupDc(h);
  return dc ? dc->state.textColor : 0;
}

COLORREF SetBkColor(HDC h, COLORREF color) {
  Dc* dc = LookupDc(h);
  if (!dc) return 0x80000000;
  return std::exchange(dc->state.bkColor, color & 0xFFFFFF);
}

COLORREF GetBkColor(HDC h) {
  Dc* dc = LookupDc(h);
  return dc ? dc->state.bkColor : 0;
}

int SetBkMode(HDC h, int mode) {
  Dc* dc = LookupDc(h);
  if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  return std::exchange(dc->state.bkMode, mode);
}

int GetBkMode(HDC h) {
  Dc* dc = LookupDc(h);
  return dc ? dc->state.bkMode : 0;
}

UINT SetTextAlign(HDC h, UINT align) {
  Dc* dc = LookupDc(h);
  if (!dc) return 0;
  return std::exchange(dc->state.textAlign, align);
}

UINT GetTextAlign(HDC h) {
  Dc* dc = LookupDc(h);
  return dc ? dc->state.textAlign : 0;
}

int SetROP2(HDC h, int mode) {
  Dc* dc = LookupDc(h);
  if (!dc || mode < 1 || mode > 16) return 0;
  return std::exchange(dc->state.rop2, mode);
}

int IntersectClipRect(HDC h, int left, int top, int right, int bottom) {
  Dc* dc = LookupDc(h);
  if (!dc) return 0;
  POINT shift = LogicalShift(dc->state);
  // The user clip is kept in device coordinates, so a later change of the logical mapping does not
  // move it. With a shift of 10, left 5 is stored as 15.
  RECT r{left + shift.x, top + shift.y, right + shift.x, bottom + shift.y};
  if (dc->state.hasUserClip) {
    r = ClipIntersect(dc->state.userClip, r);
  } else {
    // A first box with swapped edges collapses to an empty one at its left or top edge.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
  }
  dc->state.hasUserClip = true;
  dc->state.userClip = r;
  if (!dc->device) return 0;
  // The answer also covers the DC's own clip and the device's bounds, so a box that is not empty
  // can still give NULLREGION.
  RECT e = EffectiveClip(dc);
  return e.left >= e.right || e.top >= e.bottom ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC h, RECT* rect) {
  Dc* dc = LookupDc(h);
  if (!dc || !rect || !dc->device) return 0;  // ERROR
  RECT e = EffectiveClip(dc);  // surface coordinates; the origin is surface minus logical
  if (e.left >= e.right || e.top >= e.bottom) {
    *rect = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  *rect = RECT{e.left - dc->origin.x, e.top - dc->origin.y, e.right - dc->origin.x, e.bottom - dc->origin.y};
  return SIMPLEREGION;
}

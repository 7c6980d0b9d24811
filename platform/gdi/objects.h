// The table of GDI objects (pens, brushes, fonts) behind HGDIOBJ handles: handles are checked
// numbers, not pointers, so a stale or foreign handle is refused instead of followed.
#pragma once
#include <w16/gdi.h>

#include <cstdint>
#include <string>

#include "handle_table.h"

namespace w16::gdi {

struct RealFont;  // a face at a size, shared and cached (font_face.h)

enum class ObjKind : uint8_t { Pen = 1, Brush = 2, Font = 3 };

struct PenData {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct BrushData {
  bool hollow = false;
  COLORREF color = 0;
};

struct FontData {
  LOGFONT logFont{};
  // Realized when first selected for text: a program's start realizes only the fonts its first
  // frame draws with (the stock fonts it never uses cost nothing).
  mutable const RealFont* real = nullptr;
};

struct GdiObject {
  explicit GdiObject(ObjKind k) : kind(k) {}
  ObjKind kind;
  bool stock = false;
  int selections = 0;  // how many DCs hold it selected; deleting it is refused meanwhile
  PenData pen;
  BrushData brush;
  FontData font;
};

using ObjectTable = HandleTable<GdiObject, HGDIOBJ, 1>;
extern constinit ObjectTable objectTable;

HGDIOBJ NewObject(const GdiObject& object);  // counted as live
// nullptr for anything not a live object (of that kind)
inline GdiObject* Lookup(HGDIOBJ handle) { return objectTable.Find(handle); }
inline GdiObject* Lookup(HGDIOBJ handle, ObjKind kind) {
  GdiObject* o = objectTable.Find(handle);
  return o && o->kind == kind ? o : nullptr;
}
HGDIOBJ StockObject(int index);               // nullptr for an unknown index
// The stock fonts at the screen's resolution: their VGA sizes in proportion to dpi / 96.
void ScaleStockFonts(int dpi);

// DCs are counted with the objects (w16test::LiveGdiObjects).
void CountDc(int delta);

}  // namespace w16::gdi

// Pens, brushes and the object table: creation, stock objects, DeleteObject and GetObject.
#include "objects.h"

#include <algorithm>
#include <cstring>

namespace w16::gdi {

// Keeps pens, brushes and fonts in one table and gives out handles to them. The Create functions
// build a GdiObject and pass it to NewObject, which sees that the stock objects exist, stores the
// new one and counts it. Stock objects go through Store directly, so they stay out of the count.
// GetObject and DeleteObject find the object by its handle again, and an unknown handle gives 0 or
// FALSE.
constinit ObjectTable objectTable;

namespace {

int liveObjects = 0;
int liveDcs = 0;

HGDIOBJ Store(const GdiObject& object) { return objectTable.Add(object); }

GdiObject StockPen(int style, COLORREF color) {
  GdiObject o{ObjKind::Pen};
  o.stock = true;
  o.pen = {style, 1, color};
  return o;
}

GdiObject StockBrush(bool hollow, COLORREF color) {
  GdiObject o{ObjKind::Brush};
  o.stock = true;
  o.brush = {hollow, color};
  return o;
}

// The stock fonts' cell heights on a VGA display (96 dots per inch, the least); displays of more
// had them in proportion, as the 8514's system font of 20 pixels.
struct StockFontSize {
  int index, height;
};
// These heights repeat the ones StockTable passes to StockFont, so a change belongs in both
// places. DEVICE_DEFAULT_FONT needs no entry because it shares the system font's handle.
constexpr StockFontSize kStockFontHeights[] = {
    {OEM_FIXED_FONT, 12}, {ANSI_FIXED_FONT, 12}, {ANSI_VAR_FONT, 13}, {SYSTEM_FONT, 16}, {SYSTEM_FIXED_FONT, 15}};
int stockFontDpi = 96;

// Adding 48, half of 96, rounds to the nearest pixel: 13 at 144 dpi is (1872 + 48) / 96 = 20,
// where plain division would give 19.
int StockHeight(int vgaHeight) { return (vgaHeight * stockFontDpi + 48) / 96; }

GdiObject StockFont(int height, int weight, BYTE pitch, const char* face) {
  GdiObject o{ObjKind::Font};
  o.stock = true;
  LOGFONT& lf = o.font.logFont;
  lf.lfHeight = StockHeight(height);
  lf.lfWeight = weight;
  lf.lfPitchAndFamily = pitch;
  // Copying one character less than the array holds keeps the zero that logFont{} put in the last
  // place, so a long name still ends.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return o;
}

// The stock objects, made on first use and never counted nor deleted.
HGDIOBJ* StockTable() {
  static HGDIOBJ table[SYSTEM_FIXED_FONT + 1] = {};
  static bool made = false;
  if (!made) {
    made = true;
    table[WHITE_BRUSH] = Store(StockBrush(false, RGB(255, 255, 255)));
    table[LTGRAY_BRUSH] = Store(StockBrush(false, RGB(192, 192, 192)));
    table[GRAY_BRUSH] = Store(StockBrush(false, RGB(128, 128, 128)));
    table[DKGRAY_BRUSH] = Store(StockBrush(false, RGB(64, 64, 64)));
    table[BLACK_BRUSH] = Store(StockBrush(false, RGB(0, 0, 0)));
    table[NULL_BRUSH] = Store(StockBrush(true, 0));
    table[WHITE_PEN] = Store(StockPen(PS_SOLID, RGB(255, 255, 255)));
    table[BLACK_PEN] = Store(StockPen(PS_SOLID, RGB(0, 0, 0)));
    table[NULL_PEN] = Store(StockPen(PS_NULL, 0));
    table[OEM_FIXED_FONT] = Store(StockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier"));
    table[ANSI_FIXED_FONT] = Store(StockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier"));
    table[ANSI_VAR_FONT] = Store(StockFont(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
    table[SYSTEM_FONT] = Store(StockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"));
    table[DEVICE_DEFAULT_FONT] = table[SYSTEM_FONT];
    table[SYSTEM_FIXED_FONT] = Store(StockFont(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys"));
  }
  return table;
}

}  // namespace

HGDIOBJ NewObject(const GdiObject& object) {
  StockTable();  // stock objects take the first slots
  HGDIOBJ h = Store(object);
  // A failed Store gives a null handle and is not counted, which keeps the count in step with
  // DeleteObject.
  if (h) ++liveObjects;
  return h;
}

HGDIOBJ StockObject(int index) {
  // An index within the range that StockTable leaves unfilled gives nullptr as well, since the
  // table starts zeroed.
  if (index < 0 || index > SYSTEM_FIXED_FONT) return nullptr;
  return StockTable()[index];
}

void CountDc(int delta) { liveDcs += delta; }

void ScaleStockFonts(int dpi) {
  dpi = std::max(dpi, 96);
  if (dpi == stockFontDpi) return;
  // Set before StockTable runs, so that stock fonts made by this very call already get the new
  // resolution.
  stockFontDpi = dpi;
  HGDIOBJ* table = StockTable();
  for (const StockFontSize& size : kStockFontHeights) {
    GdiObject* font = Lookup(table[size.index], ObjKind::Font);
    if (font == nullptr) continue;
    // Worked out from the VGA height, not the present one, so repeated changes of dpi do not pile
    // up rounding. The font keeps its handle.
    font->font.logFont.lfHeight = StockHeight(size.height);
    font->font.real = nullptr;  // realized at the new size when next used
  }
}

}  // namespace w16::gdi

using namespace w16::gdi;

HGDIOBJ GetStockObject(int index) { return StockObject(index); }

HPEN CreatePen(int style, int width, COLORREF color) {
  // The test relies on the accepted styles being numbered without a break from PS_SOLID to
  // PS_NULL.
  if (style < PS_SOLID || style > PS_NULL) return nullptr;
  GdiObject o{ObjKind::Pen};
  // GDI draws a pen of width 0 one pixel wide; the styled pens are always one pixel.
  o.pen = {style, width < 1 || style != PS_SOLID ? 1 : width, color & 0xFFFFFF};
  return static_cast<HPEN>(NewObject(o));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  GdiObject o{ObjKind::Brush};
  o.brush = {false, color & 0xFFFFFF};
  return static_cast<HBRUSH>(NewObject(o));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  // Only the x of lopnWidth counts as the width; y is ignored.
  return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

// Solid and hollow brushes; the layer draws no hatches or patterns, and says so with NULL.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  if (brush->lbStyle == BS_SOLID) return CreateSolidBrush(brush->lbColor);
  if (brush->lbStyle != BS_HOLLOW) return nullptr;
  GdiObject o{ObjKind::Brush};
  // A hollow brush stores colour 0 whatever lbColor says, and GetObject reports that 0.
  o.brush = {true, 0};
  return static_cast<HBRUSH>(NewObject(o));
}

BOOL DeleteObject(HGDIOBJ handle) {
  GdiObject* o = objectTable.Find(handle);
  // A refused object stays in the table unchanged. A pen still selected in a DC must first be
  // deselected there and then deleted by a new call.
  if (!o || o->stock || o->selections > 0) return FALSE;
  objectTable.Remove(handle);
  --liveObjects;
  return TRUE;
}

int GetObject(HGDIOBJ handle, int size, void* buffer) {
  GdiObject* o = objectTable.Find(handle);
  if (!o) return 0;
  auto copy = [&](const void* data, int length) {
    // With no buffer the answer is the full size needed, whatever size says. Otherwise the copy is
    // cut to the smaller of the two, and a size of zero or less copies nothing.
    if (!buffer) return length;
    int n = size < length ? size : length;
    if (n <= 0) return 0;
    std::memcpy(buffer, data, n);
    return n;
  };
  switch (o->kind) {
    case ObjKind::Pen: {
      LOGPEN p{static_cast<UINT>(o->pen.style), {o->pen.width, 0}, o->pen.color};
      return copy(&p, sizeof p);
    }
    case ObjKind::Brush: {
      LOGBRUSH b{o->brush.hollow ? static_cast<UINT>(BS_HOLLOW) : static_cast<UINT>(BS_SOLID), o->brush.color, 0};
      return copy(&b, sizeof b);
    }
    case ObjKind::Font:
      return copy(&o->font.logFont, sizeof(LOGFONT));
  }
  return 0;
}

int w16test::LiveGdiObjects() { return liveObjects + liveDcs; }

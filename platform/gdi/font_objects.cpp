// Font objects: CreateFont, CreateFontIndirect, the text metrics and face of the selected font,
// and the system font.
#include <algorithm>
#include <cstring>

#include "dc.h"
#include "font_face.h"
#include "gdi/surface.h"
#include "objects.h"

namespace w16::gdi {

// The font selected into a DC, realized (the system font when the DC has none).
const RealFont* SelectedFont(const Dc* dc, const LOGFONT** logFont) {
  const FontData* font = dc->state.fontData;
  if (logFont) *logFont = &font->logFont;
  if (!font->real) font->real = RealizeFont(font->logFont);
  return font->real;
}

HFONT SystemFont() { return static_cast<HFONT>(StockObject(SYSTEM_FONT)); }

}  // namespace w16::gdi

using namespace w16::gdi;

HFONT CreateFontIndirect(const LOGFONT* logFont) {
  if (!logFont) return nullptr;
  GdiObject o{ObjKind::Font};
  o.font.logFont = *logFont;
  o.font.logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  o.font.real = RealizeFont(o.font.logFont);
  return static_cast<HFONT>(NewObject(o));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face) {
  LOGFONT lf{height,    width,        escapement,    orientation, weight,
             italic,    underline,    strikeOut,     charSet,     outPrecision,
             clipPrecision, quality,  pitchAndFamily, {}};
  if (face) std::memcpy(lf.lfFaceName, face, strnlen(face, LF_FACESIZE - 1));  // the rest is zeros
  return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC h, TEXTMETRIC* metrics) {
  Dc* dc = LookupDc(h);
  if (!dc || !metrics) return FALSE;
  const LOGFONT* lf = nullptr;
  *metrics = SelectedFont(dc, &lf)->metrics;
  metrics->tmWeight = lf->lfWeight == FW_DONTCARE ? FW_NORMAL : lf->lfWeight;
  metrics->tmItalic = lf->lfItalic ? 1 : 0;
  metrics->tmUnderlined = lf->lfUnderline ? 1 : 0;
  metrics->tmStruckOut = lf->lfStrikeOut ? 1 : 0;
  metrics->tmCharSet = lf->lfCharSet == SYMBOL_CHARSET ? SYMBOL_CHARSET : ANSI_CHARSET;
  int dpi = dc->device ? dc->device->Caps(LOGPIXELSX) : 96;
  metrics->tmDigitizedAspectX = dpi;
  metrics->tmDigitizedAspectY = dc->device ? dc->device->Caps(LOGPIXELSY) : 96;
  return TRUE;
}

int GetTextFace(HDC h, int size, LPSTR face) {
  Dc* dc = LookupDc(h);
  if (!dc || !face || size <= 0) return 0;
  const LOGFONT* lf = nullptr;
  SelectedFont(dc, &lf);
  // The face the program asked for, as Windows names a face it has under that name.
  const char* name = lf->lfFaceName[0] ? lf->lfFaceName : "System";
  int n = std::min<int>(static_cast<int>(std::strlen(name)), size - 1);
  std::memcpy(face, name, n);
  face[n] = 0;
  return n;
}

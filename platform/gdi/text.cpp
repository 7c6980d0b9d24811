// Text output and measurement with the selected font: TextOut, ExtTextOut and GetTextExtent.
// Glyphs stand at whole-pixel positions, advanced by the font's integer widths, so the extent
// measured is exactly what is drawn.
#include <algorithm>
#include <vector>

#include "draw_log.h"
#include "strokes.h"

using namespace w16::gdi;

namespace {

int Width(const RealFont* f, LPCSTR text, int count, const int* dx) {
  int w = 0;
  for (int i = 0; i < count; ++i) w += dx ? dx[i] : f->advance[static_cast<unsigned char>(text[i])];
  return w;
}

void LogText(Dc* dc, int x, int y, LPCSTR text, int count, UINT options, const RECT* rect) {
  LogEntry e(dc, "text");
  e.Point(x, y).Text("text", std::string_view(text, count)).Font(dc->state.font);
  e.Color("fg", dc->state.textColor).Color("bg", dc->state.bkColor).Mode(dc->state.bkMode);
  if (rect && (options & ETO_CLIPPED)) e.Rect("clip", *rect);
  if (rect && (options & ETO_OPAQUE)) e.Rect("opaque", *rect);
}

void DrawGlyphs(Painter& p, const RealFont* f, const LOGFONT* lf, int x, int baseline,
                LPCSTR text, int count, const int* dx, COLORREF color) {
  if (p.Raster()) {
    int pen = x;
    for (int i = 0; i < count; ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      const GlyphImage& g = RenderGlyph(f, c);
      if (g.width > 0) p.BlendGlyph(g, pen + g.left, baseline - g.top, color);
      pen += dx ? dx[i] : f->advance[c];
    }
  } else if (f->scaled) {
    cairo_t* cr = p.cr();
    std::vector<cairo_glyph_t> glyphs(count);
    int pen = x;
    for (int i = 0; i < count; ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      glyphs[i] = {f->glyph[c], static_cast<double>(pen), static_cast<double>(baseline)};
      pen += dx ? dx[i] : f->advance[c];
    }
    cairo_set_scaled_font(cr, f->scaled);
    p.SetColor(color);
    cairo_show_glyphs(cr, glyphs.data(), count);
  }
  int width = Width(f, text, count, dx);
  int thickness = std::max(1, f->metrics.tmHeight / 16);
  if (lf->lfUnderline) {
    int y = baseline + std::max(1, f->metrics.tmDescent / 2);
    p.FillBox(RECT{x, y, x + width, y + thickness}, color, false);
  }
  if (lf->lfStrikeOut) {
    int y = baseline - f->metrics.tmAscent / 3;
    p.FillBox(RECT{x, y, x + width, y + thickness}, color, false);
  }
}

BOOL Output(HDC h, int x, int y, UINT options, const RECT* rect, LPCSTR text, int count,
            const int* dx) {
  Dc* dc = LookupDc(h);
  if (!dc || count < 0 || (count > 0 && !text)) return FALSE;
  const LOGFONT* lf = nullptr;
  const RealFont* f = SelectedFont(dc, &lf);
  const TEXTMETRIC& tm = f->metrics;
  UINT align = dc->state.textAlign;
  if (align & TA_UPDATECP) {
    x = dc->state.position.x;
    y = dc->state.position.y;
  }
  int width = Width(f, text, count, dx);
  int left = x;
  if ((align & TA_CENTER) == TA_CENTER) left = x - width / 2;
  else if (align & TA_RIGHT) left = x - width;
  int top = y;
  if ((align & TA_BASELINE) == TA_BASELINE) top = y - tm.tmAscent;
  else if (align & TA_BOTTOM) top = y - tm.tmHeight;
  // With TA_UPDATECP the position moves past the text; centred text leaves it where it was.
  if ((align & TA_UPDATECP) && (align & TA_CENTER) != TA_CENTER)
    dc->state.position.x = (align & TA_RIGHT) ? left : left + width;
  if (DrawLogOn()) LogText(dc, left, top, text, count, options, rect);
  Painter p(dc);
  if (!p.ok()) return FALSE;
  if (rect && (options & ETO_OPAQUE)) p.FillBox(*rect, dc->state.bkColor, false);
  if (rect && (options & ETO_CLIPPED)) {
    p.ClipTo(*rect);
  }
  if (dc->state.bkMode == OPAQUE && count > 0)
    p.FillBox(RECT{left, top, left + width, top + tm.tmHeight}, dc->state.bkColor, false);
  if (count > 0) DrawGlyphs(p, f, lf, left, top + tm.tmAscent, text, count, dx, dc->state.textColor);
  return TRUE;
}

}  // namespace

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
  return Output(dc, x, y, 0, nullptr, text, count, nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* dx) {
  return Output(dc, x, y, options, rect, text, static_cast<int>(count), dx);
}

DWORD GetTextExtent(HDC h, LPCSTR text, int count) {
  Dc* dc = LookupDc(h);
  if (!dc || count < 0 || (count > 0 && !text)) return 0;
  const RealFont* f = SelectedFont(dc);
  int width = Width(f, text, count, nullptr);
  return MAKELONG(std::min(width, 0xFFFF), f->metrics.tmHeight);
}

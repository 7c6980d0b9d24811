// Text output and measurement with the selected font: TextOut, ExtTextOut and GetTextExtent.
// Glyphs stand at whole-pixel positions, advanced by the font's integer widths, so the extent
// measured is exactly what is drawn. OPAQUE text on raster devices is copied from the cache of
// finished runs when it can be.
#include <algorithm>
#include <vector>

#include "draw_log.h"
#include "gdi/surface.h"
#include "strokes.h"
#include "text_runs.h"

using namespace w16::gdi;

namespace {

void LogText(Dc* dc, int x, int y, LPCSTR text, int count, UINT options, const RECT* rect) {
  LogEntry e(dc, "text");
  e.Point(x, y).Text("text", std::string_view(text, count)).Font(dc->state.font);
  e.Color("fg", dc->graying ? dc->grayInk : dc->state.textColor).Color("bg", dc->state.bkColor);
  e.Mode(dc->graying ? TRANSPARENT : dc->state.bkMode);
  if (dc->graying) e.Bool("gray", true);
  if (rect && (options & ETO_CLIPPED)) e.Rect("clip", *rect);
  if (rect && (options & ETO_OPAQUE)) e.Rect("opaque", *rect);
}

// Glyphs blended straight into an image device's pixels.
class PixelSink : public RunSink {
 public:
  PixelSink(Painter& p, const RealFont* f, COLORREF color) : p_(p), font_(f), color_(color) {}
  void Glyph(unsigned char c, int pen, int baseline) override {
    const GlyphImage& g = RenderGlyph(font_, c);
    POINT at = GlyphOrigin(g, pen, baseline);
    if (g.width > 0) p_.BlendGlyph(g, at.x, at.y, color_);
  }
  void Line(const RECT& box) override { p_.FillBox(box, color_, false); }

 private:
  Painter& p_;
  const RealFont* font_;
  COLORREF color_;
};

// Glyphs through cairo, for devices without pixels (printers), shown together at the end.
class CairoSink : public RunSink {
 public:
  CairoSink(Painter& p, const RealFont* f, COLORREF color) : p_(p), font_(f), color_(color) {}
  void Glyph(unsigned char c, int pen, int baseline) override {
    glyphs_.push_back({font_->glyph[c], static_cast<double>(pen), static_cast<double>(baseline)});
  }
  void Line(const RECT& box) override {
    Show();
    p_.FillBox(box, color_, false);
  }
  void Show() {
    if (glyphs_.empty() || !font_->scaled) return;
    cairo_set_scaled_font(p_.cr(), font_->scaled);
    p_.SetColor(color_);
    cairo_show_glyphs(p_.cr(), glyphs_.data(), static_cast<int>(glyphs_.size()));
    glyphs_.clear();
  }

 private:
  Painter& p_;
  const RealFont* font_;
  COLORREF color_;
  std::vector<cairo_glyph_t> glyphs_;
};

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
  int width = RunWidth(f, text, count, dx);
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
  // Grayed text reaches the device only as its ink: GrayString drew it in a bitmap of its own.
  const bool gray = dc->graying;
  if (rect && (options & ETO_OPAQUE) && !gray) p.FillBox(*rect, dc->state.bkColor, false);
  if (rect && (options & ETO_CLIPPED)) p.ClipTo(*rect);
  if (count == 0) return TRUE;
  COLORREF fg = gray ? dc->grayInk : dc->state.textColor;
  bool opaque = dc->state.bkMode == OPAQUE && !gray;
  if (opaque && !dx && p.Raster()) {
    // The background box and the glyphs in it, finished once and copied since.
    if (const TextRun* run = OpaqueRun(f, lf, fg, dc->state.bkColor, std::string_view(text, count))) {
      RECT box{left, top, left + width, top + tm.tmHeight};
      p.CopyPixels(box, run->pixels.data(), run->width);
      for (const TextRun::Overhang& o : run->overhangs) {
        const GlyphImage& g = RenderGlyph(f, o.c);
        POINT at = GlyphOrigin(g, left + o.pen, top + tm.tmAscent);
        p.BlendGlyphAround(g, at.x, at.y, fg, box);
      }
      return TRUE;
    }
  }
  if (opaque) p.FillBox(RECT{left, top, left + width, top + tm.tmHeight}, dc->state.bkColor, false);
  if (p.Raster()) {
    PixelSink sink(p, f, fg);
    LayOutRun(sink, f, lf, left, top + tm.tmAscent, text, count, dx);
  } else {
    CairoSink sink(p, f, fg);
    LayOutRun(sink, f, lf, left, top + tm.tmAscent, text, count, dx);
    sink.Show();
  }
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

void w16::gdi::SetTextGraying(HDC h, bool on, COLORREF ink) {
  if (Dc* dc = LookupDc(h)) {
    dc->graying = on;
    dc->grayInk = ink & 0xFFFFFF;
  }
}

int w16::gdi::InkBelowCell(HDC h, LPCSTR text, int count) {
  Dc* dc = LookupDc(h);
  if (!dc || count <= 0 || !text) return 0;
  const LOGFONT* lf = nullptr;
  const RealFont* f = SelectedFont(dc, &lf);
  class Depth : public RunSink {
   public:
    explicit Depth(const RealFont* f) : font_(f) {}
    void Glyph(unsigned char c, int, int baseline) override {
      const GlyphImage& g = RenderGlyph(font_, c);
      if (g.height > 0) bottom = std::max(bottom, GlyphOrigin(g, 0, baseline).y + g.height);
    }
    void Line(const RECT& box) override { bottom = std::max<int>(bottom, box.bottom); }
    int bottom = 0;

   private:
    const RealFont* font_;
  } depth(f);
  LayOutRun(depth, f, lf, 0, f->metrics.tmAscent, text, count, nullptr);
  return std::max(0, depth.bottom - f->metrics.tmHeight);
}

DWORD GetTextExtent(HDC h, LPCSTR text, int count) {
  Dc* dc = LookupDc(h);
  if (!dc || count < 0 || (count > 0 && !text)) return 0;
  const RealFont* f = SelectedFont(dc);
  int width = RunWidth(f, text, count, nullptr);
  return MAKELONG(std::min(width, 0xFFFF), f->metrics.tmHeight);
}

// The one layout of a run of text (glyphs at whole pixels advanced by the font's integer widths,
// then underline and strike-out), and the cache of finished runs for OPAQUE text on raster
// devices: a run's box with its background filled and its glyphs blended, kept by font,
// colours and text. What a window repaints again and again (day numbers, weekday names, item
// lines, labels) then costs a copy of its box instead of blending every glyph.
#pragma once
#include <string_view>
#include <vector>

#include <w16/gdi.h>

#include "font_face.h"

namespace w16::gdi {

class RunSink {
 public:
  virtual ~RunSink() = default;
  virtual void Glyph(unsigned char c, int pen, int baseline) = 0;  // the pen on the baseline
  virtual void Line(const RECT& box) = 0;                         // underline and strike-out
};

// The width of a run: the font's advances, or the caller's widths when dx is given.
int RunWidth(const RealFont* f, LPCSTR text, int count, const int* dx);
void LayOutRun(RunSink& sink, const RealFont* f, const LOGFONT* lf, int x, int baseline,
               LPCSTR text, int count, const int* dx);

// The top-left pixel of a rendered glyph drawn at a pen position on a baseline.
inline POINT GlyphOrigin(const GlyphImage& g, int pen, int baseline) {
  return POINT{pen + g.left, baseline - g.top};
}

struct TextRun {
  int width = 0, height = 0;      // the run's width and the font's tmHeight
  std::vector<uint32_t> pixels;   // rows of width; empty when the run cannot be kept
  struct Overhang {
    unsigned char c;
    int pen;  // on the run's baseline, from its left
  };
  std::vector<Overhang> overhangs;  // glyphs with ink outside the box, in drawing order
};

// The finished run of a text in OPAQUE mode with the font's advances, or nullptr when it is not
// kept: too large, or an underline or strike-out outside its box. The pointer holds until the
// next call.
const TextRun* OpaqueRun(const RealFont* f, const LOGFONT* lf, COLORREF fg, COLORREF bg,
                         std::string_view text);

}  // namespace w16::gdi

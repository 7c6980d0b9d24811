// Writing 0x00RRGGBB pixel rows directly: boxes of one colour, glyph coverage blended in a
// colour, and the ordered dither with which a two-colour screen shows a brush's colour. The
// Painter writes image devices with these, the text run cache its own small images.
#pragma once
#include <cstdint>

#include <w16/gdi.h>

#include "font_face.h"

namespace w16::gdi {

struct PixelRows {
  unsigned char* data = nullptr;
  int stride = 0;  // bytes
  RECT clip{};     // what may be written, in the rows' own coordinates
  uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride); }
};

inline uint32_t PixelOf(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// The part of a box inside the rows' clip; false when none.
bool ClipBox(const PixelRows& rows, RECT box, RECT* out);

void FillPixels(const PixelRows& rows, const RECT& area, uint32_t pixel);  // area within the clip
// Copies n pixels that do not overlap. Inline 16-byte moves: the library's copy costs more to
// start than the short rows of text runs take to move.
inline void CopyPixelRow(uint32_t* to, const uint32_t* from, int n) {
  typedef uint32_t Four __attribute__((vector_size(16)));
  if (n < 4) {
    for (int i = 0; i < n; ++i) to[i] = from[i];
    return;
  }
  Four v;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __builtin_memcpy(&v, from + i, sizeof v);
    __builtin_memcpy(to + i, &v, sizeof v);
  }
  if (i < n) {  // the last four, overlapping what is already copied
    __builtin_memcpy(&v, from + n - 4, sizeof v);
    __builtin_memcpy(to + n - 4, &v, sizeof v);
  }
}
void FillGrayPixels(const PixelRows& rows, const RECT& area, uint32_t pixel);  // (x + y) even only

// A rectangle's outline in one colour around its inside in another, in one pass over the rows:
// outer less inner is the outline; the inside is left alone when inside is nullptr, dithered at
// ditherLevel when that is 0 or more. Both boxes in the rows' coordinates, clipped here.
void FillFramedPixels(const PixelRows& rows, const RECT& outer, const RECT& inner, uint32_t outline,
                const uint32_t* inside, int ditherLevel);

// Blends the part of a glyph inside the clip, with its top-left pixel at (x, y); grayed, only on
// the pixels of a checkerboard (x + y even).
void BlendGlyphPixels(const PixelRows& rows, const GlyphImage& glyph, int x, int y, COLORREF color,
                      bool grayed = false);

// A brush colour on a two-colour screen: how many of the 64 pixels of an 8 x 8 cell are white,
// by the colour's brightness (0 and 64 are solid black and white).
int DitherLevel(COLORREF color);
// The pixel of a dithered brush of that level at (x, y), aligned to the rows' origin.
uint32_t DitherPixel(int level, int x, int y);
void FillDither(const PixelRows& rows, const RECT& area, int level);  // area within the clip

}  // namespace w16::gdi

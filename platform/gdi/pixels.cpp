// Pixel row writing: fills, glyph blending (only over each glyph row's inked span, full coverage
// stored without arithmetic) and the 8 x 8 ordered dither of brushes on two-colour screens.
#include "pixels.h"

#include <algorithm>

namespace w16::gdi {

namespace {

// (a * b) / 255 rounded, exact for bytes, without a division.
inline int Scale(int v) {
  v += 128;
  return (v + (v >> 8)) >> 8;
}

// The ordered (Bayer) dither matrix: a pixel is white when its entry is below the level, so
// every level adds pixels spread evenly over the cell.
constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

}  // namespace

bool ClipBox(const PixelRows& rows, RECT box, RECT* out) {
  out->left = std::max(box.left, rows.clip.left);
  out->top = std::max(box.top, rows.clip.top);
  out->right = std::min(box.right, rows.clip.right);
  out->bottom = std::min(box.bottom, rows.clip.bottom);
  return out->right > out->left && out->bottom > out->top;
}

void FillPixels(const PixelRows& rows, const RECT& area, uint32_t pixel) {
  for (int y = area.top; y < area.bottom; ++y) std::fill(rows.Row(y) + area.left, rows.Row(y) + area.right, pixel);
}

void FillGrayPixels(const PixelRows& rows, const RECT& area, uint32_t pixel) {
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t* row = rows.Row(y);
    for (int x = area.left + ((area.left + y) & 1); x < area.right; x += 2) row[x] = pixel;
  }
}

void FillFramedPixels(const PixelRows& rows, const RECT& outer, const RECT& inner, uint32_t outline,
                      const uint32_t* inside, int ditherLevel) {
  RECT area;
  if (!ClipBox(rows, outer, &area)) return;
  // The rows and columns of the outline's sides and of the inside, clipped once.
  const int left = area.left, right = area.right;
  const int insideLeft = std::clamp<int>(inner.left, left, right);
  const int insideRight = std::clamp<int>(inner.right, insideLeft, right);
  const int insideTop = std::clamp<int>(inner.top, area.top, area.bottom);
  const int insideBottom = std::clamp<int>(inner.bottom, insideTop, area.bottom);
  auto band = [&](int from, int to) {
    for (int y = from; y < to; ++y) std::fill(rows.Row(y) + left, rows.Row(y) + right, outline);
  };
  band(area.top, insideTop);
  const bool solid = inside && ditherLevel < 0;
  const uint32_t fill = solid ? *inside : 0;
  // A solid inside with one-pixel sides, as grids of cells draw them: the row in one fill, then
  // its two ends.
  const bool thinSides = solid && insideLeft - left <= 1 && right - insideRight <= 1;
  for (int y = insideTop; y < insideBottom; ++y) {
    uint32_t* row = rows.Row(y);
    if (thinSides) {
      std::fill(row + left, row + right, fill);
      if (insideLeft > left) row[left] = outline;
      if (insideRight < right) row[right - 1] = outline;
      continue;
    }
    for (int x = left; x < insideLeft; ++x) row[x] = outline;
    if (solid) {
      std::fill(row + insideLeft, row + insideRight, fill);
    } else if (inside) {
      for (int x = insideLeft; x < insideRight; ++x) row[x] = DitherPixel(ditherLevel, x, y);
    }
    for (int x = insideRight; x < right; ++x) row[x] = outline;
  }
  band(insideBottom, area.bottom);
}

void BlendGlyphPixels(const PixelRows& rows, const GlyphImage& g, int x, int y, COLORREF color,
                      bool grayed) {
  RECT area;
  if (!ClipBox(rows, RECT{x, y, x + g.width, y + g.height}, &area)) return;
  const int r = GetRValue(color), gr = GetGValue(color), b = GetBValue(color);
  const uint32_t solid = PixelOf(color);
  for (int sy = area.top; sy < area.bottom; ++sy) {
    const int gy = sy - y;
    const int first = std::max(g.spans[gy * 2], area.left - x);
    const int end = std::min(g.spans[gy * 2 + 1], area.right - x);
    const uint8_t* cover = &g.coverage[static_cast<size_t>(gy) * g.width];
    uint32_t* row = rows.Row(sy) + x;
    const int step = grayed ? 2 : 1;
    for (int gx = grayed && ((x + first + sy) & 1) ? first + 1 : first; gx < end; gx += step) {
      const int a = cover[gx];
      if (a == 0) continue;
      if (a == 255) {
        row[gx] = solid;
        continue;
      }
      const uint32_t d = row[gx];
      const int na = 255 - a;
      const int orr = Scale(r * a + static_cast<int>((d >> 16) & 0xFF) * na);
      const int og = Scale(gr * a + static_cast<int>((d >> 8) & 0xFF) * na);
      const int ob = Scale(b * a + static_cast<int>(d & 0xFF) * na);
      row[gx] = (static_cast<uint32_t>(orr) << 16) | (og << 8) | ob;
    }
  }
}

int DitherLevel(COLORREF c) {
  int brightness = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
  return (brightness * 64 + 127) / 255;
}

uint32_t DitherPixel(int level, int x, int y) {
  return kBayer[y & 7][x & 7] < level ? 0xFFFFFF : 0x000000;
}

void FillDither(const PixelRows& rows, const RECT& area, int level) {
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t pattern[8];
    for (int i = 0; i < 8; ++i) pattern[i] = DitherPixel(level, i, y);
    uint32_t* row = rows.Row(y);
    for (int x = area.left; x < area.right; ++x) row[x] = pattern[x & 7];
  }
}

}  // namespace w16::gdi

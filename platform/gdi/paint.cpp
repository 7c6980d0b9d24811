// The Painter: per-call cairo set-up on a DC's device, and box filling with GDI's raster
// operations (the ones other than copy work on the pixels of image devices).
#include "paint.h"

#include <algorithm>

namespace w16::gdi {

namespace {

// ROP2 codes minus one are truth tables over (pen bit, destination bit).
uint32_t Rop(int rop, uint32_t pen, uint32_t dst) {
  int t = rop - 1;
  uint32_t r = 0;
  if (t & 1) r |= ~pen & ~dst;
  if (t & 2) r |= ~pen & dst;
  if (t & 4) r |= pen & ~dst;
  if (t & 8) r |= pen & dst;
  return r & 0xFFFFFF;
}

// (a * b) / 255 rounded, exact for bytes, without a division.
inline int Scale(int v) {
  v += 128;
  return (v + (v >> 8)) >> 8;
}

uint32_t Pixel(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace

Painter::Painter(Dc* dc) : dc_(dc) {
  if (!dc || !dc->device) return;
  cairo_t* cr = dc->device->Context();
  if (!cr) return;
  clip_ = EffectiveClip(dc);
  Device::ContextState& last = dc->device->contextState;
  if (!last.set || !EqualRect(&last.clip, &clip_) || last.origin.x != dc->origin.x ||
      last.origin.y != dc->origin.y) {
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, clip_.left, clip_.top, clip_.right - clip_.left, clip_.bottom - clip_.top);
    cairo_clip(cr);
    cairo_translate(cr, dc->origin.x, dc->origin.y);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    last = {true, clip_, dc->origin};
  }
  cairo_new_path(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cr_ = cr;
  image_ = dc->device->Image();
  if (image_) {
    cairo_surface_flush(image_);
    data_ = cairo_image_surface_get_data(image_);
    stride_ = cairo_image_surface_get_stride(image_);
  }
}

Painter::~Painter() {
  if (image_ && touched_.right > touched_.left)
    cairo_surface_mark_dirty_rectangle(image_, touched_.left, touched_.top,
                                       touched_.right - touched_.left, touched_.bottom - touched_.top);
  if (!cr_) return;
  if (byCairo_) Touch(clip_);
  if (touched_.right > touched_.left) dc_->device->Changed(touched_);
}

void Painter::Touch(const RECT& r) {
  if (touched_.right <= touched_.left) {
    touched_ = r;
    return;
  }
  touched_.left = std::min(touched_.left, r.left);
  touched_.top = std::min(touched_.top, r.top);
  touched_.right = std::max(touched_.right, r.right);
  touched_.bottom = std::max(touched_.bottom, r.bottom);
}

bool Painter::ToSurface(RECT box, RECT* out) const {
  out->left = std::max(box.left + dc_->origin.x, clip_.left);
  out->top = std::max(box.top + dc_->origin.y, clip_.top);
  out->right = std::min(box.right + dc_->origin.x, clip_.right);
  out->bottom = std::min(box.bottom + dc_->origin.y, clip_.bottom);
  return out->right > out->left && out->bottom > out->top;
}

void Painter::BlendGlyph(const GlyphImage& g, int x, int y, COLORREF color) {
  RECT area;
  if (!ToSurface(RECT{x, y, x + g.width, y + g.height}, &area)) return;
  const int r = GetRValue(color), gr = GetGValue(color), b = GetBValue(color);
  const int dx = x + dc_->origin.x, dy = y + dc_->origin.y;
  for (int sy = area.top; sy < area.bottom; ++sy) {
    const uint8_t* cover = &g.coverage[static_cast<size_t>(sy - dy) * g.width + (area.left - dx)];
    uint32_t* row = Row(sy);
    for (int sx = area.left; sx < area.right; ++sx, ++cover) {
      int a = *cover;
      if (a == 0) continue;
      uint32_t d = row[sx];
      if (a == 255) {
        row[sx] = (static_cast<uint32_t>(r) << 16) | (gr << 8) | b;
        continue;
      }
      int na = 255 - a;
      int orr = Scale(r * a + static_cast<int>((d >> 16) & 0xFF) * na);
      int og = Scale(gr * a + static_cast<int>((d >> 8) & 0xFF) * na);
      int ob = Scale(b * a + static_cast<int>(d & 0xFF) * na);
      row[sx] = (static_cast<uint32_t>(orr) << 16) | (og << 8) | ob;
    }
  }
  Touch(area);
}

void Painter::ClipTo(const RECT& box) {
  RECT narrowed;
  if (!ToSurface(box, &narrowed)) narrowed = RECT{clip_.left, clip_.top, clip_.left, clip_.top};
  clip_ = narrowed;
  cairo_rectangle(cr_, box.left, box.top, box.right - box.left, box.bottom - box.top);
  cairo_clip(cr_);
  dc_->device->contextState.set = false;
}

void Painter::SetColor(COLORREF c) {
  cairo_set_source_rgb(cr_, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void Painter::FillBox(RECT box, COLORREF color, bool rop) {
  if (box.right <= box.left || box.bottom <= box.top) return;
  int mode = rop ? dc_->state.rop2 : R2_COPYPEN;
  if (mode == R2_NOP) return;
  if (mode != R2_COPYPEN && image_) {
    ApplyRopToPixels(box, color, mode);
    return;
  }
  if (mode == R2_BLACK) color = 0;
  if (mode == R2_WHITE) color = 0xFFFFFF;
  if (image_) {
    RECT area;
    if (!ToSurface(box, &area)) return;
    uint32_t pixel = Pixel(color);
    for (int y = area.top; y < area.bottom; ++y) std::fill(Row(y) + area.left, Row(y) + area.right, pixel);
    Touch(area);
    return;
  }
  SetColor(color);
  cairo_rectangle(cr_, box.left, box.top, box.right - box.left, box.bottom - box.top);
  cairo_fill(cr_);
}

void Painter::InvertBox(RECT box) {
  if (image_) {
    ApplyRopToPixels(box, 0, R2_NOT);
    return;
  }
  cairo_set_operator(cr_, CAIRO_OPERATOR_DIFFERENCE);
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_rectangle(cr_, box.left, box.top, box.right - box.left, box.bottom - box.top);
  cairo_fill(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
}

void Painter::ApplyRopToPixels(RECT box, COLORREF color, int rop) {
  RECT area;
  if (!ToSurface(box, &area)) return;
  uint32_t pen = Pixel(color);
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t* row = Row(y);
    for (int x = area.left; x < area.right; ++x) row[x] = Rop(rop, pen, row[x]);
  }
  Touch(area);
}

}  // namespace w16::gdi

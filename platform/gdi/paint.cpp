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

uint32_t Pixel(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace

Painter::Painter(Dc* dc) : dc_(dc) {
  if (!dc || !dc->device) return;
  cairo_t* cr = dc->device->Context();
  if (!cr) return;
  clip_ = EffectiveClip(dc);
  cairo_reset_clip(cr);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, clip_.left, clip_.top, clip_.right - clip_.left, clip_.bottom - clip_.top);
  cairo_clip(cr);
  cairo_translate(cr, dc->origin.x, dc->origin.y);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cr_ = cr;
}

void Painter::SetColor(COLORREF c) {
  cairo_set_source_rgb(cr_, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void Painter::FillBox(RECT box, COLORREF color, bool rop) {
  if (box.right <= box.left || box.bottom <= box.top) return;
  int mode = rop ? dc_->state.rop2 : R2_COPYPEN;
  if (mode == R2_NOP) return;
  if (mode != R2_COPYPEN && dc_->device->Image()) {
    ApplyRopToPixels(box, color, mode);
    return;
  }
  if (mode == R2_BLACK) color = 0;
  if (mode == R2_WHITE) color = 0xFFFFFF;
  SetColor(color);
  cairo_rectangle(cr_, box.left, box.top, box.right - box.left, box.bottom - box.top);
  cairo_fill(cr_);
}

void Painter::InvertBox(RECT box) {
  if (dc_->device->Image()) {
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
  cairo_surface_t* image = dc_->device->Image();
  int left = std::max(box.left + dc_->origin.x, clip_.left);
  int top = std::max(box.top + dc_->origin.y, clip_.top);
  int right = std::min(box.right + dc_->origin.x, clip_.right);
  int bottom = std::min(box.bottom + dc_->origin.y, clip_.bottom);
  if (right <= left || bottom <= top) return;
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  uint32_t pen = Pixel(color);
  for (int y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = left; x < right; ++x) row[x] = Rop(rop, pen, row[x]);
  }
  cairo_surface_mark_dirty_rectangle(image, left, top, right - left, bottom - top);
}

}  // namespace w16::gdi

// The Painter: per-call set-up on a DC's device, and box filling with GDI's raster operations
// (the ones other than copy work on the pixels of image devices). Brushes of colours other
// than black and white are dithered on a two-colour screen, as its display driver did; pens,
// text and text backgrounds keep their colour, which the screen shows as the nearer of the two.
#include "paint.h"

#include <algorithm>
#include <limits>

namespace w16::gdi {

namespace {

// ROP2 codes minus one are truth tables over (pen bit, destination bit).
uint32_t Rop(int rop, uint32_t pen, uint32_t dst) {
  // Each bit of t switches on one pen and destination combination. R2_COPYPEN is 13, so t is 12
  // (binary 1100) and the last two terms together give the pen. R2_NOT is 6, so t is 5 (binary
  // 0101) and the result is the inverted destination, whatever the pen.
  int t = rop - 1;
  uint32_t r = 0;
  if (t & 1) r |= ~pen & ~dst;
  if (t & 2) r |= ~pen & dst;
  if (t & 4) r |= pen & ~dst;
  if (t & 8) r |= pen & dst;
  // The complements above also set the unused top byte; the mask keeps pixels in the 0x00RRGGBB
  // form.
  return r & 0xFFFFFF;
}

RECT Shifted(RECT r, POINT by) {
  return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

}  // namespace

// Cairo is not set up here, only in cr(). A device without pixels leaves image_ null, which sends
// the box methods through cairo.
Painter::Painter(Dc* dc) : dc_(dc) {
  if (!dc || !dc->device || !dc->device->Context()) return;
  ok_ = true;
  rows_.clip = EffectiveClip(dc);
  rows_.data = dc->device->Pixels(&rows_.stride);
  if (rows_.data) image_ = dc->device->Image();
}

Painter::~Painter() {
  if (!ok_) return;
  // Direct writes are handed back before the change is reported. A call whose last writer was
  // cairo needs no hand-over here.
  if (last_ == Writer::Direct) dc_->device->AfterDirectWrites();
  if (touched_.right > touched_.left) dc_->device->Changed(touched_);
}

void Painter::WillWrite(const RECT& area) {
  // The hand-over is made only when the writer changes, so a run of direct writes pays for it
  // once.
  if (last_ != Writer::Direct) dc_->device->BeforeDirectAccess();
  last_ = Writer::Direct;
  Touch(area);
}

// Keeps one bounding box, empty while right <= left. Touching (0, 0, 1, 1) and then (9, 9, 10, 10)
// reports (0, 0, 10, 10), including the untouched pixels between them.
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

cairo_t* Painter::cr() {
  if (!ok_) return nullptr;
  Touch(rows_.clip);  // what cairo draws is not followed: the whole clip counts as changed
  // This comes before the early return below because direct writes may have happened since the
  // context was set up; each switch back to cairo needs its own hand-over.
  if (image_ && last_ != Writer::Cairo) {
    if (last_ == Writer::Direct) dc_->device->AfterDirectWrites();
    dc_->device->BeforeCairo();
    last_ = Writer::Cairo;
  }
  if (cr_) return cr_;
  cairo_t* cr = dc_->device->Context();
  const RECT& clip = rows_.clip;
  Device::ContextState& last = dc_->device->contextState;
  // The device remembers the clip and origin last set on its context, so successive calls with the
  // same ones skip this set-up.
  if (!last.set || !EqualRect(&last.clip, &clip) || last.origin.x != dc_->origin.x ||
      last.origin.y != dc_->origin.y) {
    // The old clip must go first, as cairo_clip can only narrow. The clip is in surface
    // coordinates, so it is applied under the identity matrix, and the translation to the DC's
    // origin follows.
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(cr);
    cairo_translate(cr, dc_->origin.x, dc_->origin.y);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    last = {true, clip, dc_->origin};
  }
  // Path, operator and fill rule are reset even when the clip is reused, since earlier drawing on
  // the shared context may have changed them. The source is left for the caller to set.
  cairo_new_path(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cr_ = cr;
  return cr_;
}

bool Painter::ToSurface(RECT box, RECT* out) const {
  return ClipBox(rows_, Shifted(box, dc_->origin), out);
}

void Painter::BlendGlyph(const GlyphImage& g, int x, int y, COLORREF color) {
  RECT area;
  if (!ToSurface(RECT{x, y, x + g.width, y + g.height}, &area)) return;
  WillWrite(area);
  if (dc_->graying) color = dc_->grayInk;
  BlendGlyphPixels(rows_, g, x + dc_->origin.x, y + dc_->origin.y, color, dc_->graying);
}

void Painter::BlendGlyphAround(const GlyphImage& g, int x, int y, COLORREF color, const RECT& box) {
  const RECT clip = rows_.clip;
  const RECT b = Shifted(box, dc_->origin);
  const int far = std::numeric_limits<int>::max(), near = std::numeric_limits<int>::min();
  // The four parts do not overlap: above and below take the full width, left and right only the
  // rows between. An overlap would blend partly covered pixels twice and make them too strong.
  const RECT around[4] = {{near, near, far, b.top}, {near, b.bottom, far, far},
                          {near, b.top, b.left, b.bottom}, {b.right, b.top, far, b.bottom}};
  RECT area;
  if (!ToSurface(RECT{x, y, x + g.width, y + g.height}, &area)) return;
  WillWrite(area);
  for (const RECT& part : around) {
    // Each part is cut from the saved clip, not from rows_.clip, which still holds the previous
    // part's result. The full clip is put back after the loop.
    if (!ClipBox(PixelRows{rows_.data, rows_.stride, clip}, part, &rows_.clip)) continue;
    BlendGlyphPixels(rows_, g, x + dc_->origin.x, y + dc_->origin.y, color);
  }
  rows_.clip = clip;
}

void Painter::CopyPixels(RECT box, const uint32_t* pixels, int stride) {
  RECT area;
  if (!ToSurface(box, &area)) return;
  WillWrite(area);
  const int dx = box.left + dc_->origin.x, dy = box.top + dc_->origin.y;
  for (int y = area.top; y < area.bottom; ++y) {
    // Skips what the clip removed at the top and left: with dx = -3 and area.left = 0, each row
    // starts 3 pixels in. Here stride counts pixels, while PixelRows counts bytes.
    const uint32_t* from = pixels + static_cast<ptrdiff_t>(y - dy) * stride + (area.left - dx);
    CopyPixelRow(rows_.Row(y) + area.left, from, area.right - area.left);
  }
}

void Painter::ClipTo(const RECT& box) {
  RECT narrowed;
  // When nothing is left, the clip becomes a box of no width and height at the old corner, so
  // every later ClipBox against it fails.
  if (!ToSurface(box, &narrowed)) narrowed = RECT{rows_.clip.left, rows_.clip.top, rows_.clip.left, rows_.clip.top};
  rows_.clip = narrowed;
  if (!cr_) return;  // set up later with the narrowed clip
  // The context is already translated to the DC's origin, so the box stays in device coordinates,
  // and cairo intersects it with the clip in force.
  cairo_rectangle(cr_, box.left, box.top, box.right - box.left, box.bottom - box.top);
  cairo_clip(cr_);
  // The context's clip no longer matches the remembered one. Clearing the flag makes the next
  // Painter reset it instead of drawing under this narrowed clip.
  dc_->device->contextState.set = false;
}

void Painter::SetColor(COLORREF c) {
  if (dc_->graying) {
    SetGraySource();
    return;
  }
  cairo_set_source_rgb(cr(), GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

int Painter::BrushDither(COLORREF color, COLORREF* solid) {
  *solid = color;
  // Asked once per Painter and kept. Without an image the answer is 0, so a level of 0 or more
  // from here guarantees that pixels can be written directly.
  if (twoColour_ < 0) twoColour_ = image_ && dc_->device->Caps(NUMCOLORS) == 2;
  if (!twoColour_) return -1;
  int level = DitherLevel(color);
  // RGB(128, 128, 128) has brightness 128 and level (8192 + 127) / 255 = 32, so half the cell is
  // white.
  if (level > 0 && level < 64) return level;
  *solid = level == 0 ? 0 : 0xFFFFFF;  // what such a brush is on a two-colour screen
  return -1;
}

void Painter::FillBox(RECT box, COLORREF color, bool rop) {
  if (box.right <= box.left || box.bottom <= box.top) return;
  int mode = rop ? dc_->state.rop2 : R2_COPYPEN;
  if (mode == R2_NOP) return;
  if (mode != R2_COPYPEN && image_) {
    ApplyRopToPixels(box, color, mode, -1);
    return;
  }
  // With an image these two modes have already been handled above. Through cairo, a fixed colour
  // gives their result without reading the destination.
  if (mode == R2_BLACK) color = 0;
  if (mode == R2_WHITE) color = 0xFFFFFF;
  if (image_) {
    RECT area;
    if (!ToSurface(box, &area)) return;
    WillWrite(area);
    if (dc_->graying) FillGrayPixels(rows_, area, PixelOf(dc_->grayInk));
    else FillPixels(rows_, area, PixelOf(color));
    return;
  }
  SetColor(color);
  cairo_rectangle(cr(), box.left, box.top, box.right - box.left, box.bottom - box.top);
  cairo_fill(cr());
}

void Painter::FillBrush(RECT box, COLORREF color, bool rop) {
  COLORREF solid;
  int level = BrushDither(color, &solid);
  if (level < 0) {
    FillBox(box, solid, rop);
    return;
  }
  int mode = rop ? dc_->state.rop2 : R2_COPYPEN;
  if (box.right <= box.left || box.bottom <= box.top || mode == R2_NOP) return;
  // No image check is needed here, as BrushDither returns a level only for image devices.
  if (mode != R2_COPYPEN) {
    ApplyRopToPixels(box, color, mode, level);
    return;
  }
  RECT area;
  if (!ToSurface(box, &area)) return;
  WillWrite(area);
  FillDither(rows_, area, level);
}

bool Painter::FillFramed(const RECT& outer, const RECT& inner, COLORREF pen, const COLORREF* brush) {
  // Nothing has been written when false is returned, so the caller can draw the whole figure
  // another way.
  if (!image_ || dc_->state.rop2 != R2_COPYPEN || dc_->graying) return false;
  RECT o = Shifted(outer, dc_->origin), i = Shifted(inner, dc_->origin);
  COLORREF solid = 0;
  int level = brush ? BrushDither(*brush, &solid) : -1;
  uint32_t inside = PixelOf(solid);
  RECT area;
  // A figure wholly outside the clip is finished, not refused: returning false would make the
  // caller draw it again piece by piece.
  if (!ClipBox(rows_, o, &area)) return true;
  WillWrite(area);
  FillFramedPixels(rows_, o, i, PixelOf(pen), brush ? &inside : nullptr, level);
  return true;
}

void Painter::SetBrushSource(COLORREF color) {
  COLORREF solid;
  int level = BrushDither(color, &solid);
  if (level < 0) {
    SetColor(solid);
    return;
  }
  // One 8 x 8 cell of the dither, repeated from the surface's origin.
  cairo_surface_t* cell = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
  PixelRows rows{cairo_image_surface_get_data(cell), cairo_image_surface_get_stride(cell), RECT{0, 0, 8, 8}};
  FillDither(rows, rows.clip, level);
  SetRepeatedSource(cell);
}

void Painter::SetGraySource() {
  // Two by two: the ink on the diagonal, nothing beside it.
  cairo_surface_t* cell = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
  PixelRows rows{cairo_image_surface_get_data(cell), cairo_image_surface_get_stride(cell), RECT{0, 0, 2, 2}};
  // The ink needs full alpha in an ARGB32 cell, and the zero pixels are transparent, so the OVER
  // operator leaves the destination there. The diagonal matches the x + y even pixels of
  // FillGrayPixels.
  rows.Row(0)[0] = rows.Row(1)[1] = 0xFF000000u | PixelOf(dc_->grayInk);
  rows.Row(0)[1] = rows.Row(1)[0] = 0;
  SetRepeatedSource(cell);
}

void Painter::SetRepeatedSource(cairo_surface_t* cell) {
  // The cell was filled through its memory, so cairo must be told before it reads the surface.
  cairo_surface_mark_dirty(cell);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_matrix_t m;
  // A pattern matrix maps user coordinates to the pattern's. Adding the origin turns device into
  // surface coordinates, so the cells line up with directly written ones: with origin x 3, device
  // x 5 is surface x 8, column 0 of an 8-pixel cell.
  cairo_matrix_init_translate(&m, dc_->origin.x, dc_->origin.y);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_set_source(cr(), pattern);
  // The context keeps its own reference to the pattern, and the pattern to the cell, so both can
  // be released here.
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(cell);
}

void Painter::InvertBox(RECT box) {
  if (image_) {
    ApplyRopToPixels(box, 0, R2_NOT, -1);
    return;
  }
  cairo_t* cr = this->cr();
  // The difference from white is 1 - d for each channel, which is the inverse.
  cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  cairo_fill(cr);
  // Put back because cr() returns the same context for the rest of this call without resetting the
  // operator.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void Painter::ApplyRopToPixels(RECT box, COLORREF color, int rop, int ditherLevel) {
  RECT area;
  if (!ToSurface(box, &area)) return;
  WillWrite(area);
  uint32_t pen = PixelOf(color);
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t* row = rows_.Row(y);
    for (int x = area.left; x < area.right; ++x) {
      // The pattern is taken at surface coordinates, so neighbouring boxes join without a seam
      // wherever each one starts.
      if (ditherLevel >= 0) pen = DitherPixel(ditherLevel, x, y);
      row[x] = Rop(rop, pen, row[x]);
    }
  }
}

}  // namespace w16::gdi

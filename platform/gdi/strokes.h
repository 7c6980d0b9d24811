// Pen strokes with GDI's pixel rules: a one-pixel pen runs from the start pixel up to but not
// including the end pixel (Bresenham), styled pens leave gaps (filled with the background
// colour in OPAQUE mode), wider pens are centred on the line with round ends.
#pragma once
#include "objects.h"
#include "paint.h"

namespace w16::gdi {

void StrokeSegment(Painter& p, const PenData& pen, int x0, int y0, int x1, int y1);

// The pen selected into a DC (a null pen when the DC has none).
const PenData& SelectedPen(const Dc* dc);
const BrushData& SelectedBrush(const Dc* dc);

}  // namespace w16::gdi

// Copying pixels into a frame buffer that a display server reads. A line of memory that the
// server's core has just read is dear to write again from ours (the line must be taken back from
// that core first), and a repaint often gives most pixels unchanged. So only the lines that
// change are written, and whole lines past the cache.
#pragma once
#include <cstdint>
#include <vector>

#include "host/host.h"

namespace w16::host {

// Writes a block of 32-bit pixels into a frame buffer where they differ from what it holds (all
// of them when whole is set: it holds nothing yet), a line of it at a time, and appends the boxes
// written: each run of changed rows, as wide as its changed lines. from and to point at the
// block's top-left pixel, in rows of their strides (bytes); block places the boxes and gives the
// block's size.
void CopyChangedPixels(const uint32_t* from, int fromStride, uint32_t* to, int toStride, const HostRect& block,
                       bool whole, std::vector<HostRect>* changed);

}  // namespace w16::host

// Icons as USER holds them: 32 x 32 pixels with a mask, made from a template's pixel rows.
// Loaded icons are shared (LoadIcon of the same name returns the same handle), as in Windows.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <w16/resources.h>
#include <w16/user.h>

namespace w16::user {

// In the form GDI draws images in: 0x00RRGGBB pixels, and a mask that is non-zero where the
// icon covers what lies below.
struct IconRendering {
  int size;  // pixels a side
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> opaque;
};
struct IconImage {
  uint32_t pixels[32 * 32];
  uint8_t opaque[32 * 32];
  mutable std::vector<IconRendering> larger;  // made on first use at a screen of more dpi
};

// The icon at size pixels a side (more than 32), made from its pixel rows and kept with it.
const IconRendering& RenderingOf(const IconImage& image, int size);

std::unique_ptr<IconImage> ConvertImage(const W16IconImage& source);  // from its pixel rows
const W16IconTemplate* StockIconTemplate(LPCSTR name);  // IDI_ values, or nullptr
const IconImage* IconImageOf(HICON icon);  // nullptr for a handle that is no icon
// An icon from images that are no template of this program (another program's file), made
// as LoadIcon makes them and kept until released; nullptr when count is 0.
HICON IconFromImages(const W16IconImage* images, size_t count);
void ReleaseAdoptedIcon(HICON icon);  // the handle names no icon any more
size_t AdoptedIconCount();  // icons of other programs' files held now

}  // namespace w16::user

// LoadIcon, DestroyIcon and DrawIcon: templates become shared images on first use; drawing
// fills the opaque runs of each row and leaves the masked pixels as they were.
#include <map>
#include <memory>

#include "dialog_controls.h"
#include "icon_image.h"
#include "resource_lookup.h"

namespace w16::user {
namespace {

// The VGA palette in the order the pixel rows name it.
constexpr COLORREF kPalette[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

std::map<const W16IconTemplate*, std::unique_ptr<IconImage>>& Images() {
  static std::map<const W16IconTemplate*, std::unique_ptr<IconImage>> images;
  return images;
}

bool MonochromeScreen() {
  HDC screen = GetDC(nullptr);
  bool mono = GetDeviceCaps(screen, NUMCOLORS) == 2;
  ReleaseDC(nullptr, screen);
  return mono;
}

// The image that fits the screen: two colours on a monochrome screen, else sixteen.
const W16IconImage* ChooseImage(const W16IconTemplate* t) {
  int wanted = MonochromeScreen() ? 2 : 16;
  const W16IconImage* chosen = nullptr;
  for (const W16IconImage& image : t->images) {
    if (!chosen) chosen = &image;
    if (image.colours == wanted) return &image;
  }
  return chosen;
}

int PaletteIndex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // '.' and anything else: transparent
}

HICON Build(const W16IconTemplate* t) {
  auto& slot = Images()[t];
  if (!slot) {
    const W16IconImage* source = ChooseImage(t);
    if (!source) return nullptr;
    slot = std::make_unique<IconImage>();
    for (int y = 0; y < 32; ++y) {
      const char* row = source->rows[y] ? source->rows[y] : "";
      bool ended = false;
      for (int x = 0; x < 32; ++x) {
        if (!row[x]) ended = true;  // a short row is transparent at its end
        int index = ended ? -1 : PaletteIndex(row[x]);
        slot->opaque[y * 32 + x] = index >= 0;
        slot->pixels[y * 32 + x] = index >= 0 ? kPalette[index] : 0;
      }
    }
  }
  return reinterpret_cast<HICON>(slot.get());
}

}  // namespace

const IconImage* IconImageOf(HICON icon) {
  for (auto& [t, image] : Images())
    if (reinterpret_cast<HICON>(image.get()) == icon) return image.get();
  return nullptr;
}

}  // namespace w16::user

using namespace w16::user;

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  const W16IconTemplate* t =
      instance ? FindIconTemplate(instance, name) : StockIconTemplate(name);
  return t ? Build(t) : nullptr;
}

BOOL DestroyIcon(HICON icon) { return IconImageOf(icon) != nullptr; }  // shared: stays loaded

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  const IconImage* image = IconImageOf(icon);
  if (!image || !dc) return FALSE;
  for (int row = 0; row < 32; ++row) {
    int col = 0;
    while (col < 32) {
      int i = row * 32 + col;
      if (!image->opaque[i]) {
        ++col;
        continue;
      }
      int end = col + 1;
      while (end < 32 && image->opaque[row * 32 + end] &&
             image->pixels[row * 32 + end] == image->pixels[i])
        ++end;
      RECT run{x + col, y + row, x + end, y + row + 1};
      FillSolid(dc, run, image->pixels[i]);
      col = end;
    }
  }
  return TRUE;
}

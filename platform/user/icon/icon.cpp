// LoadIcon, DestroyIcon and DrawIcon: templates become shared images on first use; GDI draws
// them with their mask, so the masked pixels keep what was there.
#include <map>
#include <memory>
#include <vector>

#include "gdi/surface.h"
#include "user/icon/icon_image.h"
#include "user/resource_lookup.h"

namespace w16::user {
namespace {

// The VGA palette in the order the pixel rows name it, as 0x00RRGGBB.
constexpr uint32_t kPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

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
const W16IconImage* ChooseImage(const W16IconImage* images, size_t count) {
  int wanted = MonochromeScreen() ? 2 : 16;
  for (size_t i = 0; i < count; ++i)
    if (images[i].colours == wanted) return &images[i];
  return count ? &images[0] : nullptr;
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
    const W16IconImage* source = ChooseImage(t->images.begin(), t->images.size());
    if (!source) return nullptr;
    slot = ConvertImage(*source);
  }
  return reinterpret_cast<HICON>(slot.get());
}

// Icons made from images of other programs' files, which have no template of ours.
std::vector<std::unique_ptr<IconImage>>& Adopted() {
  static std::vector<std::unique_ptr<IconImage>> images;
  return images;
}

}  // namespace

std::unique_ptr<IconImage> ConvertImage(const W16IconImage& source) {
  auto image = std::make_unique<IconImage>();
  for (int y = 0; y < 32; ++y) {
    const char* row = source.rows[y] ? source.rows[y] : "";
    bool ended = false;
    for (int x = 0; x < 32; ++x) {
      if (!row[x]) ended = true;  // a short row is transparent at its end
      int index = ended ? -1 : PaletteIndex(row[x]);
      image->opaque[y * 32 + x] = index >= 0;
      image->pixels[y * 32 + x] = index >= 0 ? kPalette[index] : 0;
    }
  }
  return image;
}

const IconImage* IconImageOf(HICON icon) {
  for (auto& [t, image] : Images())
    if (reinterpret_cast<HICON>(image.get()) == icon) return image.get();
  for (auto& image : Adopted())
    if (reinterpret_cast<HICON>(image.get()) == icon) return image.get();
  return nullptr;
}

HICON IconFromImages(const W16IconImage* images, size_t count) {
  const W16IconImage* source = ChooseImage(images, count);
  if (!source) return nullptr;
  Adopted().push_back(ConvertImage(*source));
  return reinterpret_cast<HICON>(Adopted().back().get());
}

void ReleaseAdoptedIcon(HICON icon) {
  auto& adopted = Adopted();
  for (auto it = adopted.begin(); it != adopted.end(); ++it)
    if (reinterpret_cast<HICON>(it->get()) == icon) {
      adopted.erase(it);
      return;
    }
}

size_t AdoptedIconCount() { return Adopted().size(); }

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
  int size = GetSystemMetrics(SM_CXICON);
  if (size <= 32) return w16::gdi::DrawImage(dc, x, y, 32, 32, image->pixels, image->opaque);
  const IconRendering& r = RenderingOf(*image, size);
  return w16::gdi::DrawImage(dc, x, y, size, size, r.pixels.data(), r.opaque.data());
}

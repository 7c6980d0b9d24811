// The layer's pixels into the host windows' surfaces. Only what differs from what a surface holds
// is written and shown again: on X the surface is memory that the server has just read (see
// host/changed_pixels.h).
#include <algorithm>
#include <vector>

#include "host/changed_pixels.h"
#include "host/screen_settings.h"
#include "host/sdl/sdl_host.h"

namespace w16::host::sdl {

void Present(HostWindow* w, const uint32_t* pixels, int width, int height, int stride,
             const HostRect* changed, int count) {
  if (w == nullptr || pixels == nullptr || width <= 0 || height <= 0) return;
  if (w->sizePending && width == w->width && height == w->height) ApplyGeometry(w);
  SDL_Surface* surface = SDL_GetWindowSurface(w->window);
  if (surface == nullptr) return;
  int copyWidth = std::min(width, surface->w);
  int copyHeight = std::min(height, surface->h);
  // A surface that has not had pixels of its size yet takes them whole, and so does a surface SDL
  // made anew (it drops its surface when the window manager configures the window): only one
  // that had them whole is marked as ours.
  HostRect whole{0, 0, copyWidth, copyHeight};
  bool allOfIt = !w->presented || surface->userdata != w;
  if (allOfIt) {
    changed = &whole;
    count = 1;
  }
  bool ourFormat = surface->format->format == SDL_PIXELFORMAT_RGB888;
  std::vector<HostRect> boxes;
  std::vector<uint32_t> twoColour;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  int bytesPerPixel = surface->format->BytesPerPixel;
  for (int i = 0; i < count; ++i) {
    int left = std::max(changed[i].x, 0), right = std::min(changed[i].x + changed[i].width, copyWidth);
    int top = std::max(changed[i].y, 0), bottom = std::min(changed[i].y + changed[i].height, copyHeight);
    if (left >= right || top >= bottom) continue;
    HostRect box{left, top, right - left, bottom - top};
    const auto* from = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                         static_cast<size_t>(top) * stride) + left;
    int fromStride = stride;
    if (Monochrome()) {
      twoColour.resize(static_cast<size_t>(box.width) * box.height);
      for (int y = 0; y < box.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(from) +
                                                            static_cast<size_t>(y) * stride);
        for (int x = 0; x < box.width; ++x) twoColour[static_cast<size_t>(y) * box.width + x] = TwoColourPixel(row[x]);
      }
      from = twoColour.data();
      fromStride = box.width * 4;
    }
    auto* to = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(top) * surface->pitch + left * bytesPerPixel;
    if (ourFormat) {
      CopyChangedPixels(from, fromStride, reinterpret_cast<uint32_t*>(to), surface->pitch, box, allOfIt, &boxes);
      continue;
    }
    SDL_ConvertPixels(box.width, box.height, SDL_PIXELFORMAT_RGB888, from, fromStride, surface->format->format, to,
                      surface->pitch);
    boxes.push_back(box);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (allOfIt && copyWidth == surface->w && copyHeight == surface->h) {
    w->presented = true;
    surface->userdata = w;
  }
  if (!w->visible || boxes.empty()) return;
  std::vector<SDL_Rect> rects;
  for (const HostRect& b : boxes) rects.push_back(SDL_Rect{b.x, b.y, b.width, b.height});
  SDL_UpdateWindowSurfaceRects(w->window, rects.data(), static_cast<int>(rects.size()));
}

bool Repaint(HostWindow* w) {
  if (w == nullptr || !w->visible) return true;
  // SDL drops a window's surface when the window manager configures the window; its pixels are
  // gone then, and only the layer has them.
  if (w->presented && SDL_UpdateWindowSurface(w->window) == 0) return true;
  w->presented = false;
  return false;
}

}  // namespace w16::host::sdl

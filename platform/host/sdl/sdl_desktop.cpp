// What the SDL backend tells the desktop's window manager about a window, and what it asks of it:
// the work area that maximized windows fill, the maximized state, the size limits of the size
// hints and the window's icon.
#include <w16/user.h>

#include <algorithm>

#include "host/sdl/sdl_host.h"

namespace w16::host::sdl {

void WorkArea(HostRect* area) {
  SDL_Rect r{0, 0, 1024, 768};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0) SDL_GetDisplayBounds(0, &r);
  *area = HostRect{r.x, r.y, r.w, r.h};
}

bool Managed() { return WindowManagerRuns(); }

void SetMaximized(HostWindow* w, bool maximized) {
  if (w == nullptr || w->maximized == maximized) return;
  w->maximized = maximized;
  // The geometry is the layer's (the work area); the window manager learns the state.
  if (maximized) {
    SDL_MaximizeWindow(w->window);
  } else if (!w->minimized) {
    SDL_RestoreWindow(w->window);
  }
}

void SetSizeLimits(HostWindow* w, int minWidth, int minHeight, int maxWidth, int maxHeight) {
  if (w == nullptr) return;
  // SDL sizes a window that the limits exclude; the layer has the last word on its size.
  minWidth = std::max(1, std::min(minWidth, w->width));
  minHeight = std::max(1, std::min(minHeight, w->height));
  maxWidth = std::max(maxWidth, w->width);
  maxHeight = std::max(maxHeight, w->height);
  bool fixed = minWidth == maxWidth && minHeight == maxHeight;
  SDL_SetWindowMinimumSize(w->window, minWidth, minHeight);
  SDL_SetWindowMaximumSize(w->window, maxWidth, maxHeight);
  // Only a resizable SDL window gives the window manager limits other than its size.
  SDL_SetWindowResizable(w->window, fixed ? SDL_FALSE : SDL_TRUE);
}

void SetIcon(HostWindow* w, const uint32_t* pixels, int width, int height) {
  if (w == nullptr || pixels == nullptr || width <= 0 || height <= 0) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceFrom(const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
                                               0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(w->window, icon);  // SDL copies the pixels into _NET_WM_ICON
  SDL_FreeSurface(icon);
}

}  // namespace w16::host::sdl

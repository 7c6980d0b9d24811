// The headless screen: its size, resolution and colours, the last presented pixels of each host
// window with its geometry, visibility and z-order, and the screen composed from them as a PNG.
#include <w16/user.h>

#include <algorithm>
#include <memory>

#include "gdi/surface.h"
#include "host/headless/headless.h"
#include "host/screen_settings.h"

namespace w16::host::headless {

namespace {

// The backend's surface of one top-level window. It travels as host.h's opaque HostWindow
// pointer; the type is not defined under that name, which the SDL backend's own record has.
struct Window {
  HWND hwnd = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  bool visible = false;
  std::vector<uint32_t> pixels;  // rows of pixelWidth, 0x00RRGGBB
  int pixelWidth = 0, pixelHeight = 0;
};

Window* Of(HostWindow* w) { return reinterpret_cast<Window*>(w); }
HostWindow* Handle(Window* w) { return reinterpret_cast<HostWindow*>(w); }

int screenWidth = 1024, screenHeight = 768, screenDpi = 96;
bool screenMono = false;
// Bottom first: the last one is on top.
std::vector<std::unique_ptr<Window>> windows;

auto Find(HostWindow* handle) {
  Window* w = Of(handle);
  return std::find_if(windows.begin(), windows.end(),
                      [w](const std::unique_ptr<Window>& p) { return p.get() == w; });
}

Window* FindByHwnd(HWND hwnd) {
  for (auto& w : windows) {
    if (w->hwnd == hwnd) return w.get();
  }
  return nullptr;
}

// A two-colour screen shows each pixel as the nearer of black and white.
uint32_t ShownPixel(uint32_t p) { return screenMono ? TwoColourPixel(p) : p & 0xFFFFFF; }

uint32_t DesktopPixel() {
  COLORREF c = User().sysColor(COLOR_BACKGROUND);  // 0x00BBGGRR
  return ShownPixel(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

}  // namespace

void SetUpScreen() {
  ScreenSettings settings = ReadScreenSettings(true);
  screenWidth = settings.width;
  screenHeight = settings.height;
  screenDpi = settings.dpi;
  screenMono = settings.monochrome;
}

void ScreenSize(int* width, int* height) {
  *width = screenWidth;
  *height = screenHeight;
}
int ScreenDpi() { return screenDpi; }
bool ScreenMonochrome() { return screenMono; }

HostWindow* CreateHostWindow(HWND hwnd, int x, int y, int width, int height) {
  auto w = std::make_unique<Window>();
  w->hwnd = hwnd;
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  windows.push_back(std::move(w));
  return Handle(windows.back().get());
}

void DestroyHostWindow(HostWindow* w) {
  auto it = Find(w);
  if (it != windows.end()) windows.erase(it);
}

void SetHostGeometry(HostWindow* handle, int x, int y, int width, int height) {
  Window* w = Of(handle);
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
}

void ShowHostWindow(HostWindow* w, bool visible) { Of(w)->visible = visible; }

void RaiseHostWindow(HostWindow* w) {
  auto it = Find(w);
  if (it == windows.end()) return;
  std::rotate(it, it + 1, windows.end());
}

void PresentHostWindow(HostWindow* handle, const uint32_t* pixels, int width, int height, int stride,
                       const HostRect* changed, int count) {
  Window* w = Of(handle);
  if (width <= 0 || height <= 0 || pixels == nullptr) {
    w->pixels.clear();
    w->pixelWidth = w->pixelHeight = 0;
    return;
  }
  // Pixels of another size come whole; else only the changed boxes are copied.
  HostRect whole{0, 0, width, height};
  if (width != w->pixelWidth || height != w->pixelHeight) {
    w->pixels.assign(static_cast<size_t>(width) * height, 0xFFFFFF);
    changed = &whole;
    count = 1;
  }
  for (int i = 0; i < count; ++i) {
    int left = std::max(changed[i].x, 0), right = std::min(changed[i].x + changed[i].width, width);
    int top = std::max(changed[i].y, 0), bottom = std::min(changed[i].y + changed[i].height, height);
    for (int row = top; row < bottom && left < right; ++row) {
      const auto* from = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                           static_cast<size_t>(row) * stride);
      std::copy(from + left, from + right, w->pixels.begin() + static_cast<size_t>(row) * width + left);
    }
  }
  w->pixelWidth = width;
  w->pixelHeight = height;
}

void ForgetWindows() { windows.clear(); }

HWND WindowAt(int x, int y) {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const Window& w = **it;
    if (w.visible && x >= w.x && x < w.x + w.width && y >= w.y && y < w.y + w.height) return w.hwnd;
  }
  return nullptr;
}

std::vector<uint32_t> ComposeScreen(int* width, int* height) {
  *width = screenWidth;
  *height = screenHeight;
  std::vector<uint32_t> screen(static_cast<size_t>(screenWidth) * screenHeight, DesktopPixel());
  for (const auto& w : windows) {
    if (!w->visible) continue;
    // What the window covers of the screen, and of its own pixels.
    int shownWidth = std::min(w->width, w->pixelWidth);
    int shownHeight = std::min(w->height, w->pixelHeight);
    int left = std::max(w->x, 0), top = std::max(w->y, 0);
    int right = std::min(w->x + shownWidth, screenWidth);
    int bottom = std::min(w->y + shownHeight, screenHeight);
    for (int y = top; y < bottom; ++y) {
      const uint32_t* from = &w->pixels[static_cast<size_t>(y - w->y) * w->pixelWidth + (left - w->x)];
      uint32_t* to = &screen[static_cast<size_t>(y) * screenWidth];
      for (int x = left; x < right; ++x) to[x] = ShownPixel(*from++);
    }
  }
  return screen;
}

bool WriteScreenPng(const char* path) {
  int width = 0, height = 0;
  std::vector<uint32_t> screen = ComposeScreen(&width, &height);
  return gdi::WritePngPixels(screen.data(), width, height, width * 4, path);
}

bool WriteWindowPng(HWND hwnd, const char* path) {
  Window* w = FindByHwnd(hwnd);
  if (w == nullptr || w->pixelWidth == 0) return false;
  std::vector<uint32_t> shown(w->pixels.size());
  std::transform(w->pixels.begin(), w->pixels.end(), shown.begin(), ShownPixel);
  return gdi::WritePngPixels(shown.data(), w->pixelWidth, w->pixelHeight, w->pixelWidth * 4, path);
}

}  // namespace w16::host::headless

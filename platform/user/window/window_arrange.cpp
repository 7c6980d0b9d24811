// Cascading and tiling windows and arranging icons, as the Task List does for the session's
// top-level windows (the desktop as parent) and a frame does for its child windows.
#include <algorithm>
#include <cmath>
#include <vector>

#include "user/user_internal.h"

namespace w16::user {
namespace {

// The windows to arrange, topmost first: shown, not minimized, with a caption; the top-level
// ones of every program of the session when parent is the desktop, unowned, else the children.
std::vector<HWND> WindowsToArrange(HWND parent, UINT flags) {
  std::vector<HWND> out;
  auto take = [&](HWND h) {
    if (!IsWindowVisible(h) || IsIconic(h) || GetWindowTextLength(h) == 0) return;
    if ((flags & MDITILE_SKIPDISABLED) && !IsWindowEnabled(h)) return;
    if (Window* w = Find(h)) {
      if ((w->style & WS_CAPTION) != WS_CAPTION || (IsTopLevel(w) && w->owner != nullptr)) return;
    }
    out.push_back(h);
  };
  if (parent == nullptr || parent == GetDesktopWindow()) {
    EnumWindows([](HWND h, LPARAM list) -> BOOL {
      reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
      return TRUE;
    }, reinterpret_cast<LPARAM>(&out));
    std::vector<HWND> all;
    all.swap(out);
    for (HWND h : all) take(h);
  } else if (Window* p = Find(parent)) {
    std::vector<HWND> children = p->children;
    for (HWND h : children) take(h);
  }
  return out;
}

RECT ArrangeArea(HWND parent) {
  if (parent == nullptr || parent == GetDesktopWindow()) return WorkArea();
  RECT client{};
  GetClientRect(parent, &client);
  return client;
}

// A maximized window of ours is restored first, as a tiled or cascaded window is a normal one;
// one without a sizing border keeps its size.
void Place(HWND hwnd, int x, int y, int width, int height) {
  if (IsZoomed(hwnd)) ShowWindow(hwnd, SW_RESTORE);
  Window* w = Find(hwnd);
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (w && !(w->style & WS_THICKFRAME)) flags |= SWP_NOSIZE;
  SetWindowPos(hwnd, nullptr, x, y, std::max(1, width), std::max(1, height), flags);
}

}  // namespace
}  // namespace w16::user

using namespace w16::user;

void CascadeChildWindows(HWND parent, UINT flags) {
  std::vector<HWND> windows = WindowsToArrange(parent, flags);
  if (windows.empty()) return;
  RECT area = ArrangeArea(parent);
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  int areaW = area.right - area.left, areaH = area.bottom - area.top;
  // As many steps as leave each window three quarters of the area; then it starts again.
  int steps = std::clamp(static_cast<int>(windows.size()), 1, std::max(1, areaH / 4 / std::max(1, step) + 1));
  int width = areaW - step * (steps - 1), height = areaH - step * (steps - 1);
  // The bottom window first, so that the topmost stays on top, at the last step.
  int n = static_cast<int>(windows.size());
  for (int j = n - 1; j >= 0; --j) {
    int k = (n - 1 - j) % steps;
    Place(windows[j], area.left + k * step, area.top + k * step, width, height);
  }
}

void TileChildWindows(HWND parent, UINT flags) {
  std::vector<HWND> windows = WindowsToArrange(parent, flags);
  if (windows.empty()) return;
  RECT area = ArrangeArea(parent);
  int n = static_cast<int>(windows.size());
  // A grid as square as the count allows: columns side by side (rows one above another when
  // MDITILE_HORIZONTAL), the last one holding what is left over.
  int lines = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  int perLine = (n + lines - 1) / lines;
  bool horizontal = (flags & MDITILE_HORIZONTAL) != 0;
  int areaW = area.right - area.left, areaH = area.bottom - area.top;
  for (int i = 0; i < n; ++i) {
    int line = i / perLine, at = i % perLine;
    int inLine = line == lines - 1 ? n - line * perLine : perLine;
    if (horizontal) {
      int h = areaH / lines, w = areaW / inLine;
      Place(windows[i], area.left + at * w, area.top + line * h, w, h);
    } else {
      int w = areaW / lines, h = areaH / inLine;
      Place(windows[i], area.left + line * w, area.top + at * h, w, h);
    }
  }
}

UINT ArrangeIconicWindows(HWND parent) {
  if (parent != nullptr && parent != GetDesktopWindow()) return 0;  // children are never icons here
  // Our icons at the bottom of the screen, in z-order from the first slot; a window manager
  // keeps its own.
  int slot = 0;
  for (HWND h : TopLevels()) {
    Window* w = Find(h);
    if (w == nullptr || !w->minimized || w->hostIconic || !(w->style & WS_VISIBLE)) continue;
    w->iconSlot = slot++;
    SetGeometry(w, IconRectInSlot(IconSlotRect(w->iconSlot)));
  }
  return slot > 0 ? static_cast<UINT>(IconSlotRect(0).bottom - IconSlotRect(0).top) : 0;
}

// Host surfaces: one borderless SDL window per top-level window of the layer, placed at its screen
// position, shown, raised, iconified and destroyed with it (its pixels: sdl_present.cpp). A new
// size waits for pixels of that size, so a window being sized does not flicker.
#include <w16/user.h>
// after user.h, which declares what it uses
#include <w16/controls.h>

#include <algorithm>
#include <vector>

#include "host/sdl/sdl_host.h"
#include "kernel/ansi_text.h"

namespace w16::host::sdl {

namespace {

constexpr const char* kRecordKey = "w16.host";
std::vector<HostWindow*> windows;

// A pop-up with neither caption nor dialog frame (the calendar's zoom window) must appear exactly
// where it is put and must not take the focus: the host keeps its window manager off it.
bool IsPlainPopup(HWND hwnd) {
  DWORD style = User().style(hwnd);
  return (style & WS_POPUP) != 0 && (style & (WS_DLGFRAME | WS_THICKFRAME | DS_MODALFRAME)) == 0;
}

HostWindow* RecordOf(HWND hwnd) {
  for (HostWindow* w : windows) {
    if (w->hwnd == hwnd) return w;
  }
  return nullptr;
}

// The owner that the desktop shows a window with: a visible one. A window owned by a hidden
// window (the installer's dialogs) stands on its own, with a taskbar entry of its own.
HostWindow* ShownOwner(HWND hwnd) {
  HWND owner = User().owner(hwnd);
  HostWindow* record = owner != nullptr ? RecordOf(owner) : nullptr;
  return record != nullptr && record->visible ? record : nullptr;
}

// The host keeps an owned window above its owner (a dialog above the calendar): transient for it.
void TieToOwner(HostWindow* w) {
  HostWindow* owner = ShownOwner(w->hwnd);
  if (owner != nullptr && !w->plainPopup) SDL_SetWindowModalFor(w->window, owner->window);
}

}  // namespace

HostWindow* FindWindow(uint32_t windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  return window != nullptr ? static_cast<HostWindow*>(SDL_GetWindowData(window, kRecordKey)) : nullptr;
}

void ForEachWindow(void (*fn)(HostWindow* w)) {
  for (HostWindow* w : std::vector<HostWindow*>(windows)) {
    if (std::find(windows.begin(), windows.end(), w) != windows.end()) fn(w);
  }
}

void NoteRequest(HostWindow* w) {
  w->requests[w->nextRequest] = SDL_Rect{w->x, w->y, w->width, w->height};
  w->nextRequest = (w->nextRequest + 1) % HostWindow::kRequests;
}

void ForgetRequests(HostWindow* w) {
  for (int i = 0; i < HostWindow::kRequests; ++i) NoteRequest(w);
}

bool WasRequested(const HostWindow* w, int x, int y, bool position) {
  for (const SDL_Rect& r : w->requests) {
    if (position ? (r.x == x && r.y == y) : (r.w == x && r.h == y)) return true;
  }
  return false;
}

void HostPosition(const HostWindow* w, int* x, int* y) {
  if (!ScreenPosition(w->window, x, y)) SDL_GetWindowPosition(w->window, x, y);
}

void ApplyGeometry(HostWindow* w) {
  int width = 0, height = 0;
  SDL_GetWindowSize(w->window, &width, &height);
  if (width != w->width || height != w->height) {
    SDL_SetWindowSize(w->window, w->width, w->height);
    w->presented = false;
  }
  int x = 0, y = 0;
  HostPosition(w, &x, &y);
  if (x != w->x || y != w->y) {
    SDL_SetWindowPosition(w->window, w->x, w->y);
    ++w->moves;
  }
  w->sizePending = false;
}

void ApplyPendingGeometry() {
  for (HostWindow* w : windows) {
    if (w->sizePending) ApplyGeometry(w);
  }
}

HostWindow* CreateHostWindow(HWND hwnd, int x, int y, int width, int height) {
  Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
  DWORD style = User().style(hwnd);
  // The taskbar lists the windows a user goes back to: not menus and the like, nor a dialog that
  // its owner's entry reaches.
  if (IsPlainPopup(hwnd)) {
    flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
  } else if ((style & WS_POPUP) != 0 && ShownOwner(hwnd) != nullptr) {
    flags |= SDL_WINDOW_SKIP_TASKBAR;
  }
  // SDL refuses empty windows; the layer may create one before it knows its size.
  SDL_Window* window = SDL_CreateWindow("", x, y, std::max(width, 1), std::max(height, 1), flags);
  if (window == nullptr) return nullptr;
  auto* w = new HostWindow;
  w->window = window;
  w->hwnd = hwnd;
  w->plainPopup = IsPlainPopup(hwnd);
  w->x = x;
  w->y = y;
  w->width = std::max(width, 1);
  w->height = std::max(height, 1);
  ForgetRequests(w);  // no empty entries to match
  SDL_SetWindowData(window, kRecordKey, w);
  windows.push_back(w);
  return w;
}

void DestroyHostWindow(HostWindow* w) {
  if (w == nullptr) return;
  windows.erase(std::remove(windows.begin(), windows.end(), w), windows.end());
  SDL_SetWindowData(w->window, kRecordKey, nullptr);
  SDL_DestroyWindow(w->window);
  delete w;
}

void SetGeometry(HostWindow* w, int x, int y, int width, int height) {
  if (w == nullptr) return;
  width = std::max(width, 1);
  height = std::max(height, 1);
  bool sized = width != w->width || height != w->height;
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  NoteRequest(w);
  // A shown window keeps its old size and place until the pixels of the new size arrive.
  if (w->visible && w->presented && (sized || w->sizePending)) {
    w->sizePending = true;
    return;
  }
  ApplyGeometry(w);
}

void Show(HostWindow* w, bool visible) {
  if (w == nullptr || visible == w->visible) return;
  w->visible = visible;
  if (!visible) {
    SDL_HideWindow(w->window);
    return;
  }
  ApplyGeometry(w);
  TieToOwner(w);
  // The keyboard focus moves only when the layer raises a window.
  if (!ShowWithoutFocus(w->window)) SDL_ShowWindow(w->window);
  // Shown minimized (Startup Minimized): the window manager iconifies it once it manages it.
  if (w->minimized) SDL_MinimizeWindow(w->window);
  // An unmapped window lost its pixels; put them back before the host shows an empty frame.
  if (w->presented && !Repaint(w)) DeliverEvent(HostEvent{EventKind::Expose, w->hwnd});
}

void Raise(HostWindow* w) {
  // An iconified window stays in the taskbar: raising it would have the window manager map it.
  if (w == nullptr || !w->visible || w->minimized) return;
  SDL_RaiseWindow(w->window);
  // Without a window manager nobody else moves the keyboard focus.
  if (!w->plainPopup) SDL_SetWindowInputFocus(w->window);
}

void Minimize(HostWindow* w) {
  if (w == nullptr || w->minimized) return;
  w->minimized = true;
  SDL_MinimizeWindow(w->window);
}

void Restore(HostWindow* w) {
  if (w == nullptr || !w->minimized) return;
  w->minimized = false;
  SDL_RestoreWindow(w->window);
}

void SetTitle(HostWindow* w, const char* title) {
  if (w == nullptr) return;
  SDL_SetWindowTitle(w->window, kernel::AnsiToUtf8(title != nullptr ? title : "").c_str());
}

}  // namespace w16::host::sdl

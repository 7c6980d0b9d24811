// The table of window records: handles (16-bit, unique within the run), the desktop, the
// z-order of top-level windows, and the one-time set-up of USER on the host's screen.
#include <string>
#include <unordered_map>

#include "gdi/surface.h"
#include "host/host.h"
#include "user/session_link.h"
#include "user/room_hooks.h"
#include "user/user_internal.h"

namespace w16::user {
namespace {

// Process-wide: the test driver reads windows from its own thread while the program waits.
struct Registry {
  std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
  std::vector<HWND> topLevels;
  uintptr_t nextHandle = 0x0100;
  Window desktop;
  bool started = false;
  // The windows still alive when the program ends take their pixels with them.
  ~Registry() {
    for (auto& [handle, w] : windows)
      if (w->surface) gdi::DestroySurface(w->surface);
  }
};

Registry& R() {
  static Registry registry;
  return registry;
}

}  // namespace

HWND NewHandle() {
  Registry& r = R();
  // Handles travel in the low word of lParam (WM_COMMAND, WM_PARENTNOTIFY), so they stay
  // 16-bit, from this program's range of the session. When the range is used up, the lowest
  // handle that is no longer alive is taken.
  uintptr_t first, last;
  foreign::HandleRange(&first, &last);
  if (r.nextHandle < first || r.nextHandle > last) r.nextHandle = first;
  for (uintptr_t tries = 0; tries <= (last - first) / 2; ++tries) {
    uintptr_t h = r.nextHandle;
    r.nextHandle = r.nextHandle >= last ? first : r.nextHandle + 2;
    if (r.windows.find(h) == r.windows.end()) return HandleFromValue<HWND>(h);
  }
  return nullptr;
}

Window* Find(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  auto it = R().windows.find(HandleValue(hwnd));
  return it == R().windows.end() ? nullptr : it->second.get();
}

HWND DesktopHandle() { return HandleFromValue<HWND>(0x0010); }

Window* Desktop() {
  Window& d = R().desktop;
  if (d.hwnd == nullptr) {
    d.hwnd = DesktopHandle();
    d.style = WS_VISIBLE | WS_CLIPCHILDREN;
    int w = 0, h = 0;
    host::Backend().screenSize(&w, &h);
    d.rect = {0, 0, w, h};
    d.client = d.rect;
  }
  return &d;
}

Window* AddWindow(std::unique_ptr<Window> w) {
  Window* raw = w.get();
  R().windows[HandleValue(w->hwnd)] = std::move(w);
  return raw;
}

void RemoveWindow(HWND hwnd) { R().windows.erase(HandleValue(hwnd)); }

std::vector<HWND>& TopLevels() { return R().topLevels; }

bool IsTopLevel(const Window* w) { return w->parent == nullptr; }

Window* TopLevelOf(Window* w) {
  while (w && w->parent) w = Find(w->parent);
  return w;
}

std::vector<HWND>& SiblingsOf(Window* w) {
  if (w->parent == nullptr) return R().topLevels;
  return Find(w->parent)->children;
}

void EnsureStarted() {
  Registry& r = R();
  if (r.started) return;
  r.started = true;
  host::HostBackend& b = host::Backend();
  int w = 0, h = 0;
  b.screenSize(&w, &h);
  gdi::SetScreenCaps(w, h, b.dpi(), b.monochrome());
  // So that FillRect and FrameRect take COLOR_x + 1 for a brush, as class backgrounds do.
  gdi::SetSysColorSource(GetSysColor);
  gdi::SetDeviceNamer([](HWND hwnd) -> std::string {
    Window* top = TopLevelOf(Find(hwnd));
    return top ? top->title : std::string();
  });
  host::SetEventSink(TakeHostEvent);
  host::SetUserQueries(&HostQueries());
  RunStartHooks();
}

namespace {
std::vector<void (*)()>& StartHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}
}  // namespace

void AddStartHook(void (*hook)()) { StartHooks().push_back(hook); }

void RunStartHooks() {
  for (auto hook : StartHooks()) hook();
}

}  // namespace w16::user

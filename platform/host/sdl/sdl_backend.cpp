// The SDL2 backend's table and its machine-wide parts: start-up, the screen, the clock, waking the
// wait from another thread, cursors and mouse capture. Windows and events live beside it.
#include <w16/user.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/screen_settings.h"
#include "host/sdl/sdl_host.h"

namespace w16::host {

namespace sdl {
uint32_t wakeEventType = 0;
bool screenMono = false;
bool Monochrome() { return screenMono; }

namespace {

std::atomic<bool> initialized = false;  // wake() may come from another thread
int screenDpi = 96;

constexpr int kCursorIds[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641,
                              32642, 32643, 32644, 32645, 32646, 32648};
constexpr SDL_SystemCursor kCursorShapes[] = {
    SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_WAIT,
    SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_ARROW,   SDL_SYSTEM_CURSOR_SIZEALL,
    SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW,
    SDL_SYSTEM_CURSOR_SIZEWE,   SDL_SYSTEM_CURSOR_SIZENS,   SDL_SYSTEM_CURSOR_SIZEALL,
    SDL_SYSTEM_CURSOR_NO};
constexpr int kCursorCount = sizeof(kCursorIds) / sizeof(kCursorIds[0]);
SDL_Cursor* cursors[kCursorCount] = {};

bool Announced(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != 0;
}

// Wayland gives a program no say where its windows stand: pop-up menus, the zoom window and
// dialogs placed by the program cannot be had there with SDL2. Where XWayland is there too, the
// programs use it, and say so (once) to whoever asked for Wayland; programs they start inherit
// the choice without a word.
void PreferXWayland() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked == nullptr || std::string(asked) != "wayland" || !Announced("DISPLAY")) return;
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::fprintf(stderr,
               "w16: SDL_VIDEODRIVER=wayland: using XWayland instead, where windows, menus and dialogs "
               "stand where the program places them\n");
}

bool Init() {
  if (initialized) return true;
  if (!LoadSdl()) return false;
  // The layer handles Ctrl+C and closing itself; SDL must not turn them into SDL_QUIT.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A click on an inactive window is a click, as in Windows.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  PreferXWayland();
  // A desktop only, and only the ones that are announced: X11 (also XWayland) first, else
  // Wayland; never a console or an off-screen driver unless SDL_VIDEODRIVER asks for one. A driver
  // tried without its display would print its own complaint beside the layer's one line.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
    std::string drivers;
    if (Announced("DISPLAY")) drivers = "x11";
    if (Announced("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  if (SDL_GetNumVideoDisplays() < 1) {
    SDL_Quit();
    return false;
  }
  // On X, window surfaces in plain shared memory: a GPU-backed surface would make SDL recreate
  // the host window at its first present, back at the place where it was created. Wayland has
  // no such surface: there SDL's own choice is the only one that shows anything.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::string(driver) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  sdl::wakeEventType = SDL_RegisterEvents(1);
  ScreenSettings settings = ReadScreenSettings(false);  // the display has its own size
  // W16_DPI, else the desktop's resolution at the nearest of Windows' steps.
  int desktop = settings.dpiSet ? 0 : DesktopDpi();
  screenDpi = desktop > 0 ? WindowsDpiStep(desktop) : settings.dpi;
  sdl::screenMono = settings.monochrome;
  SDL_StartTextInput();
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // the window manager's grabs (sdl_x11.cpp)
  initialized = true;
  return true;
}

void Shutdown() {
  if (!initialized) return;
  CloseBeep();
  for (SDL_Cursor*& cursor : cursors) {
    if (cursor != nullptr) SDL_FreeCursor(cursor);
    cursor = nullptr;
  }
  SDL_Quit();
  initialized = false;
}

void ScreenSize(int* width, int* height) {
  SDL_Rect bounds{0, 0, 1024, 768};
  if (initialized) SDL_GetDisplayBounds(0, &bounds);
  *width = bounds.w;
  *height = bounds.h;
}

int Dpi() { return screenDpi; }

void Wake() {
  if (!initialized) return;
  SDL_Event event{};
  event.type = sdl::wakeEventType;
  SDL_PushEvent(&event);
}

void SetCursor(int cursorId) {
  if (!initialized) return;
  for (int i = 0; i < kCursorCount; ++i) {
    if (kCursorIds[i] != cursorId) continue;
    if (cursors[i] == nullptr) cursors[i] = SDL_CreateSystemCursor(kCursorShapes[i]);
    if (cursors[i] != nullptr) SDL_SetCursor(cursors[i]);
    return;
  }
}

uint32_t Now() { return SDL_GetTicks(); }

void BeepIfOpen() {
  if (initialized) Beep();
}

HostBackend sdlBackend = {
    .name = "sdl",
    .init = Init,
    .shutdown = Shutdown,
    .screenSize = ScreenSize,
    .dpi = Dpi,
    .monochrome = Monochrome,
    .createWindow = CreateHostWindow,
    .destroyWindow = DestroyHostWindow,
    .setGeometry = SetGeometry,
    .show = Show,
    .raise = Raise,
    .minimize = Minimize,
    .setTitle = SetTitle,
    .present = Present,
    .wait = Wait,
    .wake = Wake,
    .setCursor = SetCursor,
    .beep = BeepIfOpen,
    .captureMouse = CaptureMouse,
    .now = Now,
    .workArea = WorkArea,
    .managed = Managed,
    .setMaximized = SetMaximized,
    .restore = Restore,
    .setSizeLimits = SetSizeLimits,
    .setIcon = SetIcon,
};

}  // namespace
}  // namespace sdl

HostBackend* SdlBackend() { return &sdl::sdlBackend; }

}  // namespace w16::host

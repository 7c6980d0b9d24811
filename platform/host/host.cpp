// The choice of the host backend: W16_BACKEND names one; otherwise sdl when a display is present
// and it opens, else headless. Chosen once, on first use, and set up (init) then.
#include "host/host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace w16::host {

namespace {

HostBackend* current = nullptr;
EventSink sink = nullptr;
bool headlessFallback = true;

// The answers of an empty desktop, until USER hands over its own.
const UserQueries kNoUser{
    [](const std::string&) -> HWND { return nullptr; },
    [](const std::string&, int) -> HWND { return nullptr; },
    [](const std::string&) -> HWND { return nullptr; },
    [](HWND, int x, int y) { return POINT{x, y}; },
    [](HWND, int, POINT*) { return false; },
    []() -> HWND { return nullptr; },
    []() -> UINT { return 500; },
    [](int) -> COLORREF { return 0; },
    [](HWND) -> DWORD { return 0; },
    [](HWND) -> HWND { return nullptr; },
};
const UserQueries* user = &kNoUser;

bool DisplayPresent() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
}

// A backend the user named that cannot run is not replaced silently: the program would run
// invisibly. One line says why, and the program ends.
[[noreturn]] void Refuse(const char* why) {
  std::fprintf(stderr, "w16: %s\n", why);
  std::exit(1);
}

HostBackend* Choose() {
  const char* asked = std::getenv("W16_BACKEND");
  if (asked != nullptr && *asked != 0) {
    if (std::strcmp(asked, "headless") == 0) return HeadlessBackend();
    if (std::strcmp(asked, "sdl") != 0) {
      Refuse("W16_BACKEND must be \"sdl\" or \"headless\"");
    }
    HostBackend* sdl = SdlBackend();
    if (sdl == nullptr) Refuse("W16_BACKEND=sdl, but this build has no SDL2 backend");
    if (!DisplayPresent()) Refuse("W16_BACKEND=sdl, but no display is set (DISPLAY or WAYLAND_DISPLAY)");
    if (!sdl->init()) Refuse("W16_BACKEND=sdl, but the display could not be opened");
    return sdl;
  }
  if (DisplayPresent()) {
    HostBackend* sdl = SdlBackend();
    if (sdl != nullptr && sdl->init()) return sdl;
    // Windows nobody sees would look like a program that does not start.
    const char* why = sdl == nullptr ? "this build has no SDL2 backend" : "the display could not be opened";
    if (!headlessFallback) {
      const char* display = std::getenv("DISPLAY");
      std::fprintf(stderr, "w16: %s (DISPLAY=%s)\n", why, display ? display : "");
      std::exit(1);
    }
    std::fprintf(stderr, "w16: %s; running without windows (headless)\n", why);
  }
  return HeadlessBackend();
}

}  // namespace

void AllowHeadlessFallback(bool allowed) { headlessFallback = allowed; }
void SetEventSink(EventSink s) { sink = s; }
void SetUserQueries(const UserQueries* queries) { user = queries ? queries : &kNoUser; }
const UserQueries& User() { return *user; }

void DeliverEvent(const HostEvent& event) {
  if (sink) sink(event);
}

HostBackend& Backend() {
  if (current == nullptr) {
    HostBackend* chosen = Choose();
    // sdl was set up while choosing; headless cannot fail.
    if (chosen == HeadlessBackend()) chosen->init();
    current = chosen;
  }
  return *current;
}

void UseBackend(HostBackend* backend) {
  if (backend == current) return;
  if (current != nullptr) current->shutdown();
  current = backend;
  if (current != nullptr) current->init();
}

#ifndef W16_HAVE_SDL
HostBackend* SdlBackend() { return nullptr; }
#endif

}  // namespace w16::host

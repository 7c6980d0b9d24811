// What SDL does not do for us on X11, done with Xlib loaded at run time (as SDL itself loads it):
// showing a window without taking the keyboard focus, and the bell.
//
// With no window manager SDL gives every window it shows the focus, and SDL drops its mouse
// grab whenever the focus moves, even while a button is held. The calendar shows its zoom
// window under the pointer during a right-button press; with SDL's showing, the release outside
// the window would never arrive.
// Xlib's macros (Expose, None ...) collide with the layer's names: its headers come last.
#include "host/sdl/sdl_host.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace w16::host::sdl {

namespace {

struct Xlib {
  bool tried = false;
  void* library = nullptr;
  Display* (*openDisplay)(const char*) = nullptr;
  int (*closeDisplay)(Display*) = nullptr;
  int (*mapRaised)(Display*, Window) = nullptr;
  int (*sync)(Display*, Bool) = nullptr;
  int (*flush)(Display*) = nullptr;
  int (*bell)(Display*, int) = nullptr;
  Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
  int (*getProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                     unsigned long*, unsigned char**) = nullptr;
  int (*free)(void*) = nullptr;
  Display* bellDisplay = nullptr;
} x;

template <class F> void Load(F*& function, const char* name) {
  function = reinterpret_cast<F*>(dlsym(x.library, name));
}

bool LoadXlib() {
  if (x.tried) return x.library != nullptr;
  x.tried = true;
  x.library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (x.library == nullptr) return false;
  Load(x.openDisplay, "XOpenDisplay");
  Load(x.closeDisplay, "XCloseDisplay");
  Load(x.mapRaised, "XMapRaised");
  Load(x.sync, "XSync");
  Load(x.flush, "XFlush");
  Load(x.bell, "XBell");
  Load(x.internAtom, "XInternAtom");
  Load(x.getProperty, "XGetWindowProperty");
  Load(x.free, "XFree");
  if (x.openDisplay && x.closeDisplay && x.mapRaised && x.sync && x.flush && x.bell && x.internAtom &&
      x.getProperty && x.free)
    return true;
  dlclose(x.library);
  x.library = nullptr;
  return false;
}

// A window manager announces itself with _NET_SUPPORTING_WM_CHECK on the root window.
bool HasWindowManager(Display* display, Window root) {
  Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int status = x.getProperty(display, root, check, 0, 1, False, AnyPropertyType, &type, &format,
                             &count, &after, &data);
  if (data != nullptr) x.free(data);
  return status == Success && type != None && count > 0;
}

}  // namespace

bool ShowWithoutFocus(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !LoadXlib())
    return false;
  Display* display = info.info.x11.display;
  static int managed = -1;  // asked once: a window manager does not come and go under us
  if (managed < 0) managed = HasWindowManager(display, DefaultRootWindow(display)) ? 1 : 0;
  if (managed == 1) return false;
  x.mapRaised(display, info.info.x11.window);
  x.sync(display, False);
  // SDL learns of the mapping from its MapNotify; until then it would not hide the window again.
  Uint32 deadline = SDL_GetTicks() + 500;
  while ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) == 0 && !SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) {
    SDL_PumpEvents();
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) == 0) SDL_Delay(1);
  }
  return true;
}

bool RingBell() {
  if (!LoadXlib()) return false;
  if (x.bellDisplay == nullptr) x.bellDisplay = x.openDisplay(nullptr);
  if (x.bellDisplay == nullptr) return false;
  x.bell(x.bellDisplay, 0);
  x.flush(x.bellDisplay);
  return true;
}

void CloseXlib() {
  if (x.bellDisplay != nullptr) x.closeDisplay(x.bellDisplay);
  if (x.library != nullptr) dlclose(x.library);
  x = Xlib{};
}

}  // namespace w16::host::sdl

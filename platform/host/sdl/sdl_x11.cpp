// What SDL does not do for us on X11, done with Xlib loaded at run time (as SDL itself loads it):
// showing a window without taking the keyboard focus, the bell, whether a window manager runs, and
// the desktop's resolution (Xft.dpi).
//
// With no window manager SDL gives every window it shows the focus, and SDL drops its mouse
// grab whenever the focus moves, even while a button is held. The calendar shows its zoom
// window under the pointer during a right-button press; with SDL's showing, the release outside
// the window would never arrive.
// Xlib's macros (Expose, None ...) collide with the layer's names: its headers come last.
#include "host/sdl/sdl_host.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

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
  char* (*resourceManagerString)(Display*) = nullptr;
  Bool (*translateCoordinates)(Display*, Window, Window, int, int, int*, int*, Window*) = nullptr;
  Bool (*queryPointer)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned*) = nullptr;
  Display* own = nullptr;  // a connection of our own, beside SDL's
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
  Load(x.resourceManagerString, "XResourceManagerString");
  Load(x.translateCoordinates, "XTranslateCoordinates");
  Load(x.queryPointer, "XQueryPointer");
  if (x.openDisplay && x.closeDisplay && x.mapRaised && x.sync && x.flush && x.bell && x.internAtom &&
      x.getProperty && x.free && x.resourceManagerString && x.translateCoordinates &&
      x.queryPointer)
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

Display* OwnDisplay() {
  if (!LoadXlib()) return nullptr;
  if (x.own == nullptr) x.own = x.openDisplay(nullptr);
  return x.own;
}

}  // namespace

bool WindowManagerRuns() {
  static int managed = -1;  // asked once: a window manager does not come and go under us
  if (managed < 0) {
    Display* display = OwnDisplay();
    managed = display != nullptr && HasWindowManager(display, DefaultRootWindow(display)) ? 1 : 0;
  }
  return managed == 1;
}

int DesktopDpi() {
  Display* display = OwnDisplay();
  if (display == nullptr) return 0;
  // The desktop's setting, as the X resources carry it for every program ("Xft.dpi:\t144").
  if (const char* resources = x.resourceManagerString(display)) {
    for (const char* line = resources; line != nullptr && *line != 0;) {
      double dpi = 0;
      if (std::sscanf(line, "Xft.dpi : %lf", &dpi) == 1 && dpi > 0) return static_cast<int>(dpi + 0.5);
      line = std::strchr(line, '\n');
      if (line != nullptr) ++line;
    }
  }
  // Else the screen's size in millimetres, as the X server reports it.
  int screen = DefaultScreen(display);
  int millimetres = DisplayWidthMM(display, screen);
  if (millimetres <= 0) return 0;
  return static_cast<int>(DisplayWidth(display, screen) * 25.4 / millimetres + 0.5);
}

bool ScreenPosition(SDL_Window* window, int* left, int* top) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = OwnDisplay();
  if (display == nullptr) return false;
  Window child = 0;
  return x.translateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, left, top,
                                &child) != 0;
}

bool PointerPosition(int* left, int* top, unsigned* buttons) {
  Display* display = OwnDisplay();
  if (display == nullptr) return false;
  Window root = 0, child = 0;
  int windowX = 0, windowY = 0;
  unsigned mask = 0;
  if (!x.queryPointer(display, DefaultRootWindow(display), &root, &child, left, top, &windowX, &windowY, &mask))
    return false;
  // X numbers the middle button 2 and the right one 3; the layer the other way round.
  if (buttons) {
    *buttons = (mask & Button1Mask ? 1u << 1 : 0) | (mask & Button3Mask ? 1u << 2 : 0) |
               (mask & Button2Mask ? 1u << 3 : 0);
  }
  return true;
}

bool ShowWithoutFocus(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !LoadXlib())
    return false;
  Display* display = info.info.x11.display;
  if (WindowManagerRuns()) return false;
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

bool TakenByWindowManager(const SDL_SysWMmsg* message) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& e = message->msg.x11.event;
  // Our own capture grabs the pointer on the window that has it: no crossing out of ours.
  if (e.type == LeaveNotify) return e.xcrossing.mode == NotifyGrab;
  if (e.type == FocusOut) return e.xfocus.mode == NotifyGrab;
  return false;
}

bool RingBell() {
  Display* display = OwnDisplay();
  if (display == nullptr) return false;
  x.bell(display, 0);
  x.flush(display);
  return true;
}

void CloseXlib() {
  if (x.own != nullptr) x.closeDisplay(x.own);
  if (x.library != nullptr) dlclose(x.library);
  x = Xlib{};
}

}  // namespace w16::host::sdl

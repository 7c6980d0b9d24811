// Internal to the SDL2 backend: the host window record and the pieces the backend's files share
// (window lookup, event translation, key conversion, the beep).
#pragma once

#include <cstdint>

#include "host/host.h"
#include "host/sdl/sdl_api.h"

namespace w16::host {

// One borderless SDL window standing for one top-level window of the layer. The layer's geometry
// is kept here so that moves we asked for are not reported back to USER as host moves.
struct HostWindow {
  SDL_Window* window = nullptr;
  HWND hwnd = nullptr;
  int x = 0, y = 0, width = 0, height = 0;  // what the layer asked for
  bool sizePending = false;  // a new size waits for pixels of that size, so sizing does not flicker
  bool visible = false;
  bool minimized = false;  // iconified, by us or by the host
  bool maximized = false;  // the window manager was told so, or told us
  bool presented = false;  // pixels of the current size have been drawn
  bool plainPopup = false;  // placed exactly, never focused by the host (the zoom window)
  unsigned moves = 0;  // counts the moves we made, so that a press knows whether a drag moved it
  // The last geometries we asked for: the host reports them back later, and those reports must
  // not read as the host moving the window (during a drag they lag behind).
  static constexpr int kRequests = 16;
  SDL_Rect requests[kRequests] = {};
  int nextRequest = 0;
};

namespace sdl {

// The host surfaces of the layer's top-level windows (sdl_window.cpp).
HostWindow* CreateHostWindow(HWND hwnd, int x, int y, int width, int height);
void DestroyHostWindow(HostWindow* w);
void SetGeometry(HostWindow* w, int x, int y, int width, int height);
void Show(HostWindow* w, bool visible);
void Raise(HostWindow* w);
void Minimize(HostWindow* w);
void Restore(HostWindow* w);
void SetTitle(HostWindow* w, const char* title);
void Present(HostWindow* w, const uint32_t* pixels, int width, int height, int stride,
             const HostRect* changed, int count);
// The one wait and the mouse capture (sdl_events.cpp).
void Wait(int timeoutMs);
void CaptureMouse(bool on);

// The desktop around the windows (sdl_desktop.cpp).
void WorkArea(HostRect* area);
bool Managed();
void SetMaximized(HostWindow* w, bool maximized);
void SetSizeLimits(HostWindow* w, int minWidth, int minHeight, int maxWidth, int maxHeight);
void SetIcon(HostWindow* w, const uint32_t* pixels, int width, int height);

// Calls fn for each host window; one that an earlier call destroyed is passed over.
void ForEachWindow(void (*fn)(HostWindow* w));
// The record of an SDL window id, or nullptr when it is not one of ours (or already destroyed).
HostWindow* FindWindow(uint32_t windowId);

// Applies the layer's geometry to the SDL window; ApplyPendingGeometry does it for every window
// whose new size is still waiting for its pixels.
void ApplyGeometry(HostWindow* w);
// Where the host window stands on the screen now.
void HostPosition(const HostWindow* w, int* x, int* y);
void ApplyPendingGeometry();
// Whether a reported position (or size: x, y are width, height) is one we asked for recently.
bool WasRequested(const HostWindow* w, int x, int y, bool position);
void NoteRequest(HostWindow* w);
// Leaves the current geometry as the only one asked for: the host's own change was taken.
void ForgetRequests(HostWindow* w);
// Shows the last presented pixels again (the host lost them); false when SDL has lost them too
// and the layer must present them again.
bool Repaint(HostWindow* w);

// Turns one SDL event into host events for USER; events that do not concern USER are dropped.
void TranslateEvent(const SDL_Event& event);
// Delivers what TranslateEvent held back for the end of a batch (a deactivation that no
// activation of another of our windows followed).
void FinishBatch();

// A VK_ code for an SDL key, or 0 when the layer has none for it.
int VirtualKey(SDL_Keycode key, bool numLock);

// The wake-up event pushed by wake(); registered at init.
extern uint32_t wakeEventType;
// W16_MONO: a two-colour screen, on which every pixel shows as the nearer of black and white.
bool Monochrome();

// X11 without a window manager (sdl_x11.cpp): maps the window as SDL_ShowWindow would, but
// leaves the keyboard focus where it is. False when SDL_ShowWindow is right here.
bool ShowWithoutFocus(SDL_Window* window);
bool RingBell();  // the X bell; false without X
// Whether an X event tells that another client (the window manager) grabbed the pointer or the
// keyboard away from our window: its Alt+drag, its Alt+Space menu.
bool TakenByWindowManager(const SDL_SysWMmsg* message);
// Where the window's top-left pixel is on the screen, asked of the X server. SDL's own idea
// (SDL_GetWindowPosition, its move events) can be wrong under a window manager that reparents:
// it adds the frame's place to a position that already holds it. False without X.
bool ScreenPosition(SDL_Window* window, int* x, int* y);
// Where the pointer is now, and which buttons are down (bit 1 << b for the layer's button b, when
// buttons is given), asked of the X server: SDL's global position stays behind while a button is
// held, and SDL can miss a release. False without X.
bool PointerPosition(int* x, int* y, unsigned* buttons = nullptr);
// Whether a window manager runs on the X display (asked once); false without X.
bool WindowManagerRuns();
// The desktop's resolution in dots per inch: Xft.dpi, else the screen's size; 0 without X.
int DesktopDpi();
void CloseXlib();

void Beep();
void PumpBeep();  // pauses the sound device once its tone has played
void CloseBeep();

}  // namespace sdl
}  // namespace w16::host

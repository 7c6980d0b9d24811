// The one interface between the layer and the machine: host surfaces for top-level windows,
// presenting pixels, the screen, the one wait for input, cursors and the beep.
// Each backend (headless/, sdl/) fills a HostBackend; USER talks to the machine only through it.
#pragma once
#include <cstdint>
#include <string>

#include <w16/types.h>

namespace w16::host {

struct HostWindow;  // a backend's surface for one top-level window

struct HostRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Input and window events that a backend delivers to USER, in screen coordinates.
enum class EventKind {
  MouseMove,
  ButtonDown,  // button: 1 left, 2 right, 3 middle
  ButtonUp,
  Wheel,  // w: the turn in notches x 120, positive away from the user; x, y: the pointer
  KeyDown,  // vk: a VK_ code
  KeyUp,
  Char,  // ch: a Windows-1252 character
  Activate,  // the host gave this window the focus
  Deactivate,
  CloseRequest,  // the host asked the window to close: SC_CLOSE
  Minimized,  // the host iconified it
  Restored,  // the host restored it from minimized or maximized: SW_RESTORE
  Maximized,  // the host maximized it (x, y, w, h: where it shows it now)
  Moved,  // the host moved it (x, y: new top-left)
  Resized,  // the host sized it (x, y, w, h)
  Expose,  // the host lost the pixels: present again
  InputTaken,  // the host took the keyboard or mouse for itself (a window manager's Alt+drag)
};

struct HostEvent {
  EventKind kind;
  HWND hwnd;  // the top-level window concerned, or 0 when the backend does not know
  int x = 0, y = 0;  // screen position of the pointer, or the new position
  int w = 0, h = 0;
  int button = 0;
  int vk = 0;
  int ch = 0;
  bool shift = false, control = false, alt = false;
  uint32_t timeMs = 0;
};

// Where backends deliver events: to the sink that USER registers at start-up (SetEventSink).
// Events before that are dropped: nothing could have asked for them.
using EventSink = void (*)(const HostEvent& event);
void SetEventSink(EventSink sink);
void DeliverEvent(const HostEvent& event);

// What the host asks of USER, which hands it over at start-up (SetUserQueries): how the
// scripted user (W16_SCRIPT and the test driver) finds what it acts on, and a few facts of
// windows and settings. Before that, every answer is that of an empty desktop.
struct UserQueries {
  HWND (*topLevelByCaption)(const std::string& caption);  // exact text; a shown one first
  HWND (*topLevelHolding)(const std::string& caption, int controlId);  // ... with that control
  HWND (*topLevelByClass)(const std::string& className);  // no case, as Windows compares
  POINT (*clientPointOnScreen)(HWND hwnd, int x, int y);
  bool (*controlCentre)(HWND dialog, int id, POINT* screen);  // false: no such control
  HWND (*activeWindow)();
  UINT (*doubleClickTime)();
  COLORREF (*sysColor)(int index);
  DWORD (*style)(HWND hwnd);
  HWND (*owner)(HWND hwnd);
};
void SetUserQueries(const UserQueries* queries);
const UserQueries& User();

struct HostBackend {
  const char* name;
  // Sets the backend up; false when it cannot run here (no display). Writes no message itself.
  bool (*init)();
  void (*shutdown)();
  // The screen in pixels and its resolution in dots per inch; whether it has two colours only.
  void (*screenSize)(int* width, int* height);
  int (*dpi)();
  bool (*monochrome)();
  // A surface for a new top-level window at a screen rectangle, hidden.
  HostWindow* (*createWindow)(HWND hwnd, int x, int y, int width, int height);
  void (*destroyWindow)(HostWindow* w);
  void (*setGeometry)(HostWindow* w, int x, int y, int width, int height);
  void (*show)(HostWindow* w, bool visible);
  void (*raise)(HostWindow* w);  // to the top of the z-order
  void (*minimize)(HostWindow* w);  // the host iconifies it (headless: nothing to do)
  void (*setTitle)(HostWindow* w, const char* title);  // Windows-1252
  // The window's pixels, 32-bit 0x00RRGGBB in rows of stride bytes, of which only the changed
  // rectangles (count of them, window coordinates) differ from what was presented before; a
  // new size comes whole.
  void (*present)(HostWindow* w, const uint32_t* pixels, int width, int height, int stride,
                  const HostRect* changed, int count);
  // The one wait: block until input may be there or timeoutMs passes (-1: no limit), delivering
  // host events through DeliverEvent. The headless backend hands control to the test driver here.
  void (*wait)(int timeoutMs);
  // Wake a wait from another thread (posted messages from the session).
  void (*wake)();
  void (*setCursor)(int cursorId);  // an IDC_ value (32512 arrow, 32514 hourglass, ...)
  void (*beep)();
  void (*captureMouse)(bool on);  // keep pointer events flowing outside the windows
  uint32_t (*now)();  // milliseconds, for message times and double-click rules

  // The desktop around the windows.
  // The part of the screen that a maximized window fills: the screen less the desktop's panels.
  void (*workArea)(HostRect* area);
  // Whether a window manager runs: it iconifies windows itself (into its taskbar) and may size
  // them. Else the layer shows a minimized window as its icon at the bottom of the screen.
  bool (*managed)();
  // Tells the host that the window is maximized (or restored), so the desktop shows it so.
  void (*setMaximized)(HostWindow* w, bool maximized);
  // Undoes minimize: the window manager shows the window again (raise leaves an iconified one).
  void (*restore)(HostWindow* w);
  // The sizes within which the host may size the window; equal sizes: it keeps its size.
  void (*setSizeLimits)(HostWindow* w, int minWidth, int minHeight, int maxWidth, int maxHeight);
  // The window's icon for the desktop (its taskbar entry): 0xAARRGGBB pixels, rows of width.
  void (*setIcon)(HostWindow* w, const uint32_t* pixels, int width, int height);
};

// The chosen backend: W16_BACKEND, else sdl when a display is present, else headless.
HostBackend& Backend();
// For tests: install a backend explicitly (headless for the scripted-user driver).
void UseBackend(HostBackend* backend);
// Whether a display that does not open leaves the choice to the headless screen (the default)
// or ends the program with one line: a program with nothing to show there sets false.
void AllowHeadlessFallback(bool allowed);

HostBackend* HeadlessBackend();
HostBackend* SdlBackend();  // nullptr when built without SDL2

}  // namespace w16::host

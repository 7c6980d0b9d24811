// The one wait of the SDL backend and the translation of SDL's events into the layer's host events:
// mouse in screen coordinates, keys as virtual keys, typed text as Windows-1252 characters, and the
// host's focus, close, iconify, move and size requests.
#include "host/sdl/sdl_host.h"
#include "kernel/ansi_text.h"

namespace w16::host::sdl {

namespace {

// A focus loss waits for the end of the batch: when another window of ours gains the focus in the
// same batch, the layer sees one activation, not a deactivation of the application between.
uint32_t pendingDeactivate = 0;  // SDL window id; the window may be gone by the end

HostEvent EventFor(EventKind kind, HostWindow* w, uint32_t timestamp) {
  HostEvent event{kind, w != nullptr ? w->hwnd : nullptr};
  SDL_Keymod mods = SDL_GetModState();
  event.shift = (mods & KMOD_SHIFT) != 0;
  event.control = (mods & KMOD_CTRL) != 0;
  event.alt = (mods & KMOD_ALT) != 0;
  event.timeMs = timestamp;
  return event;
}

// Where a mouse event happened, in screen coordinates. A press is placed by its own point in the
// window: the pointer may have gone on since (xdotool moves at once), and borders are 4 pixels
// wide. A release is placed the same way, unless the layer has moved the window since the press
// (a caption drag): then its point is relative to where the window was, and the pointer's
// position now is nearer. Motion always takes the pointer's position now: SDL's points lag behind
// a window the layer is moving, and SDL clamps or makes them up when no button is held.
struct Press {
  uint32_t windowId = 0;
  unsigned moves = 0;
} press;

// Where the pointer was last reported to the layer, for the moves that SDL does not report.
SDL_Point lastPointer{-1, -1};
bool captured = false;
// The layer's buttons that it was told are down and not yet up: bit 1 << button.
unsigned held = 0;

// Where the pointer is and which of the layer's buttons are down (bit 1 << button): asked of the
// X server, else SDL's global state.
struct Pointer {
  int x = 0, y = 0;
  unsigned down = 0;
};
Pointer PointerState() {
  Pointer p;
  if (PointerPosition(&p.x, &p.y, &p.down)) return p;
  uint32_t state = SDL_GetGlobalMouseState(&p.x, &p.y);
  p.down = (state & SDL_BUTTON_LMASK ? 1u << 1 : 0) | (state & SDL_BUTTON_RMASK ? 1u << 2 : 0) |
           (state & SDL_BUTTON_MMASK ? 1u << 3 : 0);
  return p;
}

void PointerNow(HostEvent* event) {
  Pointer p = PointerState();
  event->x = p.x;
  event->y = p.y;
}

// SDL reports no motion whose point in the window stays the same, and while the layer moves a
// window with the pointer (a caption drag) every step is such a motion. While the mouse is
// captured, the wait looks at the pointer itself.
constexpr int kCapturedPollMs = 10;

void DeliverPointerMove(const Pointer& p) {
  if (p.x == lastPointer.x && p.y == lastPointer.y) return;
  HostEvent event = EventFor(EventKind::MouseMove, nullptr, SDL_GetTicks());
  event.x = p.x;
  event.y = p.y;
  lastPointer = {p.x, p.y};
  DeliverEvent(event);
}

// SDL can miss a release: when the pointer's grab ends while a button is held outside the
// window (a border dragged outward, the window a step behind the pointer), the release goes to
// another window. The layer would wait for it for ever in its sizing loop. So while the layer
// holds a button, the server is asked before each key and press and after each batch, and a
// release it shows is delivered at the pointer; SDL's own release, if it comes late, is dropped.
void DeliverMissedReleases(const Pointer& p) {
  for (int button = 1; button <= 3; ++button) {
    unsigned bit = 1u << button;
    if (!(held & bit) || (p.down & bit)) continue;
    held &= ~bit;
    HostEvent event = EventFor(EventKind::ButtonUp, nullptr, SDL_GetTicks());
    event.button = button;
    event.x = p.x;
    event.y = p.y;
    lastPointer = {p.x, p.y};
    DeliverEvent(event);
  }
}

void DeliverMissedReleases() {
  if (held != 0) DeliverMissedReleases(PointerState());
}

void PointInWindow(HostWindow* w, int localX, int localY, HostEvent* event) {
  if (w == nullptr) return PointerNow(event);
  int x = 0, y = 0;
  HostPosition(w, &x, &y);
  event->x = x + localX;
  event->y = y + localY;
}

int LayerButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

// What the server shows of the window now becomes the layer's: the window manager decided it
// (a maximize, a tiling, a clamp of our request). Requests of ours from before are forgotten, so
// that a later return to one of those geometries (a restore) is taken too.
void DeliverHostGeometry(HostWindow* w, EventKind kind, uint32_t timestamp) {
  int x = 0, y = 0, width = 0, height = 0;
  HostPosition(w, &x, &y);
  SDL_GetWindowSize(w->window, &width, &height);
  bool same = x == w->x && y == w->y && width == w->width && height == w->height;
  // A move that came with a new size (_NET_MOVERESIZE_WINDOW) is taken whole.
  if (kind == EventKind::Moved && (width != w->width || height != w->height)) kind = EventKind::Resized;
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  ForgetRequests(w);
  HostEvent event = EventFor(kind, w, timestamp);
  event.x = x;
  event.y = y;
  // A maximize that the server does not show yet: the layer fills its own work area, and the
  // configure that follows, if it differs, is taken as a resize.
  event.w = kind == EventKind::Maximized && same ? 0 : width;
  event.h = kind == EventKind::Maximized && same ? 0 : height;
  DeliverEvent(event);
}

void TranslateWindowEvent(const SDL_WindowEvent& e) {
  HostWindow* w = FindWindow(e.windowID);
  if (w == nullptr) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (w->plainPopup) break;  // the host never focuses such a pop-up itself; the layer decides
      pendingDeactivate = 0;
      DeliverEvent(EventFor(EventKind::Activate, w, e.timestamp));
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (!w->plainPopup) pendingDeactivate = e.windowID;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      DeliverEvent(EventFor(EventKind::CloseRequest, w, e.timestamp));
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (w->minimized) break;  // we asked for it
      w->minimized = true;
      DeliverEvent(EventFor(EventKind::Minimized, w, e.timestamp));
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (w->maximized) break;  // we asked for it
      w->maximized = true;
      DeliverHostGeometry(w, EventKind::Maximized, e.timestamp);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      // SDL says restored when either state ends; the layer restores from the one it is in.
      if (w->minimized) {
        w->minimized = false;
        DeliverEvent(EventFor(EventKind::Restored, w, e.timestamp));
      } else if (w->maximized) {
        w->maximized = false;
        DeliverEvent(EventFor(EventKind::Restored, w, e.timestamp));
      }
      break;
    case SDL_WINDOWEVENT_MOVED: {
      int x = e.data1, y = e.data2;
      HostPosition(w, &x, &y);
      if (w->sizePending || WasRequested(w, x, y, true)) break;
      DeliverHostGeometry(w, EventKind::Moved, e.timestamp);
      break;
    }
    case SDL_WINDOWEVENT_RESIZED:
      if (w->sizePending || WasRequested(w, e.data1, e.data2, false)) break;
      w->presented = false;
      DeliverHostGeometry(w, EventKind::Resized, e.timestamp);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      if (!Repaint(w)) DeliverEvent(EventFor(EventKind::Expose, w, e.timestamp));
      break;
    default:
      break;
  }
}

// A window manager places a maximized window where its panels leave room, and may do it while
// a size of ours is still pending (whose reports are not taken then): the server's place of a
// maximized window is looked at once the batch is done, and taken if it is not ours.
void FollowMaximizedWindows() {
  ForEachWindow([](HostWindow* w) {
    if (!w->maximized || w->minimized || w->sizePending || !w->visible) return;
    int x = 0, y = 0;
    HostPosition(w, &x, &y);
    if ((x != w->x || y != w->y) && !WasRequested(w, x, y, true))
      DeliverHostGeometry(w, EventKind::Moved, SDL_GetTicks());
  });
}

}  // namespace

void TranslateEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      HostWindow* w = FindWindow(e.motion.windowID);
      HostEvent event = EventFor(EventKind::MouseMove, w, e.motion.timestamp);
      PointerNow(&event);
      lastPointer = {event.x, event.y};
      DeliverEvent(event);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = LayerButton(e.button.button);
      if (button == 0) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down) DeliverMissedReleases();
      if (!down && !(held & (1u << button))) break;  // delivered already, or never pressed here
      held = down ? held | 1u << button : held & ~(1u << button);
      HostWindow* w = FindWindow(e.button.windowID);
      HostEvent event = EventFor(down ? EventKind::ButtonDown : EventKind::ButtonUp, w, e.button.timestamp);
      event.button = button;
      if (down) {
        press = Press{e.button.windowID, w != nullptr ? w->moves : 0};
        PointInWindow(w, e.button.x, e.button.y, &event);
      } else if (w != nullptr && press.windowId == e.button.windowID && press.moves == w->moves) {
        PointInWindow(w, e.button.x, e.button.y, &event);
      } else {
        PointerNow(&event);
      }
      lastPointer = {event.x, event.y};
      DeliverEvent(event);
      break;
    }
    case SDL_MOUSEWHEEL: {
      HostWindow* w = FindWindow(e.wheel.windowID);
      HostEvent event = EventFor(EventKind::Wheel, w, e.wheel.timestamp);
      int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (notches == 0) break;
      event.w = notches * 120;
      PointInWindow(w, e.wheel.mouseX, e.wheel.mouseY, &event);
      DeliverEvent(event);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int vk = VirtualKey(e.key.keysym.sym, (e.key.keysym.mod & KMOD_NUM) != 0);
      if (vk == 0) break;
      DeliverMissedReleases();
      HostWindow* w = FindWindow(e.key.windowID);
      HostEvent event = EventFor(e.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp, w, e.key.timestamp);
      event.vk = vk;
      // The modifiers as they were at this key, not at the end of the batch.
      event.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      event.control = (e.key.keysym.mod & KMOD_CTRL) != 0;
      event.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      DeliverEvent(event);
      break;
    }
    case SDL_TEXTINPUT: {
      HostWindow* w = FindWindow(e.text.windowID);
      for (char c : kernel::Utf8ToAnsiLossy(e.text.text, false)) {
        HostEvent event = EventFor(EventKind::Char, w, e.text.timestamp);
        event.ch = static_cast<unsigned char>(c);
        DeliverEvent(event);
      }
      break;
    }
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(e.window);
      break;
    case SDL_SYSWMEVENT:
      if (TakenByWindowManager(e.syswm.msg)) DeliverEvent(HostEvent{EventKind::InputTaken, nullptr});
      break;
    default:
      break;  // the wake-up event and what the layer has no use for
  }
}

void FinishBatch() {
  HostWindow* w = pendingDeactivate != 0 ? FindWindow(pendingDeactivate) : nullptr;
  pendingDeactivate = 0;
  if (w != nullptr) DeliverEvent(EventFor(EventKind::Deactivate, w, SDL_GetTicks()));
  FollowMaximizedWindows();
}

void CaptureMouse(bool on) {
  // Fails when no window of ours has the focus; while a button is held SDL captures anyway.
  SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
  captured = on;
}

void Wait(int timeoutMs) {
  ApplyPendingGeometry();
  PumpBeep();
  if (captured && (timeoutMs < 0 || timeoutMs > kCapturedPollMs)) timeoutMs = kCapturedPollMs;
  SDL_Event event;
  bool got = timeoutMs < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, timeoutMs) != 0;
  if (got) {
    TranslateEvent(event);
    while (SDL_PollEvent(&event)) TranslateEvent(event);
  }
  if (captured || held != 0) {  // one question to the server serves both
    Pointer p = PointerState();
    if (captured) DeliverPointerMove(p);
    DeliverMissedReleases(p);
  }
  FinishBatch();
}

}  // namespace w16::host::sdl

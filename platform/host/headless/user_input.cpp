// The scripted user's hands: the clock, the pointer, the held buttons and modifiers, and the host
// events of each action (move, press, release, click, keys, typing), delivered to USER one at a
// time exactly as the SDL backend delivers a person's input.
#include <w16/user.h>

#include <atomic>
#include <chrono>

#include "host/headless/headless.h"

namespace w16::host::headless {

namespace {

// The clock starts well above zero, so no event looks as old as a never-seen one.
constexpr uint32_t kClockStart = 10000;
constexpr uint32_t kEventSpacingMs = 10;  // between the events of one action

// While the clock runs, Now adds the real time since clockStart to this offset; while it is
// frozen, the offset alone is the time.
std::atomic<uint32_t> clockOffset{kClockStart};
std::atomic<bool> clockFrozen{false};
const auto clockStart = std::chrono::steady_clock::now();

// The position of the last delivered mouse event. It changes at delivery, not when events are
// built, so an action's events must be delivered before the next action's are built, or
// AddMoveIfNeeded compares with an old place.
POINT pointer = {0, 0};
int heldButtons = 0;  // bit (1 << button)
HWND pressedWindow = nullptr;  // while a button is held, the window the press went to
bool shiftDown = false, controlDown = false, altDown = false;

HostEvent MouseEvent(EventKind kind, POINT screen, int button) {
  HostEvent event{kind, nullptr};
  event.x = screen.x;
  event.y = screen.y;
  event.button = button;
  return event;
}

HostEvent KeyEvent(EventKind kind, int vk) {
  HostEvent event{kind, nullptr};
  event.vk = vk;
  return event;
}

HostEvent CharEvent(char c) {
  HostEvent event{EventKind::Char, nullptr};
  // Through unsigned char, so that a byte such as 0xE9 arrives as 233 and not as a negative number
  // where char is signed.
  event.ch = static_cast<unsigned char>(c);
  return event;
}

void AddMoveIfNeeded(Events* events, POINT screen) {
  if (screen.x != pointer.x || screen.y != pointer.y) {
    events->push_back(MouseEvent(EventKind::MouseMove, screen, 0));
  }
}

void TrackModifier(const HostEvent& event) {
  bool down = event.kind == EventKind::KeyDown;
  if (event.vk == VK_SHIFT) shiftDown = down;
  if (event.vk == VK_CONTROL) controlDown = down;
  if (event.vk == VK_MENU) altDown = down;
}

// Picks the window as the mouse event is delivered, so windows moved or opened by earlier events
// count. From the first press to the last release it stays the pressed window: a drag that starts
// in one window and ends over another sends its moves and its release to the first.
void TrackMouse(HostEvent* event) {
  pointer = {event->x, event->y};
  if (event->kind == EventKind::ButtonDown) {
    // A second button pressed during a drag does not choose a new window.
    if (heldButtons == 0) pressedWindow = WindowAt(event->x, event->y);
    heldButtons |= 1 << event->button;
    event->hwnd = pressedWindow;
    return;
  }
  if (heldButtons != 0) {
    event->hwnd = pressedWindow;
  } else {
    event->hwnd = WindowAt(event->x, event->y);
  }
  if (event->kind == EventKind::ButtonUp) {
    // Only after the window is chosen above, or the last release would go to the window under the
    // pointer and not to the pressed one.
    heldButtons &= ~(1 << event->button);
    if (heldButtons == 0) pressedWindow = nullptr;
  }
}

}  // namespace

uint32_t Now() {
  uint32_t offset = clockOffset.load();
  if (clockFrozen.load()) return offset;
  auto elapsed = std::chrono::steady_clock::now() - clockStart;
  return offset + static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void AdvanceClock(uint32_t ms) { clockOffset += ms; }

void FreezeClock(bool frozen) {
  if (frozen == clockFrozen.load()) return;
  clockOffset = Now();  // the clock goes on from where it stands
  clockFrozen = frozen;
}

// Completes a built event with its time, window and modifiers just before USER gets it. A window
// already set on a key or close event is kept.
void Deliver(HostEvent event) {
  AdvanceClock(kEventSpacingMs);
  event.timeMs = Now();
  switch (event.kind) {
    case EventKind::MouseMove:
    case EventKind::ButtonDown:
    case EventKind::ButtonUp:
    case EventKind::Wheel:
      TrackMouse(&event);
      break;
    case EventKind::KeyDown:
    case EventKind::KeyUp:
      TrackModifier(event);
      [[fallthrough]];
    case EventKind::Char:
      // Looked up for each event, so when one key opens a dialog that becomes active, the keys
      // after it go to the dialog.
      if (event.hwnd == nullptr) event.hwnd = User().activeWindow();
      break;
    default:
      break;
  }
  // Read after TrackModifier, so the press of Shift itself already carries shift, and its release
  // no longer does.
  event.shift = shiftDown;
  event.control = controlDown;
  event.alt = altDown;
  DeliverEvent(event);
}


// Moves the clock past the double-click time, so that two click actions in a row do not merge into
// a double click.
void BeginAction() { AdvanceClock(User().doubleClickTime() + 100); }

Events MoveEvents(POINT screen) { return {MouseEvent(EventKind::MouseMove, screen, 0)}; }

Events PressEvents(POINT screen, int button) {
  Events events;
  AddMoveIfNeeded(&events, screen);
  events.push_back(MouseEvent(EventKind::ButtonDown, screen, button));
  return events;
}

Events ReleaseEvents(POINT screen, int button) {
  Events events;
  AddMoveIfNeeded(&events, screen);
  events.push_back(MouseEvent(EventKind::ButtonUp, screen, button));
  return events;
}

// Two clicks away from the pointer give move, down, up, down, up. Deliver adds 10 ms for each, so
// a frozen clock puts the second press 20 ms after the first.
Events ClickEvents(POINT screen, int button, int clicks) {
  Events events;
  AddMoveIfNeeded(&events, screen);
  for (int i = 0; i < clicks; ++i) {
    events.push_back(MouseEvent(EventKind::ButtonDown, screen, button));
    events.push_back(MouseEvent(EventKind::ButtonUp, screen, button));
  }
  return events;
}

Events WheelEvents(POINT screen, int notches) {
  Events events;
  AddMoveIfNeeded(&events, screen);
  // One event a notch, each with the customary wheel step of 120: -3 gives three events of -120.
  for (int i = notches < 0 ? -notches : notches; i > 0; --i) {
    HostEvent event = MouseEvent(EventKind::Wheel, screen, 0);
    event.w = notches > 0 ? 120 : -120;
    events.push_back(event);
  }
  return events;
}

// Modifiers go down before the key and come up after it in reverse order, so none stays held for
// the next chord.
Events KeyEvents(const KeyChord& chord) {
  Events events;
  if (chord.control) events.push_back(KeyEvent(EventKind::KeyDown, VK_CONTROL));
  if (chord.alt) events.push_back(KeyEvent(EventKind::KeyDown, VK_MENU));
  if (chord.shift) events.push_back(KeyEvent(EventKind::KeyDown, VK_SHIFT));
  events.push_back(KeyEvent(EventKind::KeyDown, chord.vk));
  // Text input stops while Ctrl or Alt is held, as on the host: those keys are commands.
  char c = CharacterOfKey(chord.vk, chord.shift);
  if (c != 0 && !chord.control && !chord.alt) events.push_back(CharEvent(c));
  events.push_back(KeyEvent(EventKind::KeyUp, chord.vk));
  if (chord.shift) events.push_back(KeyEvent(EventKind::KeyUp, VK_SHIFT));
  if (chord.alt) events.push_back(KeyEvent(EventKind::KeyUp, VK_MENU));
  if (chord.control) events.push_back(KeyEvent(EventKind::KeyUp, VK_CONTROL));
  return events;
}

Events TypeEvents(const std::string& text) {
  Events events;
  for (char c : text) {
    int vk = 0;
    bool shift = false;
    Events key;
    if (c == '\n' || c == '\r') {
      key = KeyEvents({VK_RETURN});
    } else if (c == '\t') {
      key = KeyEvents({VK_TAB});
    } else if (c == '\b') {
      key = KeyEvents({VK_BACK});
    } else if (KeyOfCharacter(c, &vk, &shift)) {
      KeyChord chord;
      chord.vk = vk;
      chord.shift = shift;
      key = KeyEvents(chord);
    } else {
      // A character without a US key, such as an accented letter, comes as a Char event alone,
      // with no key press around it.
      key = {CharEvent(c)};
    }
    events.insert(events.end(), key.begin(), key.end());
  }
  return events;
}

HostEvent CloseEvent(HWND hwnd) { return HostEvent{EventKind::CloseRequest, hwnd}; }

}  // namespace w16::host::headless

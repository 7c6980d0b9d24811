// Internal to the headless backend: the off-screen screen and its windows, the clock and the
// pointer, and the user actions that the scripted-user driver and the W16_SCRIPT player share.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/host.h"

namespace w16::host::headless {

// ---- The screen (headless_screen.cpp) --------------------------------------------------------
// Reads W16_SCREEN, W16_DPI and W16_MONO; a bad value is reported on stderr and the default kept.
void SetUpScreen();
void ScreenSize(int* width, int* height);
int ScreenDpi();
bool ScreenMonochrome();

HostWindow* CreateHostWindow(HWND hwnd, int x, int y, int width, int height);
void DestroyHostWindow(HostWindow* w);
void SetHostGeometry(HostWindow* w, int x, int y, int width, int height);
void ShowHostWindow(HostWindow* w, bool visible);
void RaiseHostWindow(HostWindow* w);
void PresentHostWindow(HostWindow* w, const uint32_t* pixels, int width, int height, int stride,
                       const HostRect* changed, int count);
void ForgetWindows();  // a fresh screen

// The topmost shown window whose rectangle holds the screen point, or 0 for the desktop.
HWND WindowAt(int x, int y);
// The screen as the user would see it: the desktop, then the shown windows bottom to top.
std::vector<uint32_t> ComposeScreen(int* width, int* height);
bool WriteScreenPng(const char* path);
// One window's last presented pixels; false when it has none or is not a window of the screen.
bool WriteWindowPng(HWND hwnd, const char* path);

// ---- The clock and the pointer (user_input.cpp) ----------------------------------------------
// Milliseconds. While a driver is attached only the driver moves the clock, so that runs are
// repeatable; otherwise real time passes as well.
uint32_t Now();
void AdvanceClock(uint32_t ms);
void FreezeClock(bool frozen);

// Delivers one host event to USER as the SDL backend would: stamps the time, fills in the
// window under the pointer for mouse events (the pressed window while a button is held) and
// keeps the pointer, the buttons and the modifiers up to date.
void Deliver(HostEvent event);

// ---- User actions (user_input.cpp, key_names.cpp) --------------------------------------------
// Each action becomes a list of host events; each event is delivered at its own wait, so the
// program handles one before the next arrives, as with a person at the keyboard.
using Events = std::vector<HostEvent>;
enum Button { kLeft = 1, kRight = 2, kMiddle = 3 };

// The pause a person leaves between two actions: longer than the double-click time, so that two
// separate clicks never pair up into a double-click.
void BeginAction();

Events MoveEvents(POINT screen);
Events PressEvents(POINT screen, int button);
Events ReleaseEvents(POINT screen, int button);
Events ClickEvents(POINT screen, int button, int clicks);  // clicks: 1, or 2 for a double-click
// The wheel turned by notches at a point: positive away from the user (up), one event a notch.
Events WheelEvents(POINT screen, int notches);

struct KeyChord {
  int vk = 0;
  bool shift = false, control = false, alt = false;
};
// "SHIFT+TAB", "ALT+F", "F3", "ENTER", "A", "7": false with a message when the name is unknown.
bool ParseKeyChord(const std::string& text, KeyChord* chord, std::string* error);
// Several chords separated by blanks: "ALT+F P M".
bool ParseKeyChords(const std::string& text, std::vector<KeyChord>* chords, std::string* error);
// The US keyboard: the key (and Shift) that types a character, false for a character it has no
// key for; and the character a key types, 0 for a key that types none.
bool KeyOfCharacter(char c, int* vk, bool* shift);
char CharacterOfKey(int vk, bool shift);
Events KeyEvents(const KeyChord& chord);
// Windows-1252 text typed on a US keyboard: keys where the keyboard has them, with their
// characters; other characters arrive as characters only, as text input does.
Events TypeEvents(const std::string& text);
// The host's request to close a window (what the system menu's Close does).
HostEvent CloseEvent(HWND hwnd);

// ---- Finding windows (window_lookup.cpp) -----------------------------------------------------
HWND FindTopLevelByCaption(const std::string& caption);  // exact text
// The same, among the windows that hold a control with this id (a dialog told from another of
// the same caption by what it shows).
HWND FindTopLevelByCaption(const std::string& caption, int controlId);
HWND FindTopLevelByClass(const std::string& className);  // no case, as Windows compares
// The screen point of a window's client point.
POINT ClientPointOnScreen(HWND hwnd, int x, int y);
// The screen point at the centre of a control of a dialog, or false when it has no such control.
bool ControlCentre(HWND dialog, int id, POINT* screen);

// ---- The hand-off to a test driver (handoff.cpp) ---------------------------------------------
// While attached, every wait hands control to the test thread and blocks until it is resumed:
// only one of the two runs at a time.
void AttachDriver();
bool DriverAttached();
// The program thread's side, called by the backend's wait.
void ProgramWaits(int timeoutMs);
// The program thread's last act: WinMain returned (or the program was stopped).
void ProgramEnded(int exitCode);

enum class RunState { Waiting, Ended, TimedOut };
// The test thread's side. Each returns when the program waits again or ends, or after limitMs.
RunState WaitForProgram(int limitMs);
RunState ResumeWith(const HostEvent& event, int limitMs);  // delivered at the wait
RunState ResumeIdle(int limitMs);  // the wait returns with nothing delivered
// Runs fn on the program thread inside its wait, and the program goes on waiting: a look at
// the program's state.
RunState RunOnProgram(std::function<void()> fn, int limitMs);
// Runs fn on the program thread inside its wait, then the wait returns, so the program handles
// what fn left it, until it waits again (or fn itself waits: a modal box hands control back there).
RunState CallOnProgram(std::function<void()> fn, int limitMs);
// Makes the program's wait throw w16test::W16Stopped, which unwinds the program and ends it.
RunState StopProgram(int limitMs);
bool ProgramHasEnded();
int ProgramExitCode();
int LastWaitTimeout();  // what the waiting program asked for (-1: no limit)

// ---- W16_SCRIPT and W16_SNAPSHOT (script.cpp, script_player.cpp) -----------------------------
struct ScriptAction {
  enum Kind { Wait, Click, DoubleClick, Down, Up, Move, Wheel, Key, Type, Control, Snapshot, Close } kind;
  int line = 0;
  std::string caption;  // Windows-1252
  int x = 0, y = 0;  // client point, or the control id
  bool byControl = false;  // control, or wait with an id: the window holds control x
  int button = kLeft;
  int notches = 0;  // wheel: positive up
  std::vector<KeyChord> keys;
  std::string text;  // typed text (Windows-1252) or the snapshot's host path
};
// UTF-8 text (a script line) in Windows-1252; bytes that are not UTF-8 are taken as they are.
std::string ToWindows1252(const std::string& text);
// Parses a script; false with "line N: why" in error.
bool ParseScript(const std::string& source, std::vector<ScriptAction>* actions, std::string* error);

// Reads W16_SCRIPT and W16_SNAPSHOT; a script that cannot be read ends the run (exit code 3).
void SetUpScript();
// Plays the script's next step at a wait; false when the script has nothing more to do.
bool PlayScript(int timeoutMs);
// With W16_SNAPSHOT set: writes the screen and ends the program with exit code 0.
void TakeExitSnapshot();
// W16_SNAPSHOT_AFTER=MS: the snapshot is taken MS after the script (or the start), through the
// program's waits and its PeekMessage loop alike, for a program that never comes to rest. False
// when it is not set; else it takes the snapshot when due (and ends the run) or shortens the
// wait to the time left.
bool DelayedSnapshot(int* timeoutMs);

}  // namespace w16::host::headless

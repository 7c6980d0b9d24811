// What the rooms above USER register with it before the program starts (platform/entry): the
// classes of the standard controls, and work for USER's one-time start-up such as the printer
// drivers' set-up. USER never names those rooms; it calls what was registered.
#pragma once
#include <w16/user.h>

namespace w16::user {

// Registers the standard control classes; called once, the first time a class is looked up.
void SetControlClassRegistrar(void (*registrar)());
// The scroll bar control's numbers, which the scroll bar functions reach for SB_CTL.
struct ScrollBarControl {
  void (*setRange)(HWND bar, int min, int max, bool redraw);
  void (*getRange)(HWND bar, int* min, int* max);
  int (*setPos)(HWND bar, int pos, bool redraw);  // the previous position
  int (*getPos)(HWND bar);
};
void SetScrollBarControl(const ScrollBarControl* control);
// Runs at the end of USER's start-up (EnsureStarted), in the order registered.
void AddStartHook(void (*hook)());

// Called by USER itself.
void RegisterSystemClasses();  // the dialog and menu classes, and the registered controls
void RunStartHooks();

}  // namespace w16::user

// What the scripted user acts on, found through the queries USER handed to the host.
#include "host/headless/headless.h"

namespace w16::host::headless {

HWND FindTopLevelByCaption(const std::string& caption) { return User().topLevelByCaption(caption); }
HWND FindTopLevelByCaption(const std::string& caption, int controlId) {
  return User().topLevelHolding(caption, controlId);
}
HWND FindTopLevelByClass(const std::string& className) { return User().topLevelByClass(className); }
POINT ClientPointOnScreen(HWND hwnd, int x, int y) { return User().clientPointOnScreen(hwnd, x, y); }
bool ControlCentre(HWND dialog, int id, POINT* screen) { return User().controlCentre(dialog, id, screen); }

}  // namespace w16::host::headless

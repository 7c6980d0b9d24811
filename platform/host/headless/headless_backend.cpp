// The headless backend's table: an off-screen screen, and a wait that hands control to the test
// driver, plays W16_SCRIPT, takes the W16_SNAPSHOT or, with nothing to drive the program, waits.
#include <condition_variable>
#include <mutex>

#include "host/headless/headless.h"

namespace w16::host {

namespace {

using namespace headless;

bool initialized = false;

// A program that nothing drives waits here until its timeout or a wake from another thread.
std::mutex idleMutex;
std::condition_variable idleWake;
bool woken = false;

bool Init() {
  if (initialized) return true;
  initialized = true;
  SetUpScreen();
  SetUpScript();
  return true;
}

void Shutdown() {
  ForgetWindows();
  initialized = false;
}

void IdleWait(int timeoutMs) {
  std::unique_lock<std::mutex> lock(idleMutex);
  if (timeoutMs < 0) {
    idleWake.wait(lock, [] { return woken; });
  } else {
    idleWake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return woken; });
  }
  woken = false;
}

void Wait(int timeoutMs) {
  if (DriverAttached()) {
    ProgramWaits(timeoutMs);
    return;
  }
  if (PlayScript(timeoutMs)) return;
  if (DelayedSnapshot(&timeoutMs)) {
    IdleWait(timeoutMs);
    return;
  }
  // A program that only looks for messages (PeekMessage, as a print job's abort procedure does)
  // has not come to rest: the exit snapshot waits for a wait that blocks.
  if (timeoutMs != 0) TakeExitSnapshot();
  IdleWait(timeoutMs);
}

void Wake() {
  std::lock_guard<std::mutex> lock(idleMutex);
  woken = true;
  idleWake.notify_all();
}

int Dpi() { return ScreenDpi(); }
bool Monochrome() { return ScreenMonochrome(); }
void Minimize(HostWindow*) {}  // the layer draws the icon itself
void SetTitle(HostWindow*, const char*) {}  // nothing shows a title off screen
void SetCursor(int) {}
void Beep() {}  // USER counts the beeps; the screen has no speaker
void CaptureMouse(bool) {}  // every pointer event reaches the layer anyway
// No desktop around the screen: no panels, no window manager, no taskbar.
void WorkArea(HostRect* area) {
  *area = HostRect{};
  ScreenSize(&area->width, &area->height);
}
bool Managed() { return false; }
void SetMaximized(HostWindow*, bool) {}
void Restore(HostWindow*) {}
void SetSizeLimits(HostWindow*, int, int, int, int) {}
void SetIcon(HostWindow*, const uint32_t*, int, int) {}

HostBackend backend = {
    .name = "headless",
    .init = Init,
    .shutdown = Shutdown,
    .screenSize = ScreenSize,
    .dpi = Dpi,
    .monochrome = Monochrome,
    .createWindow = CreateHostWindow,
    .destroyWindow = DestroyHostWindow,
    .setGeometry = SetHostGeometry,
    .show = ShowHostWindow,
    .raise = RaiseHostWindow,
    .minimize = Minimize,
    .setTitle = SetTitle,
    .present = PresentHostWindow,
    .wait = Wait,
    .wake = Wake,
    .setCursor = SetCursor,
    .beep = Beep,
    .captureMouse = CaptureMouse,
    .now = Now,
    .workArea = WorkArea,
    .managed = Managed,
    .setMaximized = SetMaximized,
    .restore = Restore,
    .setSizeLimits = SetSizeLimits,
    .setIcon = SetIcon,
};

}  // namespace

HostBackend* HeadlessBackend() { return &backend; }

}  // namespace w16::host

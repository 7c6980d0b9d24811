// W16_SCRIPT and W16_SNAPSHOT: the headless backend plays a script's actions at the program's
// waits, one host event per wait, and at the first wait after the script (or at the very first,
// without one) writes the screen to W16_SNAPSHOT and ends the program with exit(0), so that
// stdio, the drawing log and every other file are flushed as at a normal end. A failing action or
// a program that stops waiting for input ends the run with exit code 3 and one line on stderr.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/headless/headless.h"

namespace w16::host::headless {

namespace {

constexpr int kLimitMs = 10000;  // for a window to appear, and for the program to wait again

std::vector<ScriptAction> actions;
size_t nextAction = 0;
Events pendingEvents;  // of the action being played, delivered one per wait
size_t nextEvent = 0;
bool playing = false;
std::string snapshotPath;
int snapshotAfterMs = -1;  // W16_SNAPSHOT_AFTER, -1 when not set
int64_t snapshotAt = -1;  // the real ms of the delayed snapshot, once the script is done
std::string startDirectory;  // relative paths in the script and W16_SNAPSHOT start here
int64_t waitingSince = -1;  // real ms at which a "wait" action began

// The watchdog: the real time at which the program was last given input (-1 while it waits),
// and the script line that gave it.
std::atomic<int64_t> busySince{-1};
std::atomic<int> busyLine{0};
std::atomic<bool> watching{false};

int64_t RealMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

[[noreturn]] void Fail(int line, const std::string& why) {
  std::fprintf(stderr, "w16: script line %d: %s\n", line, why.c_str());
  std::exit(3);
}

std::string HostPath(const std::string& path) {
  if (path.empty() || path[0] == '/' || startDirectory.empty()) return path;
  return startDirectory + "/" + path;
}

// A program that does not come back to wait for input cannot be driven on: the run ends rather
// than hangs. It runs on its own thread, so it ends the process without running its cleanup.
void Watch() {
  while (watching.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int64_t since = busySince.load();
    if (watching.load() && since >= 0 && RealMs() - since > kLimitMs) {
      std::fprintf(stderr, "w16: script line %d: the program did not wait for input again within %d s\n",
                   busyLine.load(), kLimitMs / 1000);
      std::fflush(stderr);
      std::_Exit(3);
    }
  }
}

void HandOver(int line) {
  busyLine = line;
  busySince = RealMs();
}

HWND Lookup(const ScriptAction& action) {
  return action.byControl ? FindTopLevelByCaption(action.caption, action.x) : FindTopLevelByCaption(action.caption);
}

// The window of the action, among those of its caption the one that holds its control if it
// names one.
HWND WindowOf(const ScriptAction& action) {
  HWND hwnd = Lookup(action);
  if (hwnd == nullptr && action.byControl && FindTopLevelByCaption(action.caption) != nullptr)
    Fail(action.line, "no control " + std::to_string(action.x) + " in \"" + action.caption + "\"");
  if (hwnd == nullptr) Fail(action.line, "no window \"" + action.caption + "\"");
  return hwnd;
}

// The host events of one action; none for an action that is done at once.
Events EventsOf(const ScriptAction& action) {
  switch (action.kind) {
    case ScriptAction::Click:
    case ScriptAction::DoubleClick:
      return ClickEvents(ClientPointOnScreen(WindowOf(action), action.x, action.y), action.button,
                         action.kind == ScriptAction::DoubleClick ? 2 : 1);
    case ScriptAction::Down:
      return PressEvents(ClientPointOnScreen(WindowOf(action), action.x, action.y), action.button);
    case ScriptAction::Up:
      return ReleaseEvents(ClientPointOnScreen(WindowOf(action), action.x, action.y), action.button);
    case ScriptAction::Move:
      return MoveEvents(ClientPointOnScreen(WindowOf(action), action.x, action.y));
    case ScriptAction::Wheel:
      return WheelEvents(ClientPointOnScreen(WindowOf(action), action.x, action.y), action.notches);
    case ScriptAction::Control: {
      POINT centre;
      ControlCentre(WindowOf(action), action.x, &centre);
      return ClickEvents(centre, kLeft, 1);
    }
    case ScriptAction::Key: {
      Events events;
      for (const KeyChord& chord : action.keys) {
        Events key = KeyEvents(chord);
        events.insert(events.end(), key.begin(), key.end());
      }
      return events;
    }
    case ScriptAction::Type:
      return TypeEvents(action.text);
    case ScriptAction::Close:
      return {CloseEvent(WindowOf(action))};
    case ScriptAction::Snapshot:
      if (!WriteScreenPng(HostPath(action.text).c_str())) Fail(action.line, "cannot write " + action.text);
      return {};
    case ScriptAction::Wait:
      break;
  }
  return {};
}

void DeliverNext() {
  HandOver(actions[nextAction - 1].line);
  Deliver(pendingEvents[nextEvent++]);
}

}  // namespace

void SetUpScript() {
  char cwd[4096];
  startDirectory = getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";
  const char* snapshot = std::getenv("W16_SNAPSHOT");
  snapshotPath = snapshot != nullptr && *snapshot != 0 ? HostPath(snapshot) : "";
  const char* after = std::getenv("W16_SNAPSHOT_AFTER");
  if (after != nullptr && *after >= '0' && *after <= '9') snapshotAfterMs = std::atoi(after);
  const char* script = std::getenv("W16_SCRIPT");
  if (script == nullptr || *script == 0) return;
  std::ifstream in(script, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "w16: cannot read the script %s\n", script);
    std::exit(3);
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!ParseScript(text.str(), &actions, &error)) {
    std::fprintf(stderr, "w16: script %s: %s\n", script, error.c_str());
    std::exit(3);
  }
  playing = true;
  nextAction = 0;
  HandOver(0);  // the program must reach its first wait in time too
  watching = true;
  std::thread(Watch).detach();
}

bool PlayScript(int timeoutMs) {
  if (!playing) return false;
  busySince = -1;
  if (nextEvent < pendingEvents.size()) {
    DeliverNext();
    return true;
  }
  while (nextAction < actions.size()) {
    const ScriptAction& action = actions[nextAction];
    if (action.kind == ScriptAction::Wait) {
      if (Lookup(action) != nullptr) {
        waitingSince = -1;
        ++nextAction;
        continue;
      }
      if (waitingSince < 0) waitingSince = RealMs();
      if (RealMs() - waitingSince > kLimitMs) {
        std::string what = "no window \"" + action.caption + "\"";
        if (action.byControl) what += " with control " + std::to_string(action.x);
        Fail(action.line, what + " within " + std::to_string(kLimitMs / 1000) + " s");
      }
      // Let the program run its timers meanwhile, without spinning.
      if (timeoutMs != 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      HandOver(action.line);
      return true;
    }
    if (action.kind != ScriptAction::Snapshot) BeginAction();
    pendingEvents = EventsOf(action);
    nextEvent = 0;
    ++nextAction;
    if (!pendingEvents.empty()) {
      DeliverNext();
      return true;
    }
  }
  playing = false;
  // The program still owes the snapshot of its next wait, if one is asked for.
  watching = !snapshotPath.empty();
  if (watching) HandOver(actions.empty() ? 0 : actions.back().line);
  return false;
}

void TakeExitSnapshot() {
  if (snapshotPath.empty()) return;
  watching = false;
  if (!WriteScreenPng(snapshotPath.c_str())) {
    std::fprintf(stderr, "w16: cannot write the snapshot %s\n", snapshotPath.c_str());
    std::exit(3);
  }
  std::exit(0);
}

bool DelayedSnapshot(int* timeoutMs) {
  if (snapshotAfterMs < 0 || snapshotPath.empty()) return false;
  int64_t now = RealMs();
  if (snapshotAt < 0) snapshotAt = now + snapshotAfterMs;
  if (now >= snapshotAt) TakeExitSnapshot();
  int left = static_cast<int>(snapshotAt - now);
  if (*timeoutMs < 0 || *timeoutMs > left) *timeoutMs = left;
  return true;
}

}  // namespace w16::host::headless

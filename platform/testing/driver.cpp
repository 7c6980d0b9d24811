// The scripted-user driver: the program's thread and its fresh environment, and each action of
// the test turned into host events that the headless backend delivers at the program's waits.
#include "testing/driver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "gdi/surface.h"
#include "host/headless/headless.h"

namespace w16test {

namespace hl = w16::host::headless;

namespace {

constexpr int kIdleStepMs = 10;  // program time of one round of IdleUntil
constexpr int kCatchUpMs = 10000;  // the longest wait for a program that missed its limit

// Written by the program's thread and read by the test's through Stopped, hence atomic. It is
// never reset, which suits one program per process.
std::atomic<bool> stoppedByException{false};

bool TimedOut(hl::RunState state) { return state == hl::RunState::TimedOut; }

void SetVariable(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

// The layer's settings of the caller's environment would leak into the test; only the
// driver's own and the test's remain.
void ClearLayerSettings() {
  for (const char* name : {"W16_BACKEND", "W16_SCRIPT", "W16_SNAPSHOT", "W16_DRAWLOG", "W16_SCREEN",
                           "W16_DPI", "W16_MONO", "W16_DATE", "W16_ROOT", "W16_SESSION"}) {
    unsetenv(name);
  }
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    std::string name = std::string("W16_DRIVE_") + drive;
    unsetenv(name.c_str());
  }
}

// The body of the program's thread. commandLine is a copy of its own, so winMain gets a writable
// buffer that lasts as long as it runs. W16Stopped is caught here because an exception that leaves
// a thread's function ends the whole process. ProgramEnded is reached either way, with code still
// 0 after a stop.
void RunProgram(WinMainFunction winMain, const W16Program* program, std::string commandLine,
                int show) {
  int code = 0;
  try {
    W16SetProgram(program);
    code = winMain(W16GetInstance(), nullptr, commandLine.data(), show);
  } catch (const W16Stopped&) {
    stoppedByException = true;
  }
  hl::ProgramEnded(code);
}

}  // namespace

Driver::Driver() = default;

// The thread is joined first, because destroying a joinable std::thread terminates the process,
// and because the program's root and session folders lie in temp_. Only then is temp_ removed; a
// work directory named in the options is not deleted for its own sake.
Driver::~Driver() {
  if (thread_) {
    if (!hl::ProgramHasEnded() &&
        hl::StopProgram(options_.timeLimitMs) == hl::RunState::TimedOut) {
      // A thread that never waits cannot be stopped; leaving it running would hang the test.
      std::fprintf(stderr, "w16test: the program never waited for input again; ending the test process\n");
      // _Exit flushes no streams and runs no destructors, so the test's output so far would be
      // lost without this.
      std::fflush(nullptr);
      std::_Exit(1);
    }
    thread_->join();
  }
  if (!temp_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(temp_, ignored);
  }
}

// Everything the program finds at its start is set before its thread exists: folders, environment,
// current directory, backend. Changing the environment while another thread reads it would be a
// race. Returns once the program waits for input or has ended; false, with a test failure added,
// when neither happens within the limit.
bool Driver::Start(WinMainFunction winMain, const W16Program* program, const DriverOptions& options) {
  // The layer's state is the process's: a second program would find the first one's classes
  // and windows. ctest runs each test case in a process of its own.
  static bool programStarted = false;
  if (programStarted) {
    ADD_FAILURE() << "Driver::Start: one program per process; run each test alone (as ctest does)";
    return false;
  }
  // Set before anything can fail, so a Start that failed halfway cannot be tried again in this
  // process.
  programStarted = true;
  started_ = true;
  options_ = options;
  std::string pattern = (std::filesystem::temp_directory_path() / "w16-test-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's in pattern itself, which is why temp_ is taken
  // from pattern afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "Driver::Start: cannot make a temporary folder";
    return false;
  }
  temp_ = pattern;
  root_ = temp_ + "/root";
  work_ = options.workDirectory.empty() ? temp_ + "/work" : options.workDirectory;
  std::string session = temp_ + "/session";
  std::filesystem::create_directories(root_);
  std::filesystem::create_directories(work_);
  mkdir(session.c_str(), 0700);

  ClearLayerSettings();
  SetVariable("W16_BACKEND", "headless");
  SetVariable("W16_ROOT", root_);
  SetVariable("W16_SESSION", session);
  SetVariable("W16_DATE", options.date);
  if (!options.screen.empty()) SetVariable("W16_SCREEN", options.screen);
  if (options.dpi != 0) SetVariable("W16_DPI", std::to_string(options.dpi));
  if (options.monochrome) SetVariable("W16_MONO", "1");
  // The test's own variables come last and so win: a W16_DPI given here replaces the one from
  // options.dpi.
  for (const auto& [name, value] : options.environment) SetVariable(name.c_str(), value);
  if (chdir(work_.c_str()) != 0) {
    ADD_FAILURE() << "Driver::Start: cannot enter " << work_;
    return false;
  }

  w16::host::UseBackend(w16::host::HeadlessBackend());
  hl::AttachDriver();
  w16::gdi::StartDrawLog(nullptr);
  thread_ = std::make_unique<std::thread>(RunProgram, winMain, program, options.commandLine, options.show);
  return Settled(TimedOut(hl::WaitForProgram(options_.timeLimitMs)), "Start");
}

// Turns a missed limit into a test failure that names the action, and marks the program stuck so
// that the next action waits for it first (see Ready). A program that has ended counts as settled.
bool Driver::Settled(bool timedOut, const char* what) {
  if (!timedOut) return true;
  stuck_ = true;
  ADD_FAILURE() << what << ": the program did not wait for input again within "
                << options_.timeLimitMs << " ms";
  return false;
}

// The precondition of every action: started, waiting for input and not ended. The end is tested
// after the catching up, since a stuck program may end meanwhile. thread_ is tested besides
// started_ because Start can fail between setting the two.
bool Driver::Ready(const char* what) {
  if (!started_ || !thread_) {
    ADD_FAILURE() << what << ": the program was not started";
    return false;
  }
  if (stuck_) {
    // A program that missed the limit once has already failed the test; catching up with it
    // may take longer than a short limit set to provoke that failure on a loaded machine.
    int limit = std::max(options_.timeLimitMs, kCatchUpMs);
    if (!Settled(TimedOut(hl::WaitForProgram(limit)), what)) return false;
    stuck_ = false;
  }
  if (hl::ProgramHasEnded()) {
    ADD_FAILURE() << what << ": the program has ended";
    return false;
  }
  return true;
}

// Runs fn on the program's thread while that waits, so the two never touch the layer's state at
// once. With no program running, fn runs on the caller's thread. When a stuck program does not
// catch up, fn is not run at all, and the caller's result keeps its initial value.
void Driver::Query(std::function<void()> fn) {
  if (!thread_ || hl::ProgramHasEnded()) {
    fn();
    return;
  }
  if (!Ready("a query")) return;
  Settled(TimedOut(hl::RunOnProgram(std::move(fn), options_.timeLimitMs)), "a query");
}

// Works in two phases. build runs on the program's thread, where it can look at windows, and only
// collects events; these are then delivered one by one, each after the program has dealt with the
// one before and waits again. A build that returns false fails the test with nothing delivered.
bool Driver::Act(const char* what, std::function<bool(Events*)> build) {
  if (!Ready(what)) return false;
  Events events;
  bool found = false;
  if (!Settled(TimedOut(hl::RunOnProgram([&] { found = build(&events); }, options_.timeLimitMs)),
               what)) {
    return false;
  }
  if (!found) {
    ADD_FAILURE() << what << ": nothing to act on (no such window or control)";
    return false;
  }
  for (const w16::host::HostEvent& event : events) {
    hl::RunState state = hl::ResumeWith(event, options_.timeLimitMs);
    if (!Settled(TimedOut(state), what)) return false;
    // An event may end the program, as a close can; the remaining ones are dropped and the action
    // still succeeds.
    if (state == hl::RunState::Ended) break;
  }
  return true;
}

// The client point becomes a screen point only when the action runs, so it follows a window that
// has moved since the last one.
bool Driver::Pointer(const char* what, HWND hwnd, int x, int y, std::function<Events(POINT)> build) {
  return Act(what, [=](Events* events) {
    if (!IsWindow(hwnd)) return false;
    hl::BeginAction();
    *events = build(hl::ClientPointOnScreen(hwnd, x, y));
    return true;
  });
}

// ---- Acting as the user ----------------------------------------------------------------------

bool Driver::Click(HWND hwnd, int x, int y, Mouse button) {
  return Pointer("Click", hwnd, x, y, [=](POINT p) { return hl::ClickEvents(p, static_cast<int>(button), 1); });
}

bool Driver::DoubleClick(HWND hwnd, int x, int y, Mouse button) {
  return Pointer("DoubleClick", hwnd, x, y,
                 [=](POINT p) { return hl::ClickEvents(p, static_cast<int>(button), 2); });
}

bool Driver::Press(HWND hwnd, int x, int y, Mouse button) {
  return Pointer("Press", hwnd, x, y, [=](POINT p) { return hl::PressEvents(p, static_cast<int>(button)); });
}

bool Driver::Release(HWND hwnd, int x, int y, Mouse button) {
  return Pointer("Release", hwnd, x, y, [=](POINT p) { return hl::ReleaseEvents(p, static_cast<int>(button)); });
}

bool Driver::Move(HWND hwnd, int x, int y) {
  return Pointer("Move", hwnd, x, y, [](POINT p) { return hl::MoveEvents(p); });
}

bool Driver::Wheel(HWND hwnd, int x, int y, int notches) {
  return Pointer("Wheel", hwnd, x, y, [=](POINT p) { return hl::WheelEvents(p, notches); });
}

bool Driver::ClickControl(HWND dialog, int id) {
  return Act("ClickControl", [=](Events* events) {
    POINT centre;
    if (!IsWindow(dialog) || !hl::ControlCentre(dialog, id, &centre)) return false;
    hl::BeginAction();
    *events = hl::ClickEvents(centre, hl::kLeft, 1);
    return true;
  });
}

bool Driver::Keys(const std::string& keys) {
  std::vector<hl::KeyChord> chords;
  std::string error;
  // Parsed before the program is involved: a mistake anywhere in the string means that no key at
  // all is delivered.
  if (!hl::ParseKeyChords(keys, &chords, &error)) {
    ADD_FAILURE() << "Keys(\"" << keys << "\"): " << error;
    return false;
  }
  return Act("Keys", [chords](Events* events) {
    hl::BeginAction();
    for (const hl::KeyChord& chord : chords) {
      Events key = hl::KeyEvents(chord);
      events->insert(events->end(), key.begin(), key.end());
    }
    return true;
  });
}

bool Driver::Type(const std::string& text) {
  return Act("Type", [text](Events* events) {
    hl::BeginAction();
    *events = hl::TypeEvents(text);
    return true;
  });
}

// True says that the program took the event, not that the window is gone.
bool Driver::Close(HWND hwnd) {
  return Act("Close", [hwnd](Events* events) {
    if (!IsWindow(hwnd)) return false;
    hl::BeginAction();
    *events = {hl::CloseEvent(hwnd)};
    return true;
  });
}

bool Driver::Idle(int ms) {
  if (!Ready("Idle")) return false;
  // Time passes in the steps the program waits for, so each of its timers comes due in turn.
  while (ms > 0) {
    int asked = hl::LastWaitTimeout();
    // With 100 ms to pass and a program that keeps asking for 30, the steps are 30, 30, 30 and 10.
    // A negative timeout gives the whole rest in one step, and a timeout of 0 counts as 1 so that
    // the loop moves on.
    int step = asked >= 0 && asked < ms ? std::max(asked, 1) : ms;
    hl::AdvanceClock(step);
    ms -= step;
    hl::RunState state = hl::ResumeIdle(options_.timeLimitMs);
    if (!Settled(TimedOut(state), "Idle")) return false;
    if (state == hl::RunState::Ended) break;
  }
  return true;
}

// Two clocks run here: the program's advances 10 ms a round, while the deadline is real time. As a
// round sleeps at least 1 ms, a limit of 1000 ms lets the program see about 10 seconds at most.
bool Driver::IdleUntil(std::function<bool()> done, int limitMs) {
  if (!Ready("IdleUntil")) return false;
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(limitMs > 0 ? limitMs : options_.timeLimitMs);
  for (;;) {
    bool reached = false;
    // Asked before any time passes, and through Query, so a condition that came true as the
    // program ended still counts.
    Query([&] { reached = done(); });
    if (reached) return true;
    if (hl::ProgramHasEnded() || std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "IdleUntil: " << (hl::ProgramHasEnded() ? "the program ended first" : "not reached in time");
      return false;
    }
    hl::AdvanceClock(kIdleStepMs);
    if (!Settled(TimedOut(hl::ResumeIdle(options_.timeLimitMs)), "IdleUntil")) return false;
    // Other programs answer in real time.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

HWND Driver::WaitForWindow(const std::string& caption, int limitMs) {
  HWND found = nullptr;
  // Each round overwrites found, so it is null when the wait fails; IdleUntil or Query has then
  // already reported the failure.
  IdleUntil([&] { return (found = hl::FindTopLevelByCaption(caption)) != nullptr; }, limitMs);
  return found;
}

// Unlike Query, this refuses when the program has ended, instead of running fn on the caller's
// thread.
bool Driver::Call(std::function<void()> fn) {
  if (!Ready("Call")) return false;
  return Settled(TimedOut(hl::CallOnProgram(std::move(fn), options_.timeLimitMs)), "Call");
}

// ---- The program's end ----------------------------------------------------------------------

bool Driver::Ended() { return hl::ProgramHasEnded(); }
// True only when W16Stopped ended the program; false when winMain returned by itself.
bool Driver::Stopped() { return stoppedByException.load(); }
int Driver::ExitCode() { return hl::ProgramExitCode(); }

}  // namespace w16test

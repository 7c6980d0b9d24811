// Turn-taking between the program thread and a test thread: at each wait for input the program
// hands control to the test and blocks; the test resumes it with one step (an input event, a call
// or a query to run on the program thread, or nothing) and blocks until the program waits again
// or ends.
// Only one of the two runs at a time, so the layer's state needs no locks.
#include <w16/kernel.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "host/headless/headless.h"

namespace w16::host::headless {

namespace {

enum class Turn { Program, Test };

struct Step {
  enum Kind { Nothing, Event, Call, Query, Stop } kind = Nothing;
  HostEvent event{EventKind::MouseMove, nullptr};
  std::function<void()> call;
};

std::mutex mutex;
std::condition_variable turnChanged;
bool attached = false;
Turn turn = Turn::Program;
bool ended = false;
int exitCode = 0;
int waitTimeout = -1;
Step pending;

RunState AwaitTestTurn(std::unique_lock<std::mutex>& lock, int limitMs) {
  bool ready = turnChanged.wait_for(lock, std::chrono::milliseconds(limitMs),
                                    [] { return turn == Turn::Test || ended; });
  if (!ready) return RunState::TimedOut;
  return ended ? RunState::Ended : RunState::Waiting;
}

RunState Resume(Step step, int limitMs) {
  std::unique_lock<std::mutex> lock(mutex);
  // After a time-out the program may still be on its way to its next wait.
  RunState state = AwaitTestTurn(lock, limitMs);
  if (state != RunState::Waiting) return state;
  pending = std::move(step);
  turn = Turn::Program;
  turnChanged.notify_all();
  return AwaitTestTurn(lock, limitMs);
}

}  // namespace

void AttachDriver() {
  std::lock_guard<std::mutex> lock(mutex);
  attached = true;
  turn = Turn::Program;
  ended = false;
  exitCode = 0;
  FreezeClock(true);
}

bool DriverAttached() { return attached; }

void ProgramWaits(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    waitTimeout = timeoutMs;
    turn = Turn::Test;
    turnChanged.notify_all();
    turnChanged.wait(lock, [] { return turn == Turn::Program; });
    Step step = std::move(pending);
    pending = Step{};
    lock.unlock();
    switch (step.kind) {
      case Step::Nothing:
        return;
      case Step::Event:
        Deliver(step.event);
        return;
      case Step::Stop:
        throw w16test::W16Stopped{};
      case Step::Call:
        step.call();
        return;  // the program goes on with what the call left it (messages, paints)
      case Step::Query:
        step.call();  // then wait on: a look at the program is no event for it
        break;
    }
    lock.lock();
  }
}

void ProgramEnded(int code) {
  std::lock_guard<std::mutex> lock(mutex);
  ended = true;
  exitCode = code;
  turn = Turn::Test;
  turnChanged.notify_all();
}

RunState WaitForProgram(int limitMs) {
  std::unique_lock<std::mutex> lock(mutex);
  return AwaitTestTurn(lock, limitMs);
}

RunState ResumeWith(const HostEvent& event, int limitMs) {
  Step step;
  step.kind = Step::Event;
  step.event = event;
  return Resume(std::move(step), limitMs);
}

RunState ResumeIdle(int limitMs) { return Resume(Step{}, limitMs); }

RunState RunOnProgram(std::function<void()> fn, int limitMs) {
  Step step;
  step.kind = Step::Query;
  step.call = std::move(fn);
  return Resume(std::move(step), limitMs);
}

RunState CallOnProgram(std::function<void()> fn, int limitMs) {
  Step step;
  step.kind = Step::Call;
  step.call = std::move(fn);
  return Resume(std::move(step), limitMs);
}

RunState StopProgram(int limitMs) {
  Step step;
  step.kind = Step::Stop;
  return Resume(std::move(step), limitMs);
}

bool ProgramHasEnded() {
  std::lock_guard<std::mutex> lock(mutex);
  return ended;
}

int ProgramExitCode() {
  std::lock_guard<std::mutex> lock(mutex);
  return exitCode;
}

int LastWaitTimeout() {
  std::lock_guard<std::mutex> lock(mutex);
  return waitTimeout;
}

}  // namespace w16::host::headless

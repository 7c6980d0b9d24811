// Host programs run by the drivers: posix_spawnp with the file actions for the three standard
// streams, and both output pipes read together so that neither can fill up and stall the child;
// a caller that must keep its windows answering is asked now and then while the child runs.
#include "host_command.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace w16::drivers {

namespace {

// A pipe whose reading end stays with us; the writing end becomes the child's fd target.
struct Capture {
  std::string* text = nullptr;
  int fds[2] = {-1, -1};
  bool Open(std::string* into) {
    text = into;
    return !into || pipe2(fds, O_CLOEXEC) == 0;
  }
  void CloseWriteEnd() {
    if (fds[1] >= 0) close(fds[1]);
    fds[1] = -1;
  }
  ~Capture() {
    CloseWriteEnd();
    if (fds[0] >= 0) close(fds[0]);
  }
};

void Redirect(posix_spawn_file_actions_t* actions, const Capture& capture, int target) {
  if (capture.text) {
    posix_spawn_file_actions_adddup2(actions, capture.fds[1], target);
  } else {
    posix_spawn_file_actions_addopen(actions, target, "/dev/null", O_WRONLY, 0);
  }
}

// Reads what the polled pipes have; a pipe at its end is closed. False when none had anything.
bool ReadSome(const pollfd* fds, Capture* const* polled, int n) {
  bool any = false;
  for (int i = 0; i < n; ++i) {
    if (!fds[i].revents || polled[i]->fds[0] < 0) continue;
    char buffer[4096];
    ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
    if (got > 0) {
      polled[i]->text->append(buffer, got);
      any = true;
    } else if (got == 0 || errno != EINTR) {
      close(polled[i]->fds[0]);
      polled[i]->fds[0] = -1;
    }
  }
  return any;
}

constexpr int kAskMs = 50;  // how often a waiting caller is asked whether to go on
constexpr int kKillAfterMs = 1000;  // a program asked to end that has not: killed

using Clock = std::chrono::steady_clock;

// Reads both pipes until the child has closed them and waits for its end. While it runs, goOn
// (when given) is asked every kAskMs; when it says no, the child is asked to end, and killed if
// it does not (*stoppedOut). False when it cannot be waited for.
bool Await(pid_t pid, Capture& out, Capture& err, const std::function<bool()>& goOn, int* status,
           bool* stoppedOut) {
  Capture* captures[2] = {&out, &err};
  bool& stopped = *stoppedOut;
  Clock::time_point nextAsk = Clock::now() + std::chrono::milliseconds(kAskMs), killAt{};
  auto ask = [&] {
    Clock::time_point now = Clock::now();
    if (!stopped && now >= nextAsk) {
      nextAsk = now + std::chrono::milliseconds(kAskMs);
      if (!goOn()) {
        stopped = true;
        kill(pid, SIGTERM);
        killAt = now + std::chrono::milliseconds(kKillAfterMs);
      }
    } else if (stopped && now >= killAt) {
      kill(pid, SIGKILL);
    }
  };
  for (;;) {
    pollfd fds[2];
    Capture* polled[2];
    int n = 0;
    for (Capture* c : captures) {
      if (c->text && c->fds[0] >= 0) {
        fds[n] = {c->fds[0], POLLIN, 0};
        polled[n++] = c;
      }
    }
    if (stopped) {
      // What it said before it was stopped is kept; a child of its own holding the pipes open
      // does not keep us waiting.
      for (int round = 0; round < 16 && n > 0 && poll(fds, n, 0) > 0 && ReadSome(fds, polled, n); ++round) {
      }
      for (int i = 0; i < n; ++i) {
        close(polled[i]->fds[0]);
        polled[i]->fds[0] = -1;
      }
      n = 0;
    }
    if (n == 0) {
      // Nothing more to read: only the end to wait for, asking on the way.
      pid_t done = waitpid(pid, status, goOn ? WNOHANG : 0);
      if (done == pid) return true;
      if (done < 0 && errno != EINTR) return false;
      if (done == 0) {
        poll(nullptr, 0, kAskMs);
        ask();
      }
      continue;
    }
    int ready = poll(fds, n, goOn ? kAskMs : -1);
    if (ready < 0 && errno != EINTR) {
      for (int i = 0; i < n; ++i) {  // cannot read: only the end is waited for
        close(polled[i]->fds[0]);
        polled[i]->fds[0] = -1;
      }
      continue;
    }
    if (goOn) ask();
    if (ready > 0) ReadSome(fds, polled, n);
  }
}

}  // namespace

int RunHostCommand(const std::vector<std::string>& argv, std::string* output, std::string* errors,
                   int input, const std::function<bool()>& goOn) {
  if (argv.empty()) return -1;
  Capture out, err;
  if (!out.Open(output) || !err.Open(errors)) return -1;
  if (input >= 0 && lseek(input, 0, SEEK_SET) < 0) return -1;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input >= 0) {
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  Redirect(&actions, out, STDOUT_FILENO);
  Redirect(&actions, err, STDERR_FILENO);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  out.CloseWriteEnd();
  err.CloseWriteEnd();
  if (spawned != 0) return -1;
  int status = 0;
  bool stopped = false;
  if (!Await(pid, out, err, goOn, &status, &stopped)) return -1;
  if (stopped) return kCommandStopped;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace w16::drivers

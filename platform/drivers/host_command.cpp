// Host programs run by the drivers: posix_spawnp with the file actions for the three standard
// streams, and both output pipes read together so that neither can fill up and stall the child.
#include "host_command.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Reads both pipes until the child has closed them.
void Drain(Capture& out, Capture& err) {
  Capture* captures[2] = {&out, &err};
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
    if (n == 0) return;
    if (poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      char buffer[4096];
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        polled[i]->text->append(buffer, got);
      } else if (got == 0 || errno != EINTR) {
        close(polled[i]->fds[0]);
        polled[i]->fds[0] = -1;
      }
    }
  }
}

}  // namespace

int RunHostCommand(const std::vector<std::string>& argv, std::string* output, std::string* errors,
                   int input) {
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
  Drain(out, err);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace w16::drivers

// WinExec: starts a host program for the DOS path of an executable. A bare name is looked for
// in the search order of OpenFile; a name without extension means NAME.EXE or NAME.COM, or a
// host program of that name without extension (the layer's own programs are built so).
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <w16/kernel.h>

#include "drive_map.h"
#include "search_path.h"
#include "win_exec.h"

extern char** environ;

using namespace w16::kernel;

namespace {

constexpr UINT kFileNotFound = 2;
constexpr UINT kPathNotFound = 3;
constexpr UINT kOutOfMemory = 8;
constexpr UINT kBadFormat = 11;
constexpr UINT kStarted = 33;  // any value above 31 tells success
constexpr int kReadyLimitMs = 10000;  // the longest wait for a started program to come up
constexpr char kReadyVariable[] = "W16_READY_FD";  // the started program's end of the pipe

bool Exists(const DosPath& path) {
  struct stat st;
  return stat(HostPathOf(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The executable for the program name of a command line; 0, or a WinExec error.
UINT FindProgram(const std::string& name, DosPath* found) {
  bool hasExtension = name.find('.', name.find_last_of("\\/:") + 1) != std::string::npos;
  std::vector<std::string> candidates;
  if (hasExtension) {
    candidates = {name};
  } else {
    candidates = {name + ".EXE", name + ".COM", name};
  }
  for (const std::string& candidate : candidates) {
    if (IsBareName(candidate)) {
      if (FindOnSearchPath(candidate, found)) return 0;
      continue;
    }
    unsigned error;
    if (!ParseDosPath(candidate, found, &error)) return kPathNotFound;
    if (Exists(*found)) return 0;
  }
  if (IsBareName(name)) return kFileNotFound;
  DosPath path;
  unsigned error;
  if (!ParseDosPath(name, &path, &error)) return kPathNotFound;
  struct stat st;
  return stat(HostPathOf(path.Parent()).c_str(), &st) == 0 ? kFileNotFound : kPathNotFound;
}

// The environment of a started program: ours, without the settings that belong to this one run
// (a script to play, a picture to write, a drawing log to fill), which the started program would
// otherwise take as its own, and with the descriptor on which it says that it is up.
std::vector<std::string> ChildEnvironment(int readyFd) {
  static const char* const kOwnRun[] = {"W16_SCRIPT=", "W16_SNAPSHOT=", "W16_DRAWLOG=",
                                        "W16_READY_FD="};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    bool own = false;
    for (const char* prefix : kOwnRun) own = own || std::string(*e).rfind(prefix, 0) == 0;
    if (!own) env.push_back(*e);
  }
  if (readyFd >= 0) env.push_back(std::string(kReadyVariable) + "=" + std::to_string(readyFd));
  return env;
}

// Waits until the started program is up: a byte on the pipe, or its end when the program ends.
void AwaitReady(int readFd) {
  pollfd p{readFd, POLLIN, 0};
  while (poll(&p, 1, kReadyLimitMs) < 0 && errno == EINTR) {
  }
  close(readFd);
}

}  // namespace

namespace w16::kernel {

std::vector<std::string> CommandWords(const std::string& line) {
  std::vector<std::string> words;
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos) return words;
  if (line[i] == '"') {
    size_t close = line.find('"', i + 1);
    if (close == std::string::npos) close = line.size();
    words.push_back(line.substr(i + 1, close - i - 1));
    i = close + 1;
  }
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

UINT FindProgramFile(const std::string& name, std::string* hostPath) {
  DosPath program;
  if (UINT error = FindProgram(name, &program)) return error;
  *hostPath = HostPathOf(program);
  return 0;
}

}  // namespace w16::kernel

UINT WinExec(LPCSTR commandLine, UINT) {
  if (!commandLine) return kFileNotFound;
  std::vector<std::string> words = CommandWords(commandLine);
  if (words.empty()) return kFileNotFound;
  DosPath program;
  if (UINT error = FindProgram(words[0], &program)) return error;
  std::string host = HostPathOf(program);
  if (access(host.c_str(), X_OK) != 0) return kBadFormat;

  std::vector<char*> argv;
  argv.push_back(host.data());
  for (size_t i = 1; i < words.size(); ++i) argv.push_back(words[i].data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string here = HostPathOf(DosPath{CurrentDrive(), CurrentDirectory(CurrentDrive())});
  posix_spawn_file_actions_addchdir_np(&actions, here.c_str());
  pid_t pid;
  // Only the started program holds the write end; it is closed in ours right after the start.
  int ready[2] = {-1, -1};
  if (pipe(ready) == 0) fcntl(ready[0], F_SETFD, FD_CLOEXEC);
  std::vector<std::string> envText = ChildEnvironment(ready[1]);
  std::vector<char*> env;
  for (std::string& e : envText) env.push_back(e.data());
  env.push_back(nullptr);
  int rc = posix_spawn(&pid, host.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (ready[1] >= 0) close(ready[1]);
  if (rc != 0) {
    if (ready[0] >= 0) close(ready[0]);
    return rc == ENOMEM ? kOutOfMemory : rc == ENOENT ? kFileNotFound : kBadFormat;
  }
  if (ready[0] >= 0) AwaitReady(ready[0]);
  // The started program lives on by itself; someone must collect its exit.
  std::thread([pid] {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return kStarted;
}

void W16ProgramReady() {
  const char* value = getenv(kReadyVariable);
  if (!value) return;
  int fd = atoi(value);
  unsetenv(kReadyVariable);
  if (fd > 2) {
    char up = 1;
    ssize_t ignored = write(fd, &up, 1);
    (void)ignored;
    close(fd);
  }
}

// WinExec: starts a host program for the DOS path of an executable. A bare name is looked for
// in the search order of OpenFile; a name without extension means NAME.EXE or NAME.COM, or a
// host program of that name without extension (the layer's own programs are built so).
#include <cerrno>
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

extern char** environ;

using namespace w16::kernel;

namespace {

constexpr UINT kFileNotFound = 2;
constexpr UINT kPathNotFound = 3;
constexpr UINT kOutOfMemory = 8;
constexpr UINT kBadFormat = 11;
constexpr UINT kStarted = 33;  // any value above 31 tells success

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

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
// otherwise take as its own.
std::vector<char*> ChildEnvironment() {
  static const char* const kOwnRun[] = {"W16_SCRIPT=", "W16_SNAPSHOT=", "W16_DRAWLOG="};
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) {
    bool own = false;
    for (const char* prefix : kOwnRun) own = own || std::string(*e).rfind(prefix, 0) == 0;
    if (!own) env.push_back(*e);
  }
  env.push_back(nullptr);
  return env;
}

}  // namespace

UINT WinExec(LPCSTR commandLine, UINT) {
  if (!commandLine) return kFileNotFound;
  std::vector<std::string> words = Words(commandLine);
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
  std::vector<char*> env = ChildEnvironment();
  int rc = posix_spawn(&pid, host.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return rc == ENOMEM ? kOutOfMemory : rc == ENOENT ? kFileNotFound : kBadFormat;
  // The started program lives on by itself; someone must collect its exit.
  std::thread([pid] {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return kStarted;
}
